#include "engine/adapters/xfa.hpp"

#include "forms/read_helpers.hpp"

namespace ts::engine {

namespace {
constexpr const char* kNotAvailable = "not available yet";
constexpr std::size_t kMaxWarnings = 1000;
}  // namespace

bool has_xfa_form(const cos::Document& document) {
    const std::optional<cos::Dictionary> form = forms::find_acroform(document);
    return form && cos::dict_get(*form, "XFA") != nullptr;
}

std::optional<XfaLayout> read_xfa_layout_warnings(const cos::Document& document) {
    const std::optional<cos::Dictionary> form = forms::find_acroform(document);
    if (!form) return std::nullopt;
    const cos::Object* stored = cos::dict_get(*form, "TSXfaLayout");
    if (!stored) return std::nullopt;
    const std::optional<cos::Dictionary> layout = cos::resolve_dict(document, *stored);
    if (!layout) return std::nullopt;
    XfaLayout result;
    if (const cos::Object* warnings = cos::dict_get(*layout, "Warnings")) {
        const cos::SharedObject list = cos::resolve_object(document, *warnings);
        if (const cos::Array* array = list->as_array()) {
            for (const cos::Object& item : *array) {
                if (result.warnings.size() == kMaxWarnings) break;
                const cos::SharedObject text = cos::resolve_object(document, item);
                if (const cos::PdfString* string = text->as_string()) {
                    result.warnings.push_back(cos::decode_text_string(string->bytes));
                }
            }
        }
    }
    return result;
}

std::expected<LaidOutForm, std::string> lay_out_xfa(const cos::Document&) {
    return std::unexpected(kNotAvailable);
}

std::expected<AppliedData, std::string> apply_xfa_data(const cos::Document&) {
    return std::unexpected(kNotAvailable);
}

std::optional<std::shared_ptr<const XfaTemplate>> read_xfa_template(const cos::Document&) {
    return std::nullopt;
}

bool template_has_scripts(const XfaTemplate&) { return false; }

std::expected<ScriptRun, std::string> run_scripts_on_open(const cos::Document&, const XfaTemplate&,
                                                          const cos::SharedBytes&) {
    return std::unexpected(kNotAvailable);
}

std::expected<std::vector<std::string>, std::string> write_xfa_data(cos::Document&) {
    return std::vector<std::string>{};
}

}  // namespace ts::engine
