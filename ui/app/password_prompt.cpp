/*
 * Shows a modal password box for as long as the App holds a password or permissions request, and
 * passes the answer on once the user confirms or cancels. Both prompts share password_box, which
 * edits the text inside the request itself, so what was typed survives from frame to frame. The
 * request's presence alone drives the prompt; nothing here clears it.
 */
#include "ui/app/password_prompt.hpp"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <string>

#include "ui/app/app.hpp"
#include "ui/app/opening.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/widgets/buttons.hpp"

namespace ts::ui {

namespace {

// One modal password box. Answers once it closes: the typed text on OK (or
// Enter), nothing on Cancel; an empty optional while it stays open.
std::optional<std::optional<std::string>> password_box(const char* popup_id,
                                                       const std::string& heading,
                                                       std::string& password,
                                                       const std::optional<std::string>& message) {
    // The popup is opened just when it is not open yet, since this runs every frame.
    if (!ImGui::IsPopupOpen(popup_id)) ImGui::OpenPopup(popup_id);
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(viewport->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    // EndPopup may be called only after BeginPopupModal returned true, hence the early return,
    // which reads as "still open".
    if (!ImGui::BeginPopupModal(popup_id, nullptr,
                                ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoMove |
                                    ImGuiWindowFlags_NoSavedSettings))
        return std::nullopt;
    ImGui::TextUnformatted(heading.c_str());
    // The focus goes to the next widget, the password field. Asking for it in every frame would
    // keep taking it back from the buttons.
    if (ImGui::IsWindowAppearing()) ImGui::SetKeyboardFocusHere();
    ImGui::SetNextItemWidth(320);
    // The theme draws fields without a frame; this one must show where to type.
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 1.0f);
    const bool entered =
        ImGui::InputText("##password", &password,
                         ImGuiInputTextFlags_Password | ImGuiInputTextFlags_EnterReturnsTrue);
    ImGui::PopStyleVar();
    if (message) ImGui::TextUnformatted(message->c_str());
    ImGui::Dummy(ImVec2(0.0f, 4.0f));
    // The button stands left of the || so that it is drawn in the frame Enter is pressed too.
    const bool ok = dialog_button(tr("OK"), true).clicked || entered;
    ImGui::SameLine();
    const bool cancel = dialog_button(tr("Cancel"), false).clicked;
    if (ok || cancel) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
    // The outer optional tells whether the box was answered, the inner one how. OK with an empty
    // field gives an inner empty string, while Cancel gives an inner nullopt, so the two stay
    // distinct.
    if (ok) return std::optional<std::string>(password);
    if (cancel) return std::optional<std::string>();
    return std::nullopt;
}

}  // namespace

void show_password_prompt(App& app, ShellContext&) {
    if (!app.password_request) return;
    PasswordRequest& request = *app.password_request;
    const std::string heading =
        fill_placeholders(tr("{name} is protected by a password."), {{"name", request.name}});
    // The text after ### is the popup's ImGui id, so the visible title can change without making
    // it another popup.
    if (auto answer = password_box("Password required###password-prompt", heading, request.password,
                                   request.message)) {
        // The answer is a copy of the typed text and does not refer to the request, which the call
        // may therefore change.
        submit_password_prompt(app, std::move(*answer));
    }
}

void show_permissions_password_prompt(App& app, ShellContext&) {
    if (!app.permissions_request) return;
    PermissionsRequest& request = *app.permissions_request;
    const std::string heading = fill_placeholders(
        tr("Enter the permissions password to lift the restrictions of {name}."),
        {{"name", request.name}});
    if (auto answer = password_box("Permissions password###permissions-prompt", heading,
                                   request.password, request.message)) {
        lift_restrictions(app, std::move(*answer));
    }
}

}  // namespace ts::ui
