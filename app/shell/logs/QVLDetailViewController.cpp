#include "app/shell/logs/QVLDetailViewController.h"

#include "app/drawing/FixedPitchFont.h"
#include "app/shell/logs/QVLDetailViewModel.h"
#include "app/widgets/FocusOutline.h"

#include <QBoxLayout>
#include <QPlainTextEdit>
#include <QScrollBar>

namespace orvane {

namespace {
constexpr int kOffsetTop = 4;
}

QVLDetailViewController::QVLDetailViewController(QVLDetailViewModel& viewModel)
    : m_viewModel(viewModel)
    , m_previewView(new QPlainTextEdit)
{
    m_previewView->setFont(fixedPitchFont());
    m_previewView->setObjectName("logPreview");
    m_previewView->setAccessibleName(tr("Preview"));
    m_previewView->setFrameShape(QFrame::NoFrame);
    m_previewView->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_previewView->setReadOnly(true);
    m_previewView->setUndoRedoEnabled(false);
    m_previewView->document()->setDocumentMargin(12);
    m_previewView->viewport()->setAutoFillBackground(false);
    FocusOutline::addTo(m_previewView);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, kOffsetTop, 0, 0);
    layout->addWidget(m_previewView);

    connect(&viewModel, &QVLDetailViewModel::updatedDetailContentSignal, this,
            &QVLDetailViewController::showText);
    connect(&viewModel, &QVLDetailViewModel::appendedDetailContentSignal, this,
            &QVLDetailViewController::appendText);
    connect(m_previewView->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &QVLDetailViewController::readOnNearTheEnd);
}

void QVLDetailViewController::showText(const QString& text, bool keepsPlace)
{
    QScrollBar* scrollBar = m_previewView->verticalScrollBar();
    const int place = keepsPlace ? scrollBar->value() : 0;
    m_previewView->setPlainText(text);
    scrollBar->setValue(place);
    readOnNearTheEnd();
}

void QVLDetailViewController::appendText(const QString& text)
{
    QTextCursor end(m_previewView->document());
    end.movePosition(QTextCursor::End);
    end.insertText(text);
}

void QVLDetailViewController::readOnNearTheEnd()
{
    const QScrollBar* scrollBar = m_previewView->verticalScrollBar();
    if (scrollBar->maximum() - scrollBar->value() <= scrollBar->pageStep())
        m_viewModel.readNextPage();
}

} // namespace orvane
