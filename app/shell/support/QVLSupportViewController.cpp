#include "app/shell/support/QVLSupportViewController.h"

#include "app/base/AlertSheet.h"
#include "app/base/Labels.h"
#include "app/drawing/Artwork.h"
#include "app/drawing/Look.h"
#include "app/drawing/QVUIPalette.h"
#include "app/widgets/BusySpinner.h"
#include "app/widgets/ImageView.h"
#include "app/widgets/QVIActionTextField.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace orvane {

namespace {

constexpr QSize kIconSize(56, 56);
constexpr int kButtonWidth = 84;

QLayout* captioned(const QString& caption, QWidget* field, const QString& objectName)
{
    field->setObjectName(objectName);
    field->setAccessibleName(caption);

    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    column->addWidget(makeExplanationLabel(caption));
    column->addWidget(field);
    return column;
}

/// The settings hold a stand-in where no address is known; the field shows none then.
QString knownAddress(const QVLSupportViewModel& model)
{
    const QString address = model.userEmail();
    return QVLSupportViewModel::isValidUserEmail(address) ? address : QString();
}

} // namespace

QVLSupportViewController::QVLSupportViewController(std::unique_ptr<QVLSupportViewModel> model)
    : QVIViewModelBasedViewController(std::move(model))
    , m_nameTextField(new QLineEdit(viewModel().userName()))
    , m_emailTextField(new QLineEdit(knownAddress(viewModel())))
    , m_descriptionTextView(new QPlainTextEdit)
    , m_sendButton(new QPushButton(tr("Send")))
    , m_progressIndicator(new BusySpinner)
    , m_infoTextView(makeExplanationLabel({}, "infoTextView"))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 20);
    layout->setSpacing(20);
    layout->addLayout(makeHeading());
    layout->addLayout(makeForm(), 1);
    layout->addLayout(makeButtonRow());

    bindViewModel();
    refresh();
}

void QVLSupportViewController::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    // The address is what the program cannot know.
    m_emailTextField->setFocus();
    m_emailTextField->selectAll();
}

QLayout* QVLSupportViewController::makeHeading()
{
    QLabel* title = makeTitleLabel(tr("How can we help?"));
    title->setFont(systemFont(17, QFont::DemiBold));

    QLabel* explanation = makeExplanationLabel(
        tr("Your message is sent with the console history and a list of this computer's SAS and "
           "Thunderbolt devices."));
    if (!viewModel().isServiceSetUp()) {
        explanation->setText(tr("No support service is set up, so this request cannot be sent. "
                                "Help > Share Console History uses your own mail program."));
        setTextColor(explanation, QVUIStyleKit::warningGradientColor1());
    }

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(title);
    texts->addWidget(explanation);

    auto* heading = new QHBoxLayout;
    heading->setSpacing(16);
    heading->addWidget(new ImageView(artwork(Artwork::AppIcon, kIconSize)));
    heading->addLayout(texts, 1);
    return heading;
}

QLayout* QVLSupportViewController::makeForm()
{
    m_descriptionTextView->document()->setDocumentMargin(7);
    m_descriptionTextView->setTabChangesFocus(true);
    m_descriptionTextView->viewport()->setAutoFillBackground(false); // Shows the round corners.
    m_descriptionTextView->setPlaceholderText(tr("What happened, and what did you expect?"));
    m_emailTextField->setPlaceholderText(tr("Where we can answer you"));

    auto* sender = new QHBoxLayout;
    sender->setSpacing(12);
    sender->addLayout(captioned(tr("Name"), m_nameTextField, "nameTextField"));
    sender->addLayout(captioned(tr("Email"), m_emailTextField, "emailTextField"));

    auto* form = new QVBoxLayout;
    form->setSpacing(14);
    form->addLayout(sender);
    form->addLayout(captioned(tr("Message"), m_descriptionTextView, "descriptionTextView"), 1);

    if (viewModel().privacyPolicyAddress()) {
        auto* privacy = new QVIActionTextField;
        privacy->setObjectName("privacyPolicy");
        privacy->setText(tr("Privacy Policy"));
        privacy->setFont(systemFont(12));
        privacy->setTarget(this, [this] { viewModel().privacyButtonPressed(); });
        setTextColor(privacy, palette().color(QPalette::Link));
        form->addWidget(privacy, 0, Qt::AlignLeft);
    }
    return form;
}

QLayout* QVLSupportViewController::makeButtonRow()
{
    auto* cancelButton = new QPushButton(tr("Cancel"));
    cancelButton->setObjectName("cancelButton");
    cancelButton->setShortcut(QKeySequence::Cancel);
    connect(cancelButton, &QPushButton::clicked, &viewModel(),
            &QVLSupportViewModel::secondButtonPressed);

    m_sendButton->setObjectName("sendButton");
    m_sendButton->setDefault(true);
    m_sendButton->setShortcut(QKeySequence("Ctrl+Return"));
    connect(m_sendButton, &QPushButton::clicked, &viewModel(),
            &QVLSupportViewModel::firstButtonPressed);

    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(m_progressIndicator);
    row->addWidget(m_infoTextView, 1);
    for (QPushButton* button : {cancelButton, m_sendButton}) {
        button->setMinimumWidth(kButtonWidth);
        row->addWidget(button);
    }
    return row;
}

void QVLSupportViewController::bindViewModel()
{
    QVLSupportViewModel* model = &viewModel();
    connect(m_nameTextField, &QLineEdit::textChanged, model, &QVLSupportViewModel::setUserName);
    connect(m_emailTextField, &QLineEdit::textChanged, model, &QVLSupportViewModel::setUserEmail);
    connect(m_emailTextField, &QLineEdit::textChanged, this, &QVLSupportViewController::refresh);
    connect(m_descriptionTextView, &QPlainTextEdit::textChanged, model,
            [this, model] { model->setUserDescription(m_descriptionTextView->toPlainText()); });
    connect(model, &QVLSupportViewModel::emailBusyChanged, this, [this](bool isBusy) {
        refresh();
        if (!isBusy)
            showResult();
    });
}

void QVLSupportViewController::refresh()
{
    const bool isBusy = viewModel().emailBusy();
    m_sendButton->setEnabled(!isBusy && viewModel().isValidUserEmail(m_emailTextField->text()));
    m_progressIndicator->setAnimating(isBusy);
    m_infoTextView->setText(viewModel().emailStateString());
}

void QVLSupportViewController::showResult()
{
    if (!isVisible())
        return;
    if (viewModel().emailError())
        showErrorAlert();
    else
        showOKAlert();
}

void QVLSupportViewController::showOKAlert()
{
    showAlert(this,
              {.messageText = tr("Sent!"),
               .informativeText = tr("We will be in touch with you shortly.\nThank you.")},
              [this](int) { viewModel().cancel(); });
}

void QVLSupportViewController::showErrorAlert()
{
    showAlert(this,
              {.messageText = tr("Something went wrong"),
               .informativeText = viewModel().isServiceSetUp()
                                      ? tr("Please try again.")
                                      : tr("No support service is set up, so nothing was sent.")});
}

} // namespace orvane
