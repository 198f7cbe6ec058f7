/*
 * Connects command ids to the saved signature and initials and to the page tool. The table pairs
 * four ids with handlers that share one signature, each handler made from a template for either
 * the signature or the initials. Tool ids go through a separate function, which sets the
 * workspace's tool and opens the capture dialog when the graphic it needs isn't saved yet.
 */
#include "ui/sign_ui/fill_sign_commands.hpp"

#include "ui/canvas/page_tool.hpp"
#include "ui/canvas/workspace.hpp"
#include "ui/forms/form_tool_ids.hpp"
#include "ui/settings/user_settings.hpp"
#include "ui/sign_ui/signature_capture_area.hpp"

namespace ts::ui {

namespace {

// Returns a reference into the user settings, so a reset() on the result clears the saved graphic
// itself.
std::optional<SignGraphic>& saved_graphic(const AreaScope& scope, bool initials) {
    return initials ? scope.user_settings.initials : scope.user_settings.signature;
}

template <bool Initials>
bool change_graphic(FillSignState& fill_sign, const AreaScope& scope, const TargetPages&) {
    // The graphic saved so far goes along to the capture, unlike in run_fill_sign_tool_command,
    // where there is none to pass.
    open_signature_capture(fill_sign, scope, Initials, saved_graphic(scope, Initials));
    return true;
}

template <bool Initials>
bool remove_graphic(FillSignState&, const AreaScope& scope, const TargetPages&) {
    saved_graphic(scope, Initials).reset();
    return true;
}

constexpr AreaCommand<FillSignState> kFillSignCommands[] = {
    {"sign.fill.signature.change", change_graphic<false>},
    {"sign.fill.initials.change", change_graphic<true>},
    {"sign.fill.signature.remove", remove_graphic<false>},
    {"sign.fill.initials.remove", remove_graphic<true>},
};

}  // namespace

std::span<const AreaCommand<FillSignState>> fill_sign_commands() { return kFillSignCommands; }

bool run_fill_sign_tool_command(FillSignState& fill_sign, const AreaScope& scope,
                                std::string_view id) {
    const auto chosen = fill_sign_tool_from_command_id(id);
    if (!chosen) return false;
    const auto tool = static_cast<std::uint8_t>(*chosen);
    // The tool is set before the capture opens, so it is already chosen while the user is still
    // making the graphic.
    scope.workspace.page_tool = PageTool{PageToolKind::FillSign, tool, 0};
    if ((tool == kFillSignSignature && !scope.user_settings.signature) ||
        (tool == kFillSignInitials && !scope.user_settings.initials)) {
        open_signature_capture(fill_sign, scope, tool == kFillSignInitials, std::nullopt);
    }
    return true;
}

}  // namespace ts::ui
