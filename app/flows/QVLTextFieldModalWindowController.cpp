#include "app/flows/QVLTextFieldModalWindowController.h"

#include "app/base/Labels.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace orvane {

QVLTextFieldModalWindowController::QVLTextFieldModalWindowController(
    QVLTextFieldModalViewModel viewModel)
    : AlertSheet({.messageText = viewModel.viewTitle(),
                  .informativeText = viewModel.viewDescription(),
                  .buttons = {viewModel.firstButtonTitle(), viewModel.secondButtonTitle()}})
    , m_viewModel(std::move(viewModel))
{
    auto* textField = new QLineEdit;
    textField->setObjectName("textField");
    textField->setAccessibleName(m_viewModel.textFieldLabelStringValue());

    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins({});
    layout->addWidget(makeLabel(m_viewModel.textFieldLabelStringValue(), "textFieldLabel"));
    layout->addWidget(textField, 1);
    row->setFocusProxy(textField);
    setAccessoryView(row);

    const auto refresh = [this](const QString& text) {
        m_viewModel.setTextfieldStringValue(text);
        button(0)->setEnabled(QVLTextFieldModalViewModel::isValidText(text));
    };
    connect(textField, &QLineEdit::textChanged, this, refresh);
    refresh({});
}

} // namespace orvane
