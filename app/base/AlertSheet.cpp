#include "app/base/AlertSheet.h"

#include "app/base/Labels.h"
#include "app/base/SheetLayout.h"
#include "app/drawing/Artwork.h"
#include "app/widgets/ImageButton.h"
#include "app/widgets/ImageView.h"

#include <QBoxLayout>
#include <QPushButton>

namespace orvane {

namespace {
constexpr int kNarrowestWidth = 440;
constexpr QSize kBadgeSize(24, 24);

void addCautionBadge(QWidget* icon)
{
    auto* badge = new ImageView(artwork(Artwork::PassedWithWarnings, kBadgeSize), icon);
    const QSize corner = icon->size() - kBadgeSize;
    badge->setGeometry({QPoint(corner.width(), corner.height()), kBadgeSize});
}
} // namespace

AlertSheet::AlertSheet(Alert alert)
    : m_alert(std::move(alert))
    , m_body(new QVBoxLayout)
{
    setObjectName("alert");
    if (m_alert.buttons.isEmpty())
        m_alert.buttons << tr("OK");

    m_body->addWidget(makeTitleLabel(m_alert.messageText, "messageText"));
    if (!m_alert.informativeText.isEmpty()) {
        QLabel* explanation = makeExplanationLabel(m_alert.informativeText, "informativeText");
        explanation->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_body->addWidget(explanation);
    }

    QWidget* icon = layOutBesideAppIcon(this, m_body, kSheetMargin, makeButtonRow());
    if (m_alert.style == Alert::Style::critical)
        addCautionBadge(icon);
}

void AlertSheet::setAccessoryView(QWidget* view)
{
    m_body->addSpacing(4);
    m_body->addWidget(view);
    view->setFocus();
}

void AlertSheet::setTexts(const QString& messageText, const QString& informativeText)
{
    m_alert.messageText = messageText;
    m_alert.informativeText = informativeText;
    findChild<QLabel*>("messageText")->setText(messageText);
    findChild<QLabel*>("informativeText")->setText(informativeText);
    layout()->activate();
    fitToTexts();
}

int AlertSheet::cancelCode() const
{
    return kFirstButton + m_alert.cancelButton.value_or(int(m_alert.buttons.size()) - 1);
}

QBoxLayout* AlertSheet::makeButtonRow()
{
    auto* row = new QBoxLayout(QBoxLayout::RightToLeft);
    for (const QString& title : std::as_const(m_alert.buttons)) {
        auto* button = new QPushButton(this);
        setSheetButtonTitle(button, title);
        const int response = kFirstButton + int(m_buttons.size());
        connect(button, &QPushButton::clicked, this, [this, response] { endSheet(response); });
        row->addWidget(button);
        m_buttons << button;
    }
    m_buttons.first()->setDefault(true);
    m_buttons.first()->setFocus();
    row->addStretch();

    if (m_alert.showHelp) {
        auto* help = new ImageButton;
        help->setObjectName("helpButton");
        help->setImage(artwork(Artwork::Help));
        help->setToolTip(tr("Help"));
        connect(help, &ImageButton::clicked, this, m_alert.showHelp);
        row->addWidget(help);
    }
    return row;
}

void AlertSheet::fitToTexts()
{
    // Wrapped texts have a height only once the width is settled.
    const int width = std::max(kNarrowestWidth, minimumSizeHint().width());
    setFixedSize(width, heightForWidth(width));
}

void AlertSheet::showEvent(QShowEvent* event)
{
    fitToTexts();
    Sheet::showEvent(event);
}

AlertSheet* showAlert(QWidget* view, Alert alert, Sheet::EndHandler onAnswer)
{
    auto* sheet = new AlertSheet(std::move(alert));
    sheet->beginSheet(view, std::move(onAnswer));
    return sheet;
}

} // namespace orvane
