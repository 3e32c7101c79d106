#include "engine/record/QVLBrowserItemStub.h"

namespace orvane {

QVLBrowserItemStub* QVLBrowserItemStub::addTo(QVTLTFSSelectableFileItem& parent,
                                              std::string_view plainName)
{
    const QVLLTFSStringEncoder encoder(QVLLTFSStringEncoderType::Encode);
    auto stub = std::make_unique<QVLBrowserItemStub>(encoder.encodedStringForString(plainName),
                                                     plainName, &parent);
    auto* added = parent.addChild(std::move(stub), true);
    added->deselect();
    return added;
}

ControlState QVLBrowserItemStub::controlState() const
{
    const ControlState state = QVTLTFSSelectableFileItem::controlState();
    return state == ControlState::On && hasChildren() ? ControlState::Mixed : state;
}

std::unique_ptr<QVIFileItem> QVLBrowserItemStub::makeItem(std::string name,
                                                          std::string_view encodedName,
                                                          QVIFileItem* parent) const
{
    return std::make_unique<QVLBrowserItemStub>(std::move(name), encodedName,
                                                static_cast<Item*>(parent));
}

} // namespace orvane
