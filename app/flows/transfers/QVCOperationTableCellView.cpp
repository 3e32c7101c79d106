#include "app/flows/transfers/QVCOperationTableCellView.h"

#include "app/base/ElidedLabel.h"
#include "app/drawing/Look.h"
#include "app/drawing/QVCPalette.h"
#include "app/drawing/QVIStyleKit.h"
#include "app/drawing/QVUIStyleKit.h"
#include "app/widgets/ImageButton.h"
#include "app/widgets/ImageView.h"
#include "app/widgets/QVIProgressIndicator.h"

#include <QBoxLayout>

namespace orvane {

namespace {

constexpr int kLeastRowHeight = 110;
constexpr int kSideMargin = 20;
constexpr int kLeastVerticalMargin = 10;
constexpr QSize kImageSize(90, 90);
constexpr QSize kArrowSize(16, 16);
constexpr QSize kButtonSize(20, 20);

ElidedLabel* makeField(const QString& objectName, const QFont& font, const QColor& color)
{
    auto* label = new ElidedLabel;
    label->setObjectName(objectName);
    label->setFont(font);
    setTextColor(label, color);
    return label;
}

QLabel* makeNameField(const QString& objectName)
{
    return makeField(objectName, systemFont(14, QFont::DemiBold), QVUIStyleKit::textNormalColor());
}

ElidedLabel* makeDetailField(const QString& objectName)
{
    return makeField(objectName, systemFont(12), QVUIStyleKit::textSecondaryColor());
}

ImageButton* makeButton(const QString& objectName, QIcon (*imageOf)(QSizeF, const QColor&))
{
    auto* button = new ImageButton;
    button->setObjectName(objectName);
    button->setImage(imageOf(kButtonSize, QVIStyleKit::uIButtonBackgroundColor()));
    button->setAlternateImage(
        imageOf(kButtonSize, QVIStyleKit::uIButtonBackgroundColorHighlighted()));
    button->setFixedSize(kButtonSize);
    return button;
}

} // namespace

QVCOperationTableCellView::QVCOperationTableCellView()
    : m_imageView(new ImageView)
    , m_sourceTextField(makeNameField("sourceTextField"))
    , m_destinationTextField(makeNameField("destinationTextField"))
    , m_pathTextField(
          makeField("pathTextField", systemFont(14), withAlpha(QVIStyleKit::borderColor(), 1)))
    , m_subTextField(makeDetailField("subTextField"))
    , m_progressTextField(makeDetailField("progressTextField"))
    , m_progressIndicator(new QVIProgressIndicator)
    , m_logButton(makeButton("logButton", QVUIStyleKit::imageOfIconLogWithSize))
    , m_cancelButton(makeButton("cancelButton", QVIStyleKit::imageOfIconCancelWithSize))
{
    // A row grows for a state line that is shown whole.
    setMinimumHeight(kLeastRowHeight);
    m_imageView->setObjectName("imageView");
    m_imageView->setFixedSize(kImageSize);
    m_progressIndicator->setObjectName("progressIndicator");
    m_logButton->setToolTip(tr("Show Transfer Log"));

    auto* lines = new QVBoxLayout;
    lines->setSpacing(9);
    lines->addStretch();
    lines->addLayout(makeTitleLine());
    lines->addWidget(m_progressIndicator);
    lines->addLayout(makeStateLine());
    lines->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(kSideMargin, kLeastVerticalMargin, kSideMargin,
                               kLeastVerticalMargin);
    layout->setSpacing(16);
    layout->addWidget(m_imageView);
    layout->addLayout(lines, 1);
}

void QVCOperationTableCellView::paintEvent(QPaintEvent*)
{
    const QRect dividingLine(kSideMargin, height() - 1, width() - 2 * kSideMargin, 1);
    QPainter(this).fillRect(dividingLine, QVCStyleKit::backgroundColorSlightlyLighter());
}

QBoxLayout* QVCOperationTableCellView::makeTitleLine()
{
    auto* arrowImageView = new ImageView(QVIStyleKit::imageOfArrowRightWithSize(kArrowSize));
    arrowImageView->setFixedSize(kArrowSize);

    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    line->addWidget(m_sourceTextField);
    line->addWidget(arrowImageView);
    line->addWidget(m_destinationTextField);
    line->addWidget(m_pathTextField);
    line->addStretch();
    line->addWidget(m_logButton);
    line->addWidget(m_cancelButton);
    return line;
}

QBoxLayout* QVCOperationTableCellView::makeStateLine()
{
    // A long state line gives way to the time and the speed.
    m_subTextField->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* line = new QHBoxLayout;
    line->setSpacing(16);
    line->addWidget(m_subTextField, 1);
    line->addWidget(m_progressTextField);
    return line;
}

} // namespace orvane
