/*
 * Draws the password protection dialog and turns its state into a document edit. Each frame the
 * body writes the user's choices straight into the state, checks the two passwords and, on Apply,
 * Enter or Cancel, asks the frame to close. Whether it was an apply is kept in a flag that the
 * before-close step reads and clears; that step builds the edit, applies it and, once accepted,
 * wipes the passwords and resets the state. The file itself isn't encrypted here: the edit takes
 * effect when the document is saved.
 */
#include "ui/dialogs/protect_dialog.hpp"

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "base/utf8.hpp"
#include "ui/dialogs/secret_text.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/editing/edit_scope.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/theme/icons.hpp"
#include "ui/toolkit/color.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/toolkit/widget_tree.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/widgets/shared_labels.hpp"
#include "ui/widgets/notice.hpp"
#include "ui/widgets/prompt_card.hpp"
#include "ui/widgets/themed_controls.hpp"

namespace ts::ui {

namespace {

constexpr float kComboWidth = 300.0f;

// The position in each of these three lists is the value stored in the state, so compatibility 0
// is 40-bit RC4 and 3 is 256-bit AES. Reordering a list changes what a choice means; the order
// shown to the user is passed to choice_combo separately.
constexpr std::array<std::string_view, 4> kLevels{
    "PDF 1.1 and later (40-bit RC4)", "PDF 1.4 and later (128-bit RC4)",
    "PDF 1.6 and later (128-bit AES)", "PDF 2.0 and later (256-bit AES)"};
constexpr std::array<std::string_view, 3> kPrinting{"None", "Low Resolution (150 dpi)",
                                                    "High Resolution"};
constexpr std::array<std::string_view, 5> kChanges{
    "None", "Inserting, deleting, and rotating pages",
    "Filling in form fields and signing existing signature fields",
    "Commenting, filling in form fields, and signing existing signature fields",
    "Any except extracting pages"};

// Whatever is neither a number nor alphabetic in Unicode's sense, so a space counts as a symbol.
// Numbers of other scripts are excluded here, though password_strength counts only 0 to 9 as
// digits, so they add to the length and to no class.
bool is_symbol(char32_t c) {
    const auto type = u_charType(static_cast<UChar32>(c));
    const bool numeric =
        type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
    return !numeric && !u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC);
}

// ImGui shows only what precedes "##" but hashes the whole string, so "Viewing" and "Editing" get
// different ids from the same suffix.
std::string segment_label(std::string_view text, std::string_view id) {
    std::string storage;
    std::string label(text_for_imgui(tr(text), storage));
    label += "##";
    label += id;
    return label;
}

// A drop-down over `labels` listed from `order`; the closed one shows the
// entry of `shown`.
template <std::size_t N, std::size_t M>
void choice_combo(const char* id, std::uint8_t& value, std::size_t shown,
                  const std::array<std::string_view, N>& labels,
                  const std::array<std::uint8_t, M>& order) {
    std::string storage;
    const std::string preview(text_for_imgui(tr(labels[shown]), storage));
    ImGui::SetNextItemWidth(kComboWidth);
    if (!ImGui::BeginCombo(id, preview.c_str())) return;
    // The loop runs over values, not positions: with the order 3, 2, 1, 0 the first row shows
    // entry 3 and picking it stores 3.
    for (const std::uint8_t choice : order) {
        const bool selected = choice == value;
        // An id of the entry's own, whatever its text.
        ImGui::PushID(choice);
        const std::string label(text_for_imgui(tr(labels[choice]), storage));
        if (ImGui::Selectable(label.c_str(), selected)) value = choice;
        if (selected) ImGui::SetItemDefaultFocus();
        ImGui::PopID();
    }
    ImGui::EndCombo();
}

// The header and its chevron, drawn as an icon since the interface fonts
// have no glyph for it; one button over both.
bool advanced_header(bool open, const ThemePalette& palette) {
    // The translation decides where the chevron stands in the text; it is filled with nothing, and
    // the space left at the end is removed so that the icon sits right after the words.
    std::string text = fill_placeholders(tr("Advanced Options {chevron}"), {{"chevron", ""}});
    while (!text.empty() && text.back() == ' ') text.pop_back();
    const FontId font = semibold_font(13.0f);
    const ImVec2 size = text_size(font, text);
    // The button is 18 units wider than the text, 4 for the gap and 14 for the icon, so a click on
    // the chevron counts too.
    constexpr float kChevron = 14.0f, kGap = 4.0f;
    const bool clicked = ImGui::InvisibleButton(
        "protect-advanced-header", ImVec2(size.x + kGap + kChevron, std::max(size.y, kChevron)));
    const ImVec2 at = ImGui::GetItemRectMin();
    draw_text(ImGui::GetWindowDrawList(), font, at, to_imgui(palette.text_primary), text);
    // Centres the icon on the text's height; the offset turns negative when the text is lower than
    // the icon.
    const ImVec2 corner(at.x + size.x + kGap, at.y + (size.y - kChevron) / 2.0f);
    icon_image(ImRect(corner, ImVec2(corner.x + kChevron, corner.y + kChevron)),
               open ? "chevron-up" : "chevron-down", kChevron, palette.text_primary);
    return clicked;
}

}  // namespace

// Counts code points, not bytes, and the classes lower case, upper case, digit and symbol.
// "Abcdefgh1234" has 12 characters of three classes and is Strong; "abcdefg1" has 8 of two and is
// Medium; twenty times "a" stays Weak, since length alone never lifts a password. Letters without
// case, such as Chinese characters, add length but no class.
PasswordStrength password_strength(std::string_view password) {
    bool lower = false, upper = false, digit = false, symbol = false;
    std::size_t length = 0;
    for (const char32_t c : base::code_points(password)) {
        ++length;
        lower = lower || u_islower(static_cast<UChar32>(c));
        upper = upper || u_isupper(static_cast<UChar32>(c));
        digit = digit || (c >= U'0' && c <= U'9');
        symbol = symbol || is_symbol(c);
    }
    const int classes = int{lower} + int{upper} + int{digit} + int{symbol};
    // The stricter test comes first, since a strong password also meets the medium one. Three
    // classes with only 11 characters fall through to Medium.
    if (classes >= 3 && length >= 12) return PasswordStrength::Strong;
    if (classes >= 2 && length >= 8) return PasswordStrength::Medium;
    return PasswordStrength::Weak;
}

std::string_view strength_label(PasswordStrength strength) {
    constexpr std::array<std::string_view, 3> kLabels{"Weak", "Medium", "Strong"};
    // Indexed by the enumerator's value, as are the colours below, so both tables must follow the
    // order of PasswordStrength.
    return kLabels[static_cast<std::size_t>(strength)];
}

Color32 strength_color(PasswordStrength strength) {
    constexpr std::array<Color32, 3> kColors{Color32{211, 47, 47, 255}, Color32{232, 138, 26, 255},
                                             Color32{45, 157, 91, 255}};
    return kColors[static_cast<std::size_t>(strength)];
}

// Gives the first problem found, or nothing when the password can be applied. The caller
// translates the text and also uses its presence to block Apply and Enter.
std::optional<std::string_view> validate_new_password(const ProtectDialogState& state) {
    if (state.password.empty()) return "Type a password.";
    if (state.password != state.password_again) return "The passwords don't match.";
    // The 256-bit level takes any characters, so the ASCII check below is for the older levels
    // only.
    if (state.compatibility == 3) return std::nullopt;
    for (const char c : state.password) {
        // Looks at single bytes of the UTF-8 text: "é" is stored as 195 and 169, both above 126,
        // so it is refused, as are control characters below 32.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte > 126)
            return "This compatibility level supports only plain ASCII passwords.";
    }
    return std::nullopt;
}

// Returns true only in the frame Enter is pressed; typing changes the text without a true result.
bool labeled_password_field(std::string_view label, const char* id, std::string& text) {
    ImGui::TextUnformatted(imgui_text(tr(label)).c_str());
    ImGui::SetNextItemWidth(290.0f);
    // Both password fields use the id "##field", so the pushed id is what keeps them apart.
    ImGui::PushID(id);
    const bool entered = ImGui::InputText(
        "##field", &text, ImGuiInputTextFlags_Password | ImGuiInputTextFlags_EnterReturnsTrue);
    // The label stands apart from the field, so the field is named after it.
    record_last_item(WidgetRole::TextInput, tr(label));
    ImGui::PopID();
    return entered;
}

// One row of a two-way choice, drawn by hand over an invisible button. It only reports the click;
// the caller sets the state, so clicking the selected row again changes nothing.
bool segment_toggle_button(const ThemePalette& palette, bool selected, std::string_view label) {
    const ImVec2 size(220.0f, 26.0f);
    const std::string id = segment_label(label, "segment");
    // Taken before the button, which moves the cursor on; the circle and text are placed from this
    // corner.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const bool clicked = ImGui::InvisibleButton(id.c_str(), size);
    WidgetFacts facts = toggled_facts(selected);
    facts.selected = selected;
    record_last_item(WidgetRole::RadioButton, tr(label), std::move(facts));
    ImDrawList* list = ImGui::GetWindowDrawList();
    const ImVec2 mark(at.x + 9.0f, at.y + size.y / 2.0f);
    if (selected) {
        list->AddCircleFilled(mark, 8.0f, to_imgui(palette.accent));
        list->AddCircleFilled(mark, 3.0f, IM_COL32_WHITE);
    } else {
        list->AddCircle(mark, 7.5f, to_imgui(palette.text_secondary), 0, 1.5f);
    }
    const std::string text(tr(label));
    constexpr FontId kSegmentFont{14.0f, FontFamily::Proportional};
    draw_text(list, kSegmentFont,
              ImVec2(at.x + 26.0f, at.y + (size.y - text_size(kSegmentFont, text).y) / 2.0f),
              to_imgui(palette.text_primary), text);
    return clicked;
}

void protect_advanced_options(ProtectDialogState& state) {
    // The table reads its cell padding when it begins.
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(6.0f, 4.0f));
    if (!ImGui::BeginTable("protect-advanced", 2, ImGuiTableFlags_SizingFixedFit,
                           ImVec2(0.0f, 0.0f))) {
        // The padding was pushed before the table began, so it has to be popped on this way out
        // too; EndTable is called only for a table that did begin.
        ImGui::PopStyleVar();
        return;
    }
    grid_row_label(tr("Compatibility"));
    // A value above 3 shows entry 0, which keeps the index inside the list; the stored value
    // changes only when the user picks an entry. The newest level is listed first.
    choice_combo("##protect-algo", state.compatibility,
                 state.compatibility <= 3 ? state.compatibility : 0, kLevels,
                 std::array<std::uint8_t, 4>{3, 2, 1, 0});
    grid_row_label(tr("Encrypt"));
    if (themed_radio_button(tr("All document contents"), state.encrypt_metadata).clicked)
        state.encrypt_metadata = true;
    // Levels 0 and 1 are the RC4 ones, for which metadata can't be left out of the encryption.
    ImGui::BeginDisabled(state.compatibility <= 1);
    if (themed_radio_button(tr("All document contents except metadata"), !state.encrypt_metadata)
            .clicked)
        state.encrypt_metadata = false;
    ImGui::EndDisabled();
    // The permissions are offered only for an editing password. Their values stay in the state
    // while hidden, so switching to viewing and back keeps them.
    if (!state.for_viewing) {
        grid_row_label(tr("Printing allowed"));
        // Values above 2 show as 2, and for the changes below those above 3 show as 4, so neither
        // list is read past its end.
        choice_combo("##protect-print", state.printing,
                     state.printing == 0 ? 0 : (state.printing == 1 ? 1 : 2), kPrinting,
                     std::array<std::uint8_t, 3>{0, 1, 2});
        grid_row_label(tr("Changes allowed"));
        choice_combo("##protect-changes", state.changes, state.changes > 3 ? 4 : state.changes,
                     kChanges, std::array<std::uint8_t, 5>{0, 1, 2, 3, 4});
        // The first column is left empty, which lines the check boxes up under the drop-downs.
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        ImGui::TableNextColumn();
        add_themed_checkbox(tr("Enable copying of text, images, and other content"),
                            state.allow_copying);
        add_themed_checkbox(
            tr("Enable text access for screen reader devices for the visually impaired"),
            state.allow_screen_readers);
    }
    ImGui::EndTable();
    ImGui::PopStyleVar();
}

namespace {

void protect_dialog_body(ProtectDialogState& state, DialogFrame& frame,
                         const ThemePalette& palette) {
    card_text(tr("Protect Using Password"), semibold_font(18.0f), palette.text_primary);
    vertical_gap(4.0f);
    ImGui::Separator();
    vertical_gap(6.0f);
    card_text(tr("Requires user to enter a password for:"), FontId{}, palette.text_primary);
    vertical_gap(4.0f);
    if (segment_toggle_button(palette, state.for_viewing, "Viewing")) state.for_viewing = true;
    if (segment_toggle_button(palette, !state.for_viewing, "Editing")) state.for_viewing = false;
    vertical_gap(10.0f);
    // Typing goes to the password as soon as the dialog shows.
    if (ImGui::IsWindowAppearing()) ImGui::SetKeyboardFocusHere();
    bool entered = labeled_password_field("Type Password", "protect-pw", state.password);
    if (!state.password.empty()) {
        const PasswordStrength strength = password_strength(state.password);
        card_text(fill_placeholders(tr("Strength: {s}"),
                                    {{"s", std::string(tr(strength_label(strength)))}}),
                  FontId{11.5f, FontFamily::Medium}, strength_color(strength));
    }
    vertical_gap(6.0f);
    // The field is called on the left of the "or" on purpose: with `entered` first, an Enter in
    // the first field would skip drawing the second one in that frame.
    entered =
        labeled_password_field("Re-type Password", "protect-pw2", state.password_again) || entered;
    vertical_gap(6.0f);
    if (advanced_header(state.advanced_open, palette)) state.advanced_open = !state.advanced_open;
    if (state.advanced_open) protect_advanced_options(state);
    // The RC4 levels can't leave the metadata in the clear.
    if (state.compatibility < 2) state.encrypt_metadata = true;
    vertical_gap(8.0f);
    // Checked after the fields and options have been drawn, so it sees this frame's typing and
    // compatibility level.
    const std::optional<std::string_view> problem = validate_new_password(state);
    // With both fields still empty the message is held back, though Apply is already blocked by
    // the same problem.
    if (problem && (!state.password.empty() || !state.password_again.empty()))
        card_text(tr(*problem), FontId{12.0f}, palette.text_secondary);
    card_text(tr(state.for_viewing
                     ? "Anyone opening the document will need this password. It's applied when "
                       "you save."
                     : "The document opens without a password; this password is needed to "
                       "change the restrictions. It's applied when you save."),
              FontId{11.5f}, palette.text_muted);
    vertical_gap(12.0f);
    const std::string apply(tr("Apply")), cancel(tr("Cancel"));
    const RowButton buttons[] = {{apply, true, 0.0f, !problem}, {cancel, false}};
    // Enter in either field applies, as a click on Apply would.
    std::optional<std::size_t> clicked = right_to_left_buttons(buttons);
    // Button 0 is Apply. Enter is ignored while there is a problem, so it can't get round the
    // blocked button.
    if (entered && !problem) clicked = 0;
    if (clicked) {
        // Cancel closes as well, but leaves the flag false, and the step before closing then does
        // nothing.
        state.apply_confirmed = *clicked == 0;
        frame.close_requested = true;
    }
}

void protect_dialog(ProtectDialogState& state, const AreaScope&, DialogFrame& frame,
                    ShellContext& context) {
    protect_dialog_body(state, frame, theme_palette(context.imgui()));
}

// Before the dialog closes; a refused edit keeps what was typed, so the user
// can try again.
void apply_confirmed_protection(ProtectDialogState& state, const AreaScope& scope,
                                DialogFrame&) {
    // Reading the flag also clears it, so one confirmation makes one attempt; after a refused edit
    // the user has to confirm again.
    if (!std::exchange(state.apply_confirmed, false)) return;
    if (!apply_edit(scope.edit_scope(), password_protection_command(state))) return;
    // The passwords now live in the edit; the dialog's copies are wiped.
    wipe_text(state.password);
    wipe_text(state.password_again);
    // Puts the options back to their defaults as well. It follows the wiping, since assigning a
    // new state would not by itself overwrite the old characters.
    state = ProtectDialogState{};
    set_status_message(scope.notice, "Password protection will be applied when you save", {});
}

// The drawing function sets the flag and the closing step consumes it, so the two belong together
// in this entry.
constexpr DialogEntry<ProtectDialogState> kProtectDialogs[] = {
    {.kind = Dialog::Protect, .draw = protect_dialog, .before_close = apply_confirmed_protection},
};

}  // namespace

std::span<const DialogEntry<ProtectDialogState>> protect_dialogs() { return kProtectDialogs; }

// The chosen mode decides which of the two passwords is set; the other keeps its default. The
// permission values are copied in both modes, also when viewing hides their controls.
engine::DocumentEdit password_protection_command(const ProtectDialogState& state) {
    engine::PasswordProtection protection;
    (state.for_viewing ? protection.open_password : protection.permissions_password) =
        state.password;
    protection.allow_copy = state.allow_copying;
    protection.allow_screen_readers = state.allow_screen_readers;
    protection.encrypt_metadata = state.encrypt_metadata;
    protection.printing = state.printing;
    protection.compatibility = state.compatibility;
    protection.changes = state.changes;
    return engine::edits::ProtectWithPassword{protection};
}

}  // namespace ts::ui
