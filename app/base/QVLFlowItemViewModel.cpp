#include "app/base/QVLFlowItemViewModel.h"

namespace orvane {

QVLFlowItemViewModel::QVLFlowItemViewModel(QVLType type)
    : m_type(type)
{}

} // namespace orvane
