/*
 * Tells the user and the log that a feature has no implementation yet, using one shared sentence
 * pattern. A command reports through the notice, while a dialog shows the same text as its whole
 * body with a close button. A separate list of command names lets a caller ask beforehand.
 */
#include "ui/standins/not_built.hpp"

#include <imgui.h>

#include <algorithm>
#include <iterator>

#include "base/log.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/theme/palette.hpp"
#include "ui/widgets/buttons.hpp"
#include "ui/widgets/notice.hpp"
#include "ui/widgets/rtl_label.hpp"

namespace ts::ui {

namespace {

constexpr std::string_view kNotBuilt = "{what} isn't available in this build yet";

// The tools whose work is a stand-in's; each line goes when its feature lands.
constexpr std::string_view kToolsNotBuilt[] = {
    "actions.optimize_scans",
};

}  // namespace

// Translation comes before filling, so the lookup key is the pattern with its placeholder still in
// it.
std::string not_built_text(std::string_view what) {
    return fill_placeholders(tr(kNotBuilt), {{"what", std::string(what)}});
}

void not_built(NoticeState& notice, std::string_view what) {
    base::logf(base::LogLevel::info, "tessolan::commands", "not built yet: {}", what);
    set_status_message(notice, kNotBuilt, {{"what", what}});
}

// The match is exact and case-sensitive; a command absent from the list counts as built.
bool tool_not_built(std::string_view command) {
    return std::ranges::find(kToolsNotBuilt, command) != std::end(kToolsNotBuilt);
}

bool not_built_body(std::string_view what) {
    const ThemePalette palette = theme_palette(ImGui::GetCurrentContext());
    // Once per opening, as not_built does for a command.
    if (ImGui::IsWindowAppearing())
        base::logf(base::LogLevel::info, "tessolan::commands", "not built yet: {}", what);
    wrapped_rtl_label(not_built_text(what), {13.0f}, palette.text_secondary, false);
    ImGui::Dummy(ImVec2(0.0f, 16.0f));
    return dialog_button(tr("Close"), true).clicked;
}

}  // namespace ts::ui
