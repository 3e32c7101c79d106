#include "app/shell/console/QVLConsoleViewController.h"

#include "app/drawing/FixedPitchFont.h"
#include "app/drawing/QVUIPalette.h"
#include "app/shell/console/QVLConsoleViewModel.h"

#include <QScrollBar>
#include <QTextBlock>

namespace orvane {

namespace {
constexpr int kTextMargin = 12;
constexpr double kFollowingThreshold = 0.9;
} // namespace

QVLConsoleViewController::QVLConsoleViewController(QVLConsoleViewModel& viewModel)
    : m_viewModel(viewModel)
{
    setObjectName("consoleText");
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    document()->setDocumentMargin(kTextMargin);

    setFont(fixedPitchFont());

    QPalette colors = palette();
    colors.setColor(QPalette::Base, QVUIStyleKit::backgroundColor());
    colors.setColor(QPalette::Text, Qt::white);
    setPalette(colors);

    // All the lines of one turn of the event loop make one edit.
    m_refreshTimer.setSingleShot(true);
    connect(&m_refreshTimer, &QTimer::timeout, this, &QVLConsoleViewController::refresh);
    connect(&viewModel, &QVLConsoleViewModel::updatedContentSignal, this, [this] {
        if (isVisible() && !m_refreshTimer.isActive())
            m_refreshTimer.start();
    });
}

void QVLConsoleViewController::showEvent(QShowEvent* event)
{
    QPlainTextEdit::showEvent(event);
    refresh();
}

void QVLConsoleViewController::resizeEvent(QResizeEvent* event)
{
    const bool wasAtEnd = verticalScrollBar()->value() == verticalScrollBar()->maximum();
    QPlainTextEdit::resizeEvent(event);
    if (wasAtEnd)
        scrollToEnd();
}

void QVLConsoleViewController::refresh()
{
    if (isFollowingTheEnd()) {
        applyChanges();
        return scrollToEnd();
    }

    // A cursor stays with its line when the lines above it are dropped.
    const QTextCursor top(firstVisibleBlock());
    const int wrappedLines = verticalScrollBar()->value() - top.block().firstLineNumber();
    applyChanges();
    verticalScrollBar()->setValue(top.block().firstLineNumber() + wrappedLines);
}

void QVLConsoleViewController::applyChanges()
{
    ConsoleBuffer::Tail tail = m_viewModel.outputFrom(m_end);

    QTextCursor cursor(document());
    cursor.setPosition(int(std::min(tail.start, m_end) - m_start), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();

    // The document would count "\r\n" as one character, and the positions would drift apart.
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(tail.text.replace('\r', ' '));

    m_start = tail.start;
    m_end = tail.end;
}

bool QVLConsoleViewController::isFollowingTheEnd() const
{
    const QScrollBar* scroller = verticalScrollBar();
    return scroller->maximum() == 0
           || double(scroller->value()) / scroller->maximum() > kFollowingThreshold;
}

void QVLConsoleViewController::scrollToEnd()
{
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

} // namespace orvane
