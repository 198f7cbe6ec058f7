/*
 * Shows the password prompts as modal windows and returns their answers. Each step function reads
 * its own request record and passes it to modal_prompt_window, which hosts the card and reduces
 * button, Enter key and close request to one PromptResult. The typed text lives in the request
 * between frames, and once the prompt is answered both that string and the input field's own
 * buffers are wiped. The request itself stays set, so ending it is left to the caller.
 */
#include "ui/dialogs/password_prompt.hpp"

#include <imgui.h>
#include <imgui_stdlib.h>

#include "ui/dialogs/modal_close.hpp"
#include "ui/dialogs/secret_text.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/toolkit/named_keys.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/prompt_card.hpp"
#include "ui/widgets/prompt_window.hpp"

namespace ts::ui {

namespace {

constexpr Color32 kErrorRed{209, 59, 59, 255};
// Used to draw the field and again to compute its id for wiping, so both places must share it.
constexpr const char* kFieldId = "##password";
constexpr std::size_t kReservedBytes = 256;

// The typed text as the answer, the prompt's own copy wiped.
std::optional<std::string> take_typed(std::string& typed) {
    // Copied before the wipe; in the other order the answer would hold the wiped text.
    std::optional<std::string> answer(typed);
    wipe_text(typed);
    return answer;
}

}  // namespace

void draw_password_prompt(std::string_view title, std::string_view message, std::string& password,
                          const std::optional<std::string>& error, std::string_view confirm_label,
                          PromptResult& result) {
    const ThemePalette palette = theme_palette(ImGui::GetCurrentContext());
    CardStyle style(palette);
    card_title("lock", title, 17.0f, palette);
    vertical_gap(6.0f);
    card_text(message, {13.0f}, palette.text_primary);
    vertical_gap(8.0f);

    // Typing always goes to the field, whatever was clicked in the card; a
    // button being pressed keeps the pointer until it is released.
    if (ImGui::GetActiveID() == 0) ImGui::SetKeyboardFocusHere();
    // Room up front, so that typing does not move the text and leave copies
    // behind that nobody wipes.
    if (password.empty() && password.capacity() < kReservedBytes) password.reserve(kReservedBytes);
    ImGui::SetNextItemWidth(-FLT_MIN);
    std::string hint_storage;
    const std::string_view hint = text_for_imgui(tr("Password"), hint_storage);
    // The input call needs a terminated string, which a view does not promise.
    const std::string hint_text(hint);
    const bool entered = ImGui::InputTextWithHint(
        kFieldId, hint_text.c_str(), &password,
        ImGuiInputTextFlags_Password | ImGuiInputTextFlags_EnterReturnsTrue);
    // A second way to confirm, for an Enter pressed while the field is active or in the frame it
    // loses focus, when the input call itself may not report it.
    const bool enter_in_field =
        (ImGui::IsItemActive() || ImGui::IsItemDeactivated()) && enter_pressed();
    if (entered || enter_in_field) result = PromptResult::Confirm;

    if (error) {
        vertical_gap(4.0f);
        card_text(tr(*error), {13.0f}, kErrorRed);
    }
    vertical_gap(12.0f);
    const std::string cancel(tr("Cancel"));
    const RowButton buttons[] = {{confirm_label, true}, {cancel, false}};
    // Index 0 is the confirm button, matching the order of the array above. Without a click the
    // result keeps what Enter may have set.
    if (const auto clicked = right_to_left_buttons(buttons)) {
        result = *clicked == 0 ? PromptResult::Confirm : PromptResult::Cancel;
    }
}

// Stays Open until something answers the prompt in this frame.
PromptResult modal_prompt_window(std::string_view id, bool top_most, std::string_view title,
                                 std::string_view message, std::string& password,
                                 const std::optional<std::string>& error,
                                 std::string_view confirm_label) {
    PromptResult result = PromptResult::Open;
    PromptWindow window = prompt_window(ImGui::GetCurrentContext(), id);
    const bool shown = window.begin(kPasswordCardWidth);
    // Must be computed between begin and end, since ImGui derives an id from the current window;
    // after end it would name another item.
    const ImGuiID field = ImGui::GetID(kFieldId);
    if (shown) draw_password_prompt(title, message, password, error, confirm_label, result);
    window.end();
    // A close request counts only while nothing else has answered, so a Confirm from the same
    // frame is kept.
    if (modal_close_requested(id, top_most) && result == PromptResult::Open) {
        result = PromptResult::Cancel;
    }
    // The field's editing buffers go with the answer.
    if (result != PromptResult::Open) wipe_field_state(field);
    return result;
}

// The result has three states: nullopt while there is no request or the prompt is still open, an
// answer without a password for Cancel, and an answer with the text for Confirm. Confirming an
// empty field gives an empty string, which is not the same as Cancel.
std::optional<PasswordAnswer> show_open_password_prompt(Requests& requests, bool top_most) {
    if (!requests.password_request) return std::nullopt;
    PasswordRequest& request = *requests.password_request;
    // Changes only the message and the confirm label; the answer has the same form for inserting
    // and opening.
    const bool insert = request.insert.has_value();
    const std::string message = fill_placeholders(
        insert ? tr("“{name}” is protected. Enter a password to insert its pages.")
               : tr("“{name}” is protected. Enter a password to open it."),
        {{"name", request.name}});
    const PromptResult result =
        modal_prompt_window("password", top_most, tr("Password required"), message,
                            request.password, request.message, insert ? tr("Insert") : tr("Open"));
    if (result == PromptResult::Confirm) return PasswordAnswer{take_typed(request.password)};
    if (result == PromptResult::Cancel) {
        wipe_text(request.password);
        return PasswordAnswer{};
    }
    return std::nullopt;
}

// Gives the same three kinds of result as show_open_password_prompt, but over the permissions
// request and under a window id of its own, so the two prompts share no typed text.
std::optional<PasswordAnswer> show_unlock_prompt(Requests& requests, bool top_most) {
    if (!requests.permissions_request) return std::nullopt;
    PermissionsRequest& request = *requests.permissions_request;
    const std::string message = fill_placeholders(
        tr("“{name}” has security restrictions. Enter its permissions password to lift them."),
        {{"name", request.name}});
    const PromptResult result =
        modal_prompt_window("unlock", top_most, tr("Permissions password"), message,
                            request.password, request.message, tr("Unlock"));
    if (result == PromptResult::Confirm) return PasswordAnswer{take_typed(request.password)};
    if (result == PromptResult::Cancel) {
        wipe_text(request.password);
        return PasswordAnswer{};
    }
    return std::nullopt;
}

}  // namespace ts::ui
