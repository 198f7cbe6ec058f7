#pragma once
// The form's state, stored layout and template as the engine holds them,
// and a stand-in for the form scripts run on opening, not built yet.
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
