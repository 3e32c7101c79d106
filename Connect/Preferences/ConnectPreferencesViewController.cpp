#include "Connect/Preferences/ConnectPreferencesViewController.h"

#include "Connect/Interface/ConnectControllerBridge.h"
#include "Connect/Preferences/ConnectImages.h"
#include "Connect/Preferences/ConnectPreferencesModel.h"
#include "Connect/Preferences/ConnectPreferencesView.h"

namespace orvane {

ConnectPreferencesViewController::ConnectPreferencesViewController(
    const ConnectControllerBridge& connectController, const QString& serial)
    : m_model(std::make_unique<ConnectPreferencesModel>(serial, connectController.wrappedValue()))
{}

ConnectPreferencesViewController::~ConnectPreferencesViewController()
{
    delete m_view;
}

QIcon ConnectPreferencesViewController::toolbarItemImage()
{
    return loadImageFromBundle("connect");
}

QWidget* ConnectPreferencesViewController::view()
{
    if (!m_view)
        loadView();
    return m_view;
}

void ConnectPreferencesViewController::updateSerial(const QString& serial)
{
    m_model->setSerial(serial);
}

void ConnectPreferencesViewController::loadView()
{
    constexpr ConnectPreferencesView::Measures kMeasures{
        .labelWidth = 225,
        .spacingBetweenRows = 15,
        .distanceBetweenLabelAndControl = 10,
        .additionalPaddingBetweenDividerAndControl = 7,
    };
    m_view = new ConnectPreferencesView(*m_model, kMeasures);
    m_view->setObjectName(viewIdentifier());
}

} // namespace orvane
