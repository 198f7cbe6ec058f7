#include "engine/adapters/xfa.hpp"

#include <algorithm>

#include "cos/object_dictionary.hpp"
#include "forms/field_regeneration.hpp"
#include "forms/field_tree.hpp"
#include "xfa/form_layout.hpp"

namespace ts::engine {

namespace {
constexpr const char* kNotAvailable = "not available yet";

// A signature's appearance belongs to its signer.
bool is_signed_signature(const cos::Document& document, const forms::FormField& field) {
    if (field.kind != forms::FieldKind::Signature) return false;
    const cos::SharedObject object = cos::get_object(document, field.object.number);
    const cos::Dictionary* dict = cos::dictionary_of(*object);
    const cos::Object* value = dict != nullptr ? cos::dict_get(*dict, "V") : nullptr;
    return value != nullptr &&
           cos::dictionary_of(*cos::resolve_object(document, *value)) != nullptr;
}

}  // namespace

std::expected<LaidOutForm, std::string> lay_out_xfa(cos::Document document) {
    std::expected<xfa::XfaLayoutInfo, xfa::XfaError> layout = xfa::lay_out_xfa_form(document);
    if (!layout) return std::unexpected(layout.error().message());
    std::vector<forms::FormField> fields = forms::read_form_fields(document).fields;
    std::erase_if(fields, [&](const forms::FormField& field) {
        return is_signed_signature(document, field);
    });
    if (auto drawn = forms::regenerate_field_appearances(document, fields); !drawn)
        return std::unexpected(drawn.error().message());
    return LaidOutForm{std::move(document), std::move(*layout)};
}

std::expected<AppliedData, std::string> apply_xfa_data(const cos::Document&) {
    return std::unexpected(kNotAvailable);
}

std::expected<ScriptRun, std::string> run_scripts_on_open(const cos::Document&, const XfaTemplate&,
                                                          const cos::SharedBytes&) {
    return std::unexpected(kNotAvailable);
}

std::expected<std::vector<std::string>, std::string> write_xfa_data(cos::Document&) {
    return std::vector<std::string>{};
}

}  // namespace ts::engine
