/*
 * Draws two prompts, one asking for the password of locked files and one asking whether to combine
 * without the unreadable ones. Each has a function that gathers its texts from the list, a body
 * that draws them and reports clicks through reference arguments, and an outer function that owns
 * the window and handles Escape and clicks outside. The unlock prompt keeps its state between
 * frames in the combine state and acts on the answer itself. The other one leaves the list alone
 * and returns the choice to its caller.
 */
#include "ui/combine_ui/combine_prompts.hpp"

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <array>
#include <set>

#include "ui/combine_ui/combine_adding.hpp"
#include "ui/combine_ui/combine_label.hpp"
#include "ui/combine_ui/combine_list.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/theme/icons.hpp"
#include "ui/toolkit/named_keys.hpp"
#include "ui/widgets/prompt_card.hpp"
#include "ui/widgets/prompt_window.hpp"
#include "ui/widgets/spinner.hpp"

namespace ts::ui {

namespace {

constexpr Color32 kPromptErrorRed{215, 55, 63, 255};
constexpr float kUnlockWidth = 340.0f;
constexpr float kUnreadableWidth = 460.0f;
// Further files are summed up in one line, which keeps the prompt's height bounded for a long
// list.
constexpr std::size_t kUnreadableRowsShown = 8;

void prompt_icon_row(std::string_view icon, float icon_size, Color32 tint, std::string_view heading,
                     float heading_size, Color32 text) {
    // Reserves the icon's square in the layout; the rectangle read back on the next line is that
    // of this last item, so nothing may be drawn in between.
    ImGui::Dummy(ImVec2(icon_size, icon_size));
    icon_image(ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax()), icon, icon_size, tint);
    ImGui::SameLine();
    ImGui::AlignTextToFramePadding();
    combine_label(heading, semibold_font(heading_size), text);
}

}  // namespace

// Works from the entries still in the list, so an id whose entry has since been removed isn't
// counted or named. The pointers are used while the list stays unchanged.
UnlockPromptText unlock_prompt_text(const CombineState& combine, const UnlockPrompt& prompt) {
    std::vector<const CombineEntry*> matching;
    for (const CombineEntry& entry : combine.combine_files) {
        if (std::ranges::find(prompt.entry_ids, entry.id) != prompt.entry_ids.end())
            matching.push_back(&entry);
    }
    UnlockPromptText text;
    text.heading =
        matching.size() == 1
            ? fill_placeholders(tr("Unlock {name}"), {{"name", matching.front()->name}})
            : fill_placeholders(tr("Unlock {n} files"), {{"n", std::to_string(matching.size())}});
    // One file that needs another kind of password is enough to switch to the general hint. With
    // no matching entry all_of is true.
    const bool all_permissions = std::ranges::all_of(matching, [](const CombineEntry* entry) {
        return entry->protection == Protection::NeedsPermissionsPassword;
    });
    text.hint =
        std::string(all_permissions ? tr("Enter the permissions password to allow combining")
                                    : tr("Enter the password that opens it"));
    text.several = matching.size() > 1;
    return text;
}

// Sets unlock and cancel to true but doesn't clear them, so the caller has to start both at false.
void unlock_prompt_body(const UnlockPromptText& text, const ThemePalette& palette,
                        UnlockPrompt& prompt, bool& unlock, bool& cancel) {
    prompt_icon_row("lock", 16.0f, palette.icon, text.heading, 14.0f, palette.text_primary);
    vertical_gap(4.0f);
    combine_label(text.hint, {}, palette.text_secondary, kUnlockWidth);
    if (text.several)
        combine_label(tr("The same password is tried on each file."), {12.0f}, palette.text_muted,
                      kUnlockWidth);
    vertical_gap(8.0f);
    // Focus is requested once per showing. Asking on each frame would keep pulling it back from
    // the other controls. show_unlock_prompt clears the flag after a wrong password to ask again.
    if (!prompt.focused) {
        ImGui::SetKeyboardFocusHere();
        prompt.focused = true;
    }
    ImGui::SetNextItemWidth(290.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(10.0f, 6.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 4.0f);
    // The password being tried stays as typed until the try ends.
    ImGuiInputTextFlags flags = ImGuiInputTextFlags_EnterReturnsTrue;
    if (!prompt.show_password) flags |= ImGuiInputTextFlags_Password;
    if (prompt.trying) flags |= ImGuiInputTextFlags_ReadOnly;
    const std::string hint(tr("Password"));
    // With EnterReturnsTrue the result reports Enter and not typing, which is why edits are
    // queried separately.
    const bool entered =
        ImGui::InputTextWithHint("##combine-password", hint.c_str(), &prompt.password, flags);
    // Refers to the last item drawn, so it must stay ahead of the eye button.
    const bool edited = ImGui::IsItemEdited();
    ImGui::PopStyleVar(2);
    // An error belongs to the password that was tried, so the first edit removes it.
    if (edited) prompt.error.reset();
    if (entered && !prompt.password.empty() && !prompt.trying) unlock = true;
    ImGui::SameLine();
    if (icon_button(prompt.show_password ? "eye-off" : "eye", 26.0f, false,
                    prompt.show_password ? tr("Hide password") : tr("Show password"))
            .clicked)
        prompt.show_password = !prompt.show_password;
    if (prompt.trying) {
        spinner();
        ImGui::SameLine();
        combine_label(tr("Checking files…"), {}, palette.text_secondary);
    } else if (prompt.error) {
        combine_label(*prompt.error, {}, kPromptErrorRed);
    }
    vertical_gap(6.0f);
    combine_label(tr("The password is only used to read the file; it isn't saved."), {12.0f},
                  palette.text_muted, kUnlockWidth);
    vertical_gap(8.0f);
    // The indexes tested below follow this array: 0 is Unlock, 1 is Cancel. The condition in the
    // Unlock entry is the same one that Enter has to meet.
    const std::array<RowButton, 2> buttons = {
        RowButton{tr("Unlock"), true, 0.0f, !prompt.password.empty() && !prompt.trying},
        RowButton{tr("Cancel"), false, 8.0f, true}};
    if (const auto clicked = right_to_left_buttons(buttons)) {
        if (*clicked == 0) unlock = true;
        if (*clicked == 1) cancel = true;
    }
}

// Runs once per frame and does nothing without a prompt. An attempt goes to the worker when
// possible and is otherwise made right here; success or cancelling ends the prompt, a wrong
// password keeps it open.
void show_unlock_prompt(const CombineScope& scope, const ThemePalette& palette) {
    CombineState& combine = scope.combine;
    if (!combine.unlock_prompt) return;
    // Refers into the optional, so it is dangling after unlock_prompt.reset() and mustn't be used
    // from there on.
    UnlockPrompt& prompt = *combine.unlock_prompt;
    const UnlockPromptText text = unlock_prompt_text(combine, prompt);
    bool unlock = false;
    bool cancel = false;
    ImGui::SetNextWindowPos(ImVec2(prompt.anchor.first, prompt.anchor.second));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(14.0f, 14.0f));
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                   ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                                   ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoCollapse;
    // Stays true when Begin returns false, so a frame that doesn't draw the body can't take a
    // click for one outside.
    bool pointer_inside = true;
    if (ImGui::Begin("combine-unlock", nullptr, flags)) {
        ImGui::PushItemWidth(kUnlockWidth);
        unlock_prompt_body(text, palette, prompt, unlock, cancel);
        ImGui::PopItemWidth();
        // While the mouse button is held on the password field or a button, that item is active
        // and would hide the hover; the flag keeps such a press counted as inside.
        pointer_inside = ImGui::IsWindowHovered(ImGuiHoveredFlags_ChildWindows |
                                                ImGuiHoveredFlags_AllowWhenBlockedByActiveItem);
    }
    // ImGui wants End for each Begin, whatever Begin returned.
    ImGui::End();
    ImGui::PopStyleVar();
    if (named_key_pressed(ImGuiKey_Escape)) cancel = true;
    if (!pointer_inside && ImGui::IsMouseClicked(ImGuiMouseButton_Left)) cancel = true;
    // Cancelling wins when both come in the same frame.
    if (unlock && !prompt.password.empty() && !cancel) {
        LockedCombineFiles files = locked_combine_files(combine, prompt.entry_ids);
        // Opening a file with a password can take long: the tool's worker
        // tries it, and the prompt waits for its answer (take_tried_unlock).
        if (!scope.inline_work && !files.empty())
            prompt.trying = queue_combine_unlock(combine, scope.documents, scope.shell,
                                                 std::move(files), prompt.password);
        // When nothing was queued, trying is false and the files are tried at once below, in this
        // frame.
        if (prompt.trying) return;
        if (unlock_combine_files(combine, scope.notice, prompt.entry_ids, prompt.password)) {
            // The password has to be wiped before reset() destroys the string that holds it.
            wipe_combine_secret(prompt.password);
            combine.unlock_prompt.reset();
            return;
        }
        // The typed password is left in the field, so it can be corrected instead of entered anew.
        prompt.error = std::string(tr("Wrong password"));
        prompt.focused = false;
    }
    if (cancel) {
        wipe_combine_secret(prompt.password);
        combine.unlock_prompt.reset();
    }
}

std::vector<std::pair<std::string, std::string>> unreadable_rows(const CombineState& combine) {
    std::vector<std::pair<std::string, std::string>> rows;
    std::set<std::uint64_t> keys;
    for (const CombineEntry& entry : combine.combine_files) {
        // Entries with the same render_key give one row, named after the first of them in the
        // list. The key is inserted after the unreadable check, so a readable entry can't use it
        // up. The row reads *entry.problem, so is_unreadable may hold only for entries with a
        // problem set.
        if (is_unreadable(entry) && keys.insert(entry.render_key).second)
            rows.emplace_back(entry.name, *entry.problem);
    }
    return rows;
}

void unreadable_prompt_body(const ThemePalette& palette,
                            const std::vector<std::pair<std::string, std::string>>& rows,
                            UnreadableChoice& choice) {
    prompt_icon_row("triangle-alert", 22.0f, kPromptErrorRed,
                    tr("Leave out files that can't be read?"), 16.0f, palette.text_primary);
    vertical_gap(6.0f);
    combine_label(tr("These files can't be read, so they won't be in the combined PDF:"), {},
                  palette.text_secondary, kUnreadableWidth);
    vertical_gap(6.0f);
    for (std::size_t i = 0; i < rows.size() && i < kUnreadableRowsShown; ++i) {
        combine_label("\u2022 " + rows[i].first, {13.0f, FontFamily::SemiBold},
                      palette.text_primary, kUnreadableWidth);
        combine_label(rows[i].second, {}, palette.text_secondary, kUnreadableWidth);
    }
    // With 11 rows, eight are listed and the line says 3 more.
    if (rows.size() > kUnreadableRowsShown) {
        combine_label(
            plural(rows.size() - kUnreadableRowsShown, "and {n} more", "and {n} more"),
            {}, palette.text_secondary);
    }
    vertical_gap(14.0f);
    const std::array<RowButton, 2> buttons = {RowButton{tr("Combine the rest"), true, 0.0f, true},
                                              RowButton{tr("Cancel"), false, 8.0f, true}};
    // Assigned on a click only; otherwise choice keeps the None it came with.
    if (const auto clicked = right_to_left_buttons(buttons))
        choice = *clicked == 0 ? UnreadableChoice::CombineRest : UnreadableChoice::Cancel;
}

// Drawn anew on each frame the caller asks for it; None means there is no answer yet.
UnreadableChoice unreadable_prompt(const CombineState& combine, const ThemePalette& palette) {
    UnreadableChoice choice = UnreadableChoice::None;
    PromptWindow window = prompt_window(ImGui::GetCurrentContext(), "combine-skip");
    if (window.begin(kUnreadableWidth)) {
        unreadable_prompt_body(palette, unreadable_rows(combine), choice);
    }
    window.end();
    // A button clicked in this frame takes precedence over Escape and the backdrop, both of which
    // count as Cancel.
    if (choice == UnreadableChoice::None &&
        (named_key_pressed(ImGuiKey_Escape) || prompt_backdrop_clicked(window.id())))
        choice = UnreadableChoice::Cancel;
    return choice;
}

}  // namespace ts::ui
