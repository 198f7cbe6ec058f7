#include "xfa/template_model.hpp"

namespace ts::xfa {

const XfaCommon& XfaNode::props() const {
    return std::visit([](const auto& held) -> const XfaCommon& { return held.props; }, record);
}

XfaCommon& XfaNode::props() {
    return std::visit([](auto& held) -> XfaCommon& { return held.props; }, record);
}

}  // namespace ts::xfa
