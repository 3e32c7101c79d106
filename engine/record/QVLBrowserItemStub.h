#pragma once

#include "tapekit/content/QVTLTFSSelectableFileItem.h"

namespace orvane {

/// A folder in a tape's tree that is not on the tape yet: an archive into it will create it.
class QVLBrowserItemStub : public QVTLTFSSelectableFileItem {
public:
    using QVTLTFSSelectableFileItem::QVTLTFSSelectableFileItem;

    /// Adds a deselected placeholder to the parent, in alphabetical order.
    static QVLBrowserItemStub* addTo(QVTLTFSSelectableFileItem& parent, std::string_view plainName);

    /// Mixed rather than on while it has children.
    ControlState controlState() const override;
    bool isDirectory() const override { return true; }
    bool isStub() const override { return true; }
    /// There is nothing to read.
    void initialize() override {}

protected:
    std::unique_ptr<QVIFileItem> makeItem(std::string name, std::string_view encodedName,
                                          QVIFileItem* parent) const override;
};

} // namespace orvane
