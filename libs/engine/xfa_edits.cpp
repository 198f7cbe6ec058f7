#include "engine/xfa_edits.hpp"

#include "xfa/removal_report.hpp"
#include "xfa/remove_xfa.hpp"

namespace ts::engine {

namespace {

// The AcroForm is a faithful static form: laid out here, or a form that
// holds fields and does not ask a viewer to render the XFA.
bool has_static_form(const xfa::XfaFormFlags& flags) {
    return flags.laid_out || (!flags.needs_rendering && flags.has_fields);
}

std::unexpected<EngineError> xfa_refusal(std::string text) {
    return std::unexpected(EngineError::with_text(EngineError::Kind::Message, std::move(text)));
}

}  // namespace

std::expected<void, EngineError> take_out_xfa(cos::Document& document, EditContext& context) {
    auto removed = xfa::remove_xfa(document);
    if (!removed) return xfa_refusal(removed.error().message());
    for (std::string& line : xfa::xfa_removal_report(*removed)) {
        context.xfa_removed.push_back(std::move(line));
    }
    return {};
}

std::expected<void, EngineError> convert_to_static_form(cos::Document& document,
                                                        EditContext& context) {
    const std::optional<xfa::XfaFormFlags> flags = xfa::xfa_form_flags(document);
    if (!flags) return xfa_refusal("this document is not an XFA form");
    if (!has_static_form(*flags)) {
        return xfa_refusal(
            "this dynamic XFA form was not laid out, so there is no static form to keep");
    }
    return take_out_xfa(document, context);
}

std::expected<void, EngineError> settle_flattened_xfa(cos::Document& document,
                                                      const std::optional<xfa::XfaFormFlags>& flags,
                                                      EditContext& context) {
    if (!flags) return {};
    if (!has_static_form(*flags)) {
        context.script_requests.errors.emplace_back(
            "The XFA was kept: this dynamic form was not laid out, so its fields were not baked "
            "in");
        return {};
    }
    return take_out_xfa(document, context);
}

redact::XfaRemoval xfa_removal_for_redaction() {
    return {[](const cos::Document& document) { return xfa::xfa_form_flags(document).has_value(); },
            [](cos::Document& document) -> std::expected<std::vector<std::string>, std::string> {
                auto removed = xfa::remove_xfa(document);
                if (!removed) return std::unexpected(removed.error().message());
                return std::move(removed->packet_names);
            }};
}

}  // namespace ts::engine
