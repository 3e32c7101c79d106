#include "app/preflight/CheckRowView.h"

#include "app/base/ElidedLabel.h"
#include "app/base/Labels.h"
#include "app/drawing/Artwork.h"
#include "app/drawing/Look.h"
#include "app/drawing/QVUIStyleKit.h"
#include "app/widgets/BusySpinner.h"
#include "app/widgets/ImageView.h"
#include "app/widgets/QVIActionTextField.h"

#include <QBoxLayout>

namespace orvane {
namespace {

constexpr QSize kIndicatorSize(20, 20);
constexpr int kTitleWidth = 44;
constexpr int kFontSize = 14;

Artwork stateImage(CheckState state)
{
    switch (state) {
    case CheckState::passed: return Artwork::Passed;
    case CheckState::passedWithWarnings: return Artwork::PassedWithWarnings;
    case CheckState::failed: return Artwork::Failed;
    default: return Artwork::Initial;
    }
}

} // namespace

CheckRowView::CheckRowView(const QString& title, const QString& objectName)
    : m_stateIndicator(new ImageView)
    , m_activityIndicator(new BusySpinner)
    , m_title(makeLabel(title))
    , m_separator(makeLabel("–"))
    , m_message(new ElidedLabel(Qt::ElideLeft))
    , m_remedy(new QVIActionTextField)
{
    setObjectName(objectName);
    setFont(systemFont(kFontSize));
    m_stateIndicator->setFixedSize(kIndicatorSize);
    m_activityIndicator->setFixedSize(kIndicatorSize);
    m_activityIndicator->setAnimating(true);
    m_title->setFont(boldSystemFont(kFontSize));
    m_title->setMinimumWidth(kTitleWidth);
    QFont underlined = font();
    underlined.setUnderline(true);
    m_remedy->setFont(underlined);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(4);
    layout->addWidget(m_stateIndicator);
    layout->addWidget(m_activityIndicator);
    layout->addSpacing(8);
    layout->addWidget(m_title);
    layout->addWidget(m_separator);
    layout->addSpacing(4);
    layout->addWidget(m_message);
    layout->addWidget(m_remedy);
    layout->addStretch();
    setState(CheckState::initial);
}

void CheckRowView::setState(CheckState state)
{
    m_state = state;
    m_stateIndicator->setImage(artwork(stateImage(state)));
    m_stateIndicator->setHidden(state == CheckState::inProgress);
    m_activityIndicator->setHidden(state != CheckState::inProgress);
}

QString CheckRowView::message() const
{
    return m_message->text();
}

void CheckRowView::setResult(const QString& message, const std::optional<DownloadInfo>& remedy)
{
    m_message->setText(message);
    m_message->setHidden(message.isEmpty());
    m_remedy->setText(remedy ? remedy->message : QString());
    m_remedy->setTarget(remedy ? this : nullptr, remedy ? remedy->action : nullptr);
}

void CheckRowView::setGreyed(bool isGreyed)
{
    using namespace QVUIStyleKit;
    m_stateIndicator->setEnabled(!isGreyed);
    setTextColor(m_title, isGreyed ? textDisabledColor1() : textNormalColor());
    for (QLabel* label : std::initializer_list<QLabel*>{m_separator, m_message, m_remedy})
        setTextColor(label, isGreyed ? textDisabledColor1() : textSecondaryColor());
}

} // namespace orvane
