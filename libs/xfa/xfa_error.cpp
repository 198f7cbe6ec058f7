/*
 * Turns an XfaError into text by visiting its variant. Text has one overload for each alternative,
 * so a new alternative without an overload does not compile.
 */
#include "xfa/xfa_error.hpp"

namespace ts::xfa {

std::string XfaError::message() const {
    struct Text {
        std::string operator()(const Pdf& e) const { return e.error.message(); }
        std::string operator()(const NotXfa&) const { return "the document is not an XFA form"; }
        std::string operator()(const TemplateUnreadable& e) const {
            return "the XFA template could not be read: " + e.reason;
        }
        std::string operator()(const Message& e) const { return e.text; }
    };
    return std::visit(Text{}, value_);
}

}  // namespace ts::xfa
