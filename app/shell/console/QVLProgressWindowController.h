#pragma once

#include "app/base/Sheet.h"

namespace orvane {

/// A sheet with a spinner and a line of text. It stays until whoever began it ends it.
class QVLProgressWindowController : public Sheet {
    Q_OBJECT

public:
    explicit QVLProgressWindowController(const QString& text);

protected:
    void cancel() override {}
};

} // namespace orvane
