/*
 * Draws the tab where a field's triggers get their actions, and holds the rules that turn typed
 * text into an action. actions_field_tab draws the add rows, the Add button and the list in that
 * order, all working directly on the FieldPropertiesState. A click on Add sends the chosen kind
 * and the text through build_field_action; what that accepts goes to put_field_action, which
 * replaces and sorts. Because the list is drawn last, a new action appears in it in the same
 * frame.
 */
#include "ui/forms/field_properties_actions_tab.hpp"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

#include "base/white_space.hpp"
#include "forms/field_actions.hpp"
#include "ui/forms/field_properties_tab_pieces.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/buttons.hpp"
#include "ui/widgets/fitted_buttons.hpp"
#include "ui/widgets/shared_labels.hpp"
#include "ui/widgets/prompt_card.hpp"

namespace ts::ui {

namespace {

using forms::FieldAction;

// The position of a name is the numeric value of its WidgetTrigger: action_trigger_name indexes
// with the enum and action_trigger_choices casts the position back. Reordering the names alone
// would make the drop-down set the wrong trigger.
constexpr std::array<const char*, 6> kTriggerNames{"Mouse Up",   "Mouse Down", "Mouse Enter",
                                                   "Mouse Exit", "On Focus",   "On Blur"};

// What the add rows show for one kind. A hint with translated_hint false is drawn as written and
// does not go through tr.
struct ActionKindText {
    const char* name;
    const char* label;
    const char* hint;
    bool translated_hint;
};
// The row number is the kind that build_field_action switches on, so a new kind needs its row and
// its case under the same number. Raising kFieldActionKinds without adding a row would leave null
// pointers in the last one.
constexpr std::array<ActionKindText, kFieldActionKinds> kActionKinds{{
    {"Run a JavaScript", "Script:", "JavaScript", false},
    {"Open a web link", "Value:", "https://…", false},
    {"Reset a form", "Value:", "Fields to reset (comma-separated; empty: all)", true},
    {"Execute a menu item", "Value:", "Print, NextPage, PrevPage, FirstPage or LastPage", true},
    {"Go to a page view", "Value:", "Page number", true},
    {"Show a field", "Value:", "Field names (comma-separated)", true},
    {"Hide a field", "Value:", "Field names (comma-separated)", true},
    {"Submit a form", "Value:", "URL to submit to", true},
}};

constexpr float kActionComboWidth = 220.0f;
constexpr float kActionTextWidth = 340.0f;
// How long the refusal of "Add" stays under the button.
constexpr double kRefusalSeconds = 3.0;

// A kind past the table gets the last row: 12 becomes min(12, 7) = 7, "Submit a form".
// build_field_action clamps in the same way, so the name shown and the action built agree.
const ActionKindText& action_kind_text(std::uint32_t kind) {
    return kActionKinds[std::min<std::uint32_t>(kind, kFieldActionKinds - 1)];
}

std::string action_tab_label(std::string_view source) { return std::string(tr(source)); }

// The names between commas, each trimmed; empty pieces are dropped.
std::vector<std::string> comma_separated_names(std::string_view text) {
    std::vector<std::string> names;
    std::size_t start = 0;
    // For "a,b" start runs 0, 2, 4: the pieces are "a" and "b", and 4 > 3 ends the loop. A name
    // typed twice is kept twice.
    while (start <= text.size()) {
        // After the last comma find returns npos, which the minimum turns into the end of the
        // text.
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string_view piece = base::trim_white_space(text.substr(start, comma - start));
        if (!piece.empty()) names.emplace_back(piece);
        start = comma + 1;
    }
    return names;
}

// A page number from 1, in decimal digits after an optional "+".
std::optional<std::uint64_t> typed_page_number(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    // all_of holds for an empty range, so a lone "+", empty once its sign is removed, needs the
    // separate test. The digit check refuses "-2", "++3" and "2.5" before any parsing.
    if (text.empty() || !std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::uint64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // Digits alone can still overflow: 18446744073709551615 is accepted, one more gives an error.
    // Zero is refused because the caller subtracts 1 from the unsigned number, which would wrap.
    if (error != std::errc() || end != text.data() + text.size() || number == 0)
        return std::nullopt;
    return number;
}

// "Add": the new action replaces the trigger's, or the refusal is kept in
// the page's storage and drawn under the button for a few seconds.
void add_action_button(FieldPropertiesState& state, const ThemePalette& palette) {
    // This storage lasts from frame to frame, which the message needs: the click is true for one
    // frame only, while the refusal is drawn in many.
    ImGuiStorage& storage = *ImGui::GetStateStorage();
    const ImGuiID message_key = ImGui::GetID("add-refusal");
    const ImGuiID time_key = ImGui::GetID("add-refusal-time");
    if (dialog_button(tr("Add"), false).clicked) {
        auto built = build_field_action(state.new_action_kind, state.new_action_text);
        if (built) {
            // Only the text is emptied on success; the trigger and the kind stay chosen for the
            // next action. After a refusal the text stays too, so the user can correct it.
            put_field_action(state.actions, state.new_action_trigger, std::move(*built));
            state.new_action_text.clear();
            // A null message ends an earlier refusal at once instead of leaving it to run out its
            // time.
            storage.SetVoidPtr(message_key, nullptr);
        } else {
            // The messages are literals: their address outlives the page.
            storage.SetVoidPtr(message_key, const_cast<char*>(built.error()));
            storage.SetFloat(time_key, static_cast<float>(ImGui::GetTime()));
        }
    }
    const auto* refusal = static_cast<const char*>(storage.GetVoidPtr(message_key));
    if (refusal && ImGui::GetTime() - storage.GetFloat(time_key) < kRefusalSeconds)
        tab_note(tr(refusal), palette.text_secondary);
}

}  // namespace

const char* action_trigger_name(forms::WidgetTrigger trigger) {
    return kTriggerNames[std::min<std::size_t>(static_cast<std::size_t>(trigger),
                                               kTriggerNames.size() - 1)];
}

const char* action_kind_name(std::uint32_t kind) { return action_kind_text(kind).name; }

// Only the kinds that cannot do without a text refuse a blank one. The kind is clamped first, so
// the default case stands for 7 and anything above it.
std::expected<FieldAction, const char*> build_field_action(std::uint32_t kind,
                                                           std::string_view text) {
    const std::string_view trimmed = base::trim_white_space(text);
    switch (std::min<std::uint32_t>(kind, kFieldActionKinds - 1)) {
        case 0:
            // The script is stored untrimmed, blanks and line ends included, and may be empty; the
            // other kinds read the trimmed text.
            return FieldAction{FieldAction::JavaScript{std::string(text)}};
        case 1:
            if (trimmed.empty()) return std::unexpected("Enter a URL");
            return FieldAction{FieldAction::Uri{std::string(trimmed)}};
        case 2:
            return FieldAction{FieldAction::ResetForm{comma_separated_names(trimmed)}};
        case 3:
            // Any name is accepted as typed, not just those listed in the hint; blank text becomes
            // "Print".
            return FieldAction{
                FieldAction::Named{trimmed.empty() ? "Print" : std::string(trimmed)}};
        case 4: {
            const std::optional<std::uint64_t> page = typed_page_number(trimmed);
            if (!page) return std::unexpected("Enter a page number");
            // The user counts pages from 1 and the action from 0, so "3" is stored as 2.
            return FieldAction{FieldAction::GoTo{*page - 1}};
        }
        case 5:
        case 6:
            if (trimmed.empty()) return std::unexpected("Enter the field names");
            // Kinds 5 and 6 make the same action and differ in its flag: false shows the fields,
            // true hides them. The refusal above looks at the whole text, so "," passes and gives
            // an empty list of names.
            return FieldAction{FieldAction::Hide{comma_separated_names(trimmed), kind == 6}};
        default:
            if (trimmed.empty()) return std::unexpected("Enter a URL");
            return FieldAction{FieldAction::Submit{std::string(trimmed)}};
    }
}

void put_field_action(std::vector<forms::TriggeredAction>& actions, forms::WidgetTrigger trigger,
                      FieldAction action) {
    // Removes every entry of the trigger, since a list may come in with more than one.
    std::erase_if(actions,
                  [&](const forms::TriggeredAction& entry) { return entry.first == trigger; });
    actions.emplace_back(trigger, std::move(action));
    // Sorts by the enum value of the trigger. Being stable, it leaves several entries of some
    // other trigger in the order they had.
    std::ranges::stable_sort(actions, {}, &forms::TriggeredAction::first);
}

void add_action_grid(forms::WidgetTrigger& trigger, std::uint32_t& kind, std::string& text) {
    grid_row_label(tr("Select Trigger:"));
    ImGui::SetNextItemWidth(kActionComboWidth);
    if (ImGui::BeginCombo("##action-trigger",
                          imgui_text(tr(action_trigger_name(trigger))).c_str())) {
        action_trigger_choices(trigger);
        ImGui::EndCombo();
    }
    grid_row_label(tr("Select Action:"));
    ImGui::SetNextItemWidth(kActionComboWidth);
    if (ImGui::BeginCombo("##action-kind", imgui_text(tr(action_kind_name(kind))).c_str())) {
        action_kind_choices(kind);
        ImGui::EndCombo();
    }
    // Read after the kind drop-down, so a kind picked in this frame already has its own label and
    // hint below.
    const ActionKindText& shown = action_kind_text(kind);
    grid_row_label(tr(shown.label));
    const std::string hint = shown.translated_hint ? action_tab_label(shown.hint) : shown.hint;
    // A script gets a box three text lines high, the other kinds a single line. Both edit the same
    // string, so text already typed survives a change of kind.
    if (kind == 0) {
        const float height = ImGui::GetTextLineHeight() * 3 + ImGui::GetStyle().FramePadding.y * 2;
        hinted_multiline_box("##action-text", text, ImVec2(kActionTextWidth, height), hint, true);
    } else {
        ImGui::SetNextItemWidth(kActionTextWidth);
        ImGui::InputTextWithHint("##action-text", hint.c_str(), &text);
    }
}

void action_trigger_choices(forms::WidgetTrigger& trigger) {
    for (std::size_t i = 0; i < kTriggerNames.size(); ++i) {
        const auto value = static_cast<forms::WidgetTrigger>(i);
        if (ImGui::Selectable(imgui_label(tr(kTriggerNames[i])).c_str(), value == trigger))
            trigger = value;
    }
}

void action_kind_choices(std::uint32_t& kind) {
    for (std::uint32_t i = 0; i < kFieldActionKinds; ++i)
        if (ImGui::Selectable(imgui_label(tr(kActionKinds[i].name)).c_str(), i == kind)) kind = i;
}

void field_action_list(std::vector<forms::TriggeredAction>& actions, const ThemePalette& palette) {
    if (actions.empty()) {
        tab_note(tr("No actions"), palette.text_secondary);
        return;
    }
    const ImGuiStyle& style = ImGui::GetStyle();
    // Room for one row per action plus the padding above and below, so the box grows with the
    // list.
    const float height = ImGui::GetFrameHeightWithSpacing() * static_cast<float>(actions.size()) +
                         style.WindowPadding.y * 2;
    // The rows only note which entry to delete. Erasing inside the loop would shift the entries
    // that are still to be drawn.
    std::optional<std::size_t> delete_request;
    if (ImGui::BeginChild("field-action-list", ImVec2(0.0f, height), true))
        for (std::size_t i = 0; i < actions.size(); ++i)
            field_action_row(actions[i].first, actions[i].second, i, delete_request);
    // ImGui requires EndChild even when BeginChild returns false, so it stands outside the
    // condition.
    ImGui::EndChild();
    if (delete_request && *delete_request < actions.size())
        actions.erase(actions.begin() + static_cast<std::ptrdiff_t>(*delete_request));
}

void field_action_row(forms::WidgetTrigger trigger, const FieldAction& action, std::size_t index,
                      std::optional<std::size_t>& delete_request) {
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(imgui_text(tr(action_trigger_name(trigger))).c_str());
    // A fixed offset lines up the descriptions in one column, whatever the width of the trigger's
    // name.
    ImGui::SameLine(110.0f);
    ImGui::TextUnformatted(imgui_text(forms::describe_field_action(action)).c_str());
    action_delete_button(index, delete_request);
}

void action_delete_button(std::size_t index, std::optional<std::size_t>& delete_request) {
    const std::string label = action_tab_label("Delete");
    const float width = ImGui::CalcTextSize(label.c_str()).x + ImGui::GetStyle().FramePadding.x * 2;
    // Places the button's right edge at the content edge. In a window narrower than the button the
    // offset becomes 0, which SameLine takes as "directly after the previous item".
    ImGui::SameLine(std::max(0.0f, ImGui::GetWindowContentRegionMax().x - width));
    // The rows' buttons share one label, so the index keeps their ImGui IDs apart; without it,
    // clicks on different rows could not be told from each other.
    ImGui::PushID(static_cast<int>(index));
    if (fitted_small_button(label)) delete_request = index;
    ImGui::PopID();
}

void actions_field_tab(FieldPropertiesState& state, const ThemePalette& palette) {
    card_text(tr("Add an Action"), semibold_font(13.0f), palette.text_primary);
    if (begin_field_grid("field-actions-add", 2, 8.0f)) {
        add_action_grid(state.new_action_trigger, state.new_action_kind, state.new_action_text);
        end_field_grid();
    }
    add_action_button(state, palette);
    vertical_gap(8.0f);
    card_text(tr("Actions"), semibold_font(13.0f), palette.text_primary);
    field_action_list(state.actions, palette);
}

}  // namespace ts::ui
