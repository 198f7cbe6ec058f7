#include "ui/app/password_prompt.hpp"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <string>

#include "ui/app/app.hpp"
#include "ui/app/opening.hpp"
#include "ui/i18n/translate.hpp"

namespace ts::ui {

namespace {

constexpr const char* kPopupId = "Password required###password-prompt";

}  // namespace

void show_password_prompt(App& app, ShellContext&) {
    if (!app.password_request) return;
    if (!ImGui::IsPopupOpen(kPopupId)) ImGui::OpenPopup(kPopupId);
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(viewport->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    if (!ImGui::BeginPopupModal(kPopupId, nullptr,
                                ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoMove |
                                    ImGuiWindowFlags_NoSavedSettings))
        return;
    PasswordRequest& request = *app.password_request;
    ImGui::TextUnformatted(
        fill_placeholders(tr("{name} is protected by a password."), {{"name", request.name}})
            .c_str());
    if (ImGui::IsWindowAppearing()) ImGui::SetKeyboardFocusHere();
    ImGui::SetNextItemWidth(320);
    const bool entered =
        ImGui::InputText("##password", &request.password,
                         ImGuiInputTextFlags_Password | ImGuiInputTextFlags_EnterReturnsTrue);
    if (request.message) ImGui::TextUnformatted(request.message->c_str());
    const bool ok = ImGui::Button(std::string(tr("OK")).c_str()) || entered;
    ImGui::SameLine();
    const bool cancel = ImGui::Button(std::string(tr("Cancel")).c_str());
    std::optional<std::string> answer;
    if (ok) answer = request.password;
    if (ok || cancel) {
        ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
        submit_password_prompt(app, std::move(answer));
        return;
    }
    ImGui::EndPopup();
}

}  // namespace ts::ui
