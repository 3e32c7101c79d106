#pragma once

#include "engine/steps/QVLOperation.h"

namespace orvane {

/// Fails the transfer unless the tape that it was made for is still mounted.
class QVLTestDriveMountedOperation : public QVLOperation {
public:
    using QVLOperation::QVLOperation;

protected:
    void main() override;
};

} // namespace orvane
