#pragma once
// The XFA services the engine reaches: the first layout of a dynamic form,
// and stand-ins for those not built yet (applying and writing data, running
// scripts). The form's state, stored layout and template come from ts_xfa.
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cos/document.hpp"
#include "xfa/form_state.hpp"
#include "xfa/template_model.hpp"

namespace ts::engine {

using XfaLayout = xfa::XfaLayoutInfo;

using XfaTemplate = xfa::XfaTemplate;

struct LaidOutForm {
    cos::Document document;
    XfaLayout layout;
};
// The form laid out into pages of `document`, with every field's appearance
// drawn but those of signed signatures; the failure's text.
std::expected<LaidOutForm, std::string> lay_out_xfa(cos::Document document);

struct AppliedData {
    cos::Document document;
    std::vector<std::string> filled_fields;  // full names
};
std::expected<AppliedData, std::string> apply_xfa_data(const cos::Document& document);

// Writes the form's field values into its XFA data; the notes the write
// leaves, or the reason it failed. Nothing to write yet.
std::expected<std::vector<std::string>, std::string> write_xfa_data(cos::Document& document);

struct ScriptRun {
    std::optional<cos::Document> changed;
    std::vector<std::string> notices;
    std::optional<std::string> xfa_note;
    std::string change_summary;  // empty: no values, rows or objects changed
    bool abandoned = false;      // the watchdog stopped a script
};
std::expected<ScriptRun, std::string> run_scripts_on_open(const cos::Document& document,
                                                          const XfaTemplate& form_template,
                                                          const cos::SharedBytes& file_bytes);

}  // namespace ts::engine
