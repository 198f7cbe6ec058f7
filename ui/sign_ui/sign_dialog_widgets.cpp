/*
 * Draws building blocks of the Sign dialog in ImGui's immediate mode, where a call both draws and
 * takes the input of the current frame. Labels, hints and errors arrive in English and are
 * translated just before drawing. Secret fields also enter their ImGui IDs in the shared
 * SignState. The form grid opens its table when built and closes it when destroyed, so its rows
 * must be drawn while it lives.
 */
#include "ui/sign_ui/sign_dialog_widgets.hpp"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>

#include "ui/dialogs/secret_text.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/settings/text_trim.hpp"
#include "ui/theme/palette.hpp"
#include "ui/toolkit/font_id.hpp"
#include "ui/toolkit/named_keys.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/shared_labels.hpp"
#include "ui/widgets/prompt_card.hpp"

namespace ts::ui {

namespace {

// Room up front, so that typing does not move the text and leave copies
// behind that nobody wipes.
constexpr std::size_t kSecretReserve = 256;

}  // namespace

void dialog_heading(std::string_view english) {
    const ThemePalette palette = theme_palette(ImGui::GetCurrentContext());
    const std::string_view title = tr(english);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    card_text(title, semibold_font(18.0f), palette.text_primary);
    // In the log as the toolkit's own text, for tests that read the dialog.
    ImGui::LogRenderedText(&at, title.data(), title.data() + title.size());
    vertical_gap(4.0f);
    ImGui::Separator();
    vertical_gap(8.0f);
}

void dialog_error_line(const std::optional<std::string>& error) {
    if (!error || error->empty()) return;
    card_text(tr(*error), FontId{}, kSignErrorRed);
    vertical_gap(4.0f);
}

bool secret_field(SignState& sign, const char* id, std::string& text, float width) {
    const ImGuiID field = ImGui::GetID(id);
    // The field is drawn every frame, so its ID is added only the first time.
    if (std::find(sign.secret_fields.begin(), sign.secret_fields.end(), field) ==
        sign.secret_fields.end())
        sign.secret_fields.push_back(field);
    // After the swap `roomy` holds the old, smaller buffer, so wiping it clears the secret's
    // former place and not the text in use.
    if (text.capacity() < kSecretReserve) {
        std::string roomy;
        roomy.reserve(kSecretReserve);
        roomy.assign(text);
        text.swap(roomy);
        wipe_text(roomy);
    }
    ImGui::SetNextItemWidth(width);
    const bool entered = ImGui::InputText(
        id, &text, ImGuiInputTextFlags_Password | ImGuiInputTextFlags_EnterReturnsTrue);
    // Enter may also end the editing without InputText reporting it, so a field left in the same
    // frame as Enter counts as entered.
    return entered || (ImGui::IsItemDeactivated() && enter_pressed());
}

void plain_field(const char* id, std::string& text, float width, std::string_view hint,
                 std::size_t limit) {
    ImGui::SetNextItemWidth(width);
    std::string storage;
    const std::string hint_text(hint.empty() ? std::string_view{}
                                             : text_for_imgui(tr(hint), storage));
    // A limit of 0 means none. The callback gets a pointer to this local, which is valid because
    // it runs inside the call.
    std::size_t kept = limit;
    ImGui::InputTextWithHint(id, hint_text.c_str(), &text,
                             limit > 0 ? ImGuiInputTextFlags_CallbackEdit : 0,
                             limit > 0 ? cut_to_character_limit : nullptr, &kept);
}

FormGrid::FormGrid(const char* id, float across, float down) {
    // Neighbouring cells each add their padding, so half on each side makes the full gap: 12
    // across gives 6 + 6.
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(across * 0.5f, down * 0.5f));
    open_ = ImGui::BeginTable(id, 2, ImGuiTableFlags_SizingFixedFit);
}

FormGrid::~FormGrid() {
    // EndTable may be called only if BeginTable returned true, while the style pushed before it
    // must be popped either way.
    if (open_) ImGui::EndTable();
    ImGui::PopStyleVar();
}

void FormGrid::row(std::string_view english_label) {
    std::string storage;
    grid_row_label(text_for_imgui(tr(english_label), storage));
}

}  // namespace ts::ui
