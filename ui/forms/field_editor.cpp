#include "ui/forms/field_editor.hpp"

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <string>

#include "base/overloaded.hpp"
#include "engine/permission_queries.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/field_draft.hpp"
#include "ui/canvas/tab_state.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/editing/edit_scope.hpp"
#include "ui/forms/button_actions.hpp"
#include "ui/forms/date_picker.hpp"
#include "ui/forms/field_caret.hpp"
#include "ui/forms/field_clicks.hpp"
#include "ui/forms/field_font_size.hpp"
#include "ui/forms/form_keyboard_record.hpp"
#include "ui/forms/placed_widgets.hpp"
#include "ui/requests/requests.hpp"
#include "ui/toolkit/keyboard_focus.hpp"
#include "ui/toolkit/keyboard_wait.hpp"
#include "ui/toolkit/named_keys.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

using forms::FieldKind;

bool typable(const forms::FormField& field) {
    return field.kind == FieldKind::Text && (field.flags & forms::kFlagReadOnly) == 0;
}

const forms::FormField* field_named(std::span<const forms::FormField> fields,
                                    std::string_view name) {
    const auto field = std::ranges::find(fields, name, &forms::FormField::name);
    return field == fields.end() ? nullptr : &*field;
}

std::span<const forms::FormField> fields_of(const engine::Session* session) {
    if (!session || !session->document || !session->form_fields) return {};
    return *session->form_fields;
}

std::optional<std::size_t> widget_on_page(const forms::FormField& field, std::uint64_t page) {
    for (std::size_t i = 0; i < field.widgets.size(); ++i)
        if (field.widgets[i].page == page) return i;
    return std::nullopt;
}

std::optional<PlacedWidget> placed_stop(const DocumentTab& tab,
                                        std::span<const forms::FormField> fields,
                                        const FieldStop& stop) {
    const forms::FormField* field = field_named(fields, stop.field);
    return field ? place(tab, *field, stop.widget_index) : std::nullopt;
}

// Where the keyboard stands: the field typed into, else the focused widget.
std::optional<FieldStop> current_stop(const DocumentTab& tab,
                                      std::span<const forms::FormField> fields) {
    if (tab.field_draft) {
        const forms::FormField* field = field_named(fields, tab.field_draft->field_name);
        const auto index = field ? widget_on_page(*field, tab.field_draft->page) : std::nullopt;
        if (index) return FieldStop{field->name, *index, tab.field_draft->page};
    }
    return tool_record<FormKeyboardRecord>(tab).field_focus;
}

struct EditorKeys {
    bool commit = false;
    std::optional<bool> tab_forward;  // Tab (true) or Shift+Tab pressed in the input
};

bool inside(const std::array<float, 4>& r, ImVec2 p) {
    return p.x >= r[0] && p.x <= r[2] && p.y >= r[1] && p.y <= r[3];
}

// A Tab the document's fields take, not the interface's controls.
bool tab_pressed() {
    if (!named_key_pressed(ImGuiKey_Tab, true) || ImGui::GetIO().KeyCtrl) return false;
    claim_focus_key(ImGuiKey_Tab);
    return true;
}

// Typing that comes before the input has the keyboard (the frames right
// after Tab or a click opened it) goes into the text all the same.
void take_early_typing(FieldDraft& draft, ImGuiID input) {
    ImGuiIO& io = ImGui::GetIO();
    if (ImGui::GetActiveID() == input || io.InputQueueCharacters.empty()) return;
    for (const ImWchar c : io.InputQueueCharacters) {
        if (c < 0x20 || c == 0x7F) continue;
        char utf8[8] = {};
        ImTextStrToUtf8(utf8, sizeof utf8, &c, &c + 1);
        draft.text += utf8;
        draft.caret_to_end = true;
    }
    io.InputQueueCharacters.resize(0);
}

// Taking the keyboard selects the input's text: after early typing the
// caret goes after it instead, so that the next key adds to it, and after
// a click where the click fell.
struct CaretPlacement {
    FieldDraft& draft;
    std::optional<int> clicked;  // byte offset
};

int place_caret(ImGuiInputTextCallbackData* data) {
    auto& placement = *static_cast<CaretPlacement*>(data->UserData);
    FieldDraft& draft = placement.draft;
    std::optional<int> at;
    if (draft.caret_to_end)
        at = data->BufTextLen;
    else if (placement.clicked)
        at = std::min(*placement.clicked, data->BufTextLen);
    if (at) data->CursorPos = data->SelectionStart = data->SelectionEnd = *at;
    draft.caret_to_end = false;
    draft.caret_at.reset();
    return 0;
}

// Draws the input over the widget.
EditorKeys draw_editor(DocumentTab& tab, const PlacedWidget& placed) {
    FieldDraft& draft = *tab.field_draft;
    const bool focus = std::exchange(draft.focus_wanted, false);
    const ViewRect& r = placed.screen;
    const float size =
        field_font_size(*ImGui::GetFont(), *placed.field, placed.widget(), draft.text) *
        placed.points_per_pdf_point;
    ImGui::SetNextWindowPos(ImVec2(r.min_x, r.min_y));
    ImGui::SetNextWindowSize(ImVec2(std::max(r.width(), 8.0f), std::max(r.height(), 8.0f)));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    // Paper under the typed text, so the field's old appearance does not
    // show through.
    ImGui::PushStyleColor(ImGuiCol_WindowBg, IM_COL32(255, 255, 255, 255));
    ImGui::PushStyleColor(ImGuiCol_FrameBg, IM_COL32(255, 255, 255, 255));
    ImGui::PushStyleColor(ImGuiCol_FrameBgActive, IM_COL32(255, 255, 255, 255));
    ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(0, 0, 0, 255));
    constexpr ImGuiWindowFlags kFlags =
        ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoNav;
    const std::string id = "field-editor" + std::to_string(tab.document_id);
    EditorKeys keys;
    bool left = false;
    if (focus) ImGui::SetNextWindowFocus();
    if (ImGui::Begin(id.c_str(), nullptr, kFlags)) {
        // The window keeps its scale from frame to frame: measured against
        // the unscaled size.
        const float base = ImGui::GetFontSize() / ImGui::GetCurrentWindow()->FontWindowScale;
        if (base > 0 && std::isfinite(size) && size > 0) ImGui::SetWindowFontScale(size / base);
        if (focus) ImGui::SetKeyboardFocusHere();
        // Each field has an input of its own: the toolkit keeps the text of
        // the active input, which must not pass to the next field.
        ImGui::PushID(draft.field_name.c_str());
        ImGui::PushID(static_cast<int>(draft.page));
        if (draft.awaiting_keyboard) take_early_typing(draft, ImGui::GetID("##field"));
        // Tab leaves for the next field of the form, not the toolkit's next item.
        ImGui::PushAllowKeyboardFocus(false);
        const ImVec2 box(-1.0f, -1.0f);
        const bool masked = (placed.field->flags & forms::kFlagPassword) != 0;
        CaretPlacement caret{draft, std::nullopt};
        if (draft.caret_at) {
            // The input's text starts inside its frame padding.
            const ImVec2 start = ImGui::GetCursorScreenPos();
            const ImVec2 padding = ImGui::GetStyle().FramePadding;
            caret.clicked = caret_offset_at(*ImGui::GetFont(), ImGui::GetFontSize(), draft.text,
                                            masked, {start.x + padding.x, start.y + padding.y},
                                            {draft.caret_at->x, draft.caret_at->y});
        }
        ImGuiInputTextFlags flags = ImGuiInputTextFlags_CallbackAlways;
        // A password is typed on one line, and shown masked.
        if (masked) flags |= ImGuiInputTextFlags_Password;
        if ((placed.field->flags & forms::kFlagMultiline) != 0 && !masked) {
            ImGui::InputTextMultiline("##field", &draft.text, box, flags, place_caret, &caret);
        } else {
            ImGui::SetNextItemWidth(-1.0f);
            ImGui::InputText("##field", &draft.text, flags, place_caret, &caret);
        }
        if (ImGui::IsItemActive()) draft.awaiting_keyboard = false;
        if (draft.awaiting_keyboard) hold_keys_for_input(ImGui::GetCurrentContext());
        ImGui::PopAllowKeyboardFocus();
        if (ImGui::IsItemActive() && tab_pressed()) keys.tab_forward = !ImGui::GetIO().KeyShift;
        left = ImGui::IsItemDeactivated();
        ImGui::PopID();
        ImGui::PopID();
    }
    ImGui::End();
    ImGui::PopStyleColor(4);
    ImGui::PopStyleVar(2);
    const ImVec2 mouse = ImGui::GetIO().MousePos;
    const DatePickerMemory& picker = draft.date_picker;
    const bool on_picker = picker.popup_set && inside(picker.popup, mouse);
    const bool on_editor = r.contains({mouse.x, mouse.y});
    // A press on the picker leaves the input but keeps the draft for the day
    // it picks.
    keys.commit = (left && !on_picker) ||
                  (ImGui::IsMouseClicked(ImGuiMouseButton_Left) && !on_picker && !on_editor);
    return keys;
}

// The open combo box's choices below its widget; the export value of the
// one clicked, or `closed` when the list is left without a choice.
std::optional<std::string> draw_choices(const DocumentTab& tab, const PlacedWidget& placed,
                                        bool& closed) {
    const forms::FormField& field = *placed.field;
    const ViewRect& r = placed.screen;
    ImGui::SetNextWindowPos(ImVec2(r.min_x, r.max_y));
    ImGui::SetNextWindowSizeConstraints(ImVec2(std::max(r.width(), 60.0f), 0),
                                        ImVec2(std::max(r.width(), 60.0f) + 240.0f, 320.0f));
    constexpr ImGuiWindowFlags kFlags = ImGuiWindowFlags_NoDecoration |
                                        ImGuiWindowFlags_NoSavedSettings |
                                        ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoNav;
    const std::string id = "field-choices" + std::to_string(tab.document_id);
    std::optional<std::string> chosen;
    bool hovered = false;
    ImGui::SetNextWindowFocus();
    if (ImGui::Begin(id.c_str(), nullptr, kFlags)) {
        for (std::size_t i = 0; i < field.options.size(); ++i) {
            const forms::FieldOption& option = field.options[i];
            const bool selected =
                std::ranges::find(field.value, option.export_value) != field.value.end();
            ImGui::PushID(static_cast<int>(i));
            const std::string& label = option.label.empty() ? option.export_value : option.label;
            if (ImGui::Selectable(label.c_str(), selected)) chosen = option.export_value;
            ImGui::PopID();
        }
        hovered = ImGui::IsWindowHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem);
    }
    ImGui::End();
    const bool pressed_elsewhere =
        !hovered && ImGui::IsMouseClicked(ImGuiMouseButton_Left) &&
        !r.contains({ImGui::GetIO().MousePos.x, ImGui::GetIO().MousePos.y});
    closed = !chosen && (pressed_elsewhere || named_key_pressed(ImGuiKey_Escape));
    return chosen;
}

FieldClick click_of(const PagePointer& pointer, const PlacedWidget& placed) {
    FieldClick click;
    const float height = placed.screen.height();
    click.from_top = height > 0 ? (pointer.latest->y - placed.screen.min_y) / height : NAN;
    click.ctrl = ImGui::GetIO().KeyCtrl || ImGui::GetIO().KeySuper;
    click.shift = pointer.shift;
    click.double_click = pointer.click_count == 2;
    return click;
}

// Commits the text typed and closes an open list of choices; false when the
// typed text was refused (its editor stays open).
bool leave_open_editors(const EditScope& scope, std::size_t tab_index) {
    tool_record<FormKeyboardRecord>(scope.documents.tabs[tab_index]).open_choices.reset();
    if (!commit_pending_text_edit(scope)) return false;
    // A draft that changed nothing stays open there.
    scope.documents.tabs[tab_index].field_draft.reset();
    return true;
}

// Carries out what activating the widget `stop` came to; a text field
// opened by a click at `caret_at` takes its caret there. The edits applied
// on the way may read the form afresh: nothing of the old field is used
// after leave_open_editors.
void activate(const EditScope& scope, Requests& requests, std::size_t tab_index,
              const FieldStop& stop, const FieldClickOutcome& outcome,
              std::optional<ViewPoint> caret_at = std::nullopt) {
    using O = FieldClickOutcome;
    if (std::holds_alternative<O::Notice>(outcome.value)) {
        set_status_message(scope.notice, std::get<O::Notice>(outcome.value).text,
                           {{"name", stop.field}});
        return;
    }
    if (!leave_open_editors(scope, tab_index)) return;
    DocumentTab& tab = scope.documents.tabs[tab_index];
    tool_record<FormKeyboardRecord>(tab).field_focus = stop;
    const auto fields = fields_of(session_of(scope.documents, tab.document_id));
    const forms::FormField* field = field_named(fields, stop.field);
    if (!field) return;
    std::visit(base::Overloaded{
                   [&](const O::Fill& fill) {
                       tab.pending_edit = engine::edits::FillField{field->name, fill.value};
                   },
                   [&](const O::OpenText&) {
                       if (!typable(*field)) return;
                       tab.field_draft = new_field_draft(*field, stop.page);
                       tab.field_draft->caret_at = caret_at;
                   },
                   [&](const O::OpenChoices&) {
                       tool_record<FormKeyboardRecord>(tab).open_choices = stop;
                   },
                   [&](const O::RunButton& run) {
                       run_button_action(scope, requests, tab_index, stop.field, run.action);
                   },
                   [](const auto&) {},
               },
               outcome.value);
}

// What Space (or Enter) does on the widget the keyboard stands on: it
// presses a button, toggles a check box or radio button and opens a combo
// box's choices (Enter only presses and opens).
FieldClickOutcome keyboard_outcome(const forms::FormField& field, const FieldStop& stop,
                                   bool allowed, bool enter) {
    const bool toggles = field.kind == FieldKind::CheckBox || field.kind == FieldKind::Radio;
    const bool presses = field.kind == FieldKind::PushButton || field.kind == FieldKind::Combo;
    if (presses || (toggles && !enter)) return field_click(field, stop.widget_index, allowed, {});
    return {FieldClickOutcome::Nothing{}};
}

void move_focus(const EditScope& scope, std::size_t tab_index, bool forward) {
    DocumentTab& tab = scope.documents.tabs[tab_index];
    const engine::Session* session = session_of(scope.documents, tab.document_id);
    const auto fields = fields_of(session);
    const std::vector<FieldStop> stops = tab_stops(fields);
    const std::optional<FieldStop> next = next_stop(stops, current_stop(tab, fields), forward);
    if (!next || !leave_open_editors(scope, tab_index)) return;
    DocumentTab& after = scope.documents.tabs[tab_index];
    const engine::Session* now = session_of(scope.documents, after.document_id);
    const forms::FormField* field = field_named(fields_of(now), next->field);
    if (!field) return;
    tool_record<FormKeyboardRecord>(after).field_focus = *next;
    after.show_page_request = next->page;
    if (typable(*field) && now && fill_allowed(*now))
        after.field_draft = new_field_draft(*field, next->page);
}

void take_keys(const EditScope& scope, Requests& requests, std::size_t tab_index, bool allowed) {
    DocumentTab& tab = scope.documents.tabs[tab_index];
    const ImGuiIO& io = ImGui::GetIO();
    // A control clicked or moved to by the keyboard keeps Tab, Enter and
    // Space; on the page they are the fields'.
    if (io.WantTextInput || ImGui::IsAnyItemActive() || focus_on_a_control()) return;
    const auto fields = fields_of(session_of(scope.documents, tab.document_id));
    if (tab_pressed()) {
        move_focus(scope, tab_index, !io.KeyShift);
        return;
    }
    std::optional<FieldStop>& focus = tool_record<FormKeyboardRecord>(tab).field_focus;
    if (!focus) return;
    if (named_key_pressed(ImGuiKey_Escape)) {
        focus.reset();
        return;
    }
    const bool space = named_key_pressed(ImGuiKey_Space);
    const bool enter = enter_pressed();
    if (!space && !enter) return;
    const forms::FormField* field = field_named(fields, focus->field);
    if (!field) return;
    const FieldStop stop = *focus;
    activate(scope, requests, tab_index, stop, keyboard_outcome(*field, stop, allowed, enter));
}

}  // namespace

bool fill_allowed(const engine::Session& session) {
    const engine::PermissionState state = engine::permission_state(session);
    return state.editable && state.allows_any(crypt::kPermFillForms | crypt::kPermAnnotate);
}

std::optional<FieldStop> field_being_filled(const DocumentTab& tab,
                                            std::span<const forms::FormField> fields) {
    return current_stop(tab, fields);
}

CalendarDate local_today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) return {};
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void edit_form_fields(const EditScope& scope, Requests& requests, std::size_t tab_index,
                      const std::optional<FieldStop>& under_pointer) {
    if (tab_index >= scope.documents.tabs.size()) return;
    const engine::Session* session =
        session_of(scope.documents, scope.documents.tabs[tab_index].document_id);
    const auto fields = fields_of(session);
    if (fields.empty()) return;
    const bool allowed = fill_allowed(*session);
    {
        DocumentTab& tab = scope.documents.tabs[tab_index];
        FormKeyboardRecord& keyboard = tool_record<FormKeyboardRecord>(tab);
        const PagePointer& pointer = tab.frame.area.overlays.pointer;
        const bool takes_pointer =
            tab.takes_input && scope.documents.active_tab == tab_index && pointer.latest;
        const auto hit = takes_pointer && under_pointer ? placed_stop(tab, fields, *under_pointer)
                                                        : std::nullopt;
        const std::optional<FieldStop> typing =
            tab.field_draft ? current_stop(tab, fields) : std::nullopt;
        const auto stop_of = [](const PlacedWidget& p) {
            return FieldStop{p.field->name, p.widget_index, p.page};
        };
        if (hit && pointer.clicked && (!typing || stop_of(*hit) != *typing) &&
            !(keyboard.open_choices && stop_of(*hit) == *keyboard.open_choices)) {
            const FieldStop stop = stop_of(*hit);
            // An editor it opens shows in this frame, to take the typing of the next.
            activate(scope, requests, tab_index, stop,
                     field_click(*hit->field, hit->widget_index, allowed, click_of(pointer, *hit)),
                     pointer.latest);
        } else {
            if (pointer.clicked && !hit) keyboard.field_focus.reset();
            if (scope.documents.active_tab == tab_index && tab.takes_input)
                take_keys(scope, requests, tab_index, allowed);
        }
    }
    DocumentTab& tab = scope.documents.tabs[tab_index];
    const auto now = fields_of(session_of(scope.documents, tab.document_id));
    std::optional<FieldStop>& open_choices = tool_record<FormKeyboardRecord>(tab).open_choices;
    if (open_choices) {
        const auto placed = placed_stop(tab, now, *open_choices);
        bool closed = !placed;
        const auto chosen = placed ? draw_choices(tab, *placed, closed) : std::nullopt;
        if (chosen) {
            const std::vector<std::string> values{*chosen};
            if (values != placed->field->value)
                tab.pending_edit = engine::edits::FillField{
                    placed->field->name, forms::FieldValue{forms::FieldValue::Choice{values}}};
        }
        if (chosen || closed) open_choices.reset();
    }
    if (!tab.field_draft) return;
    const auto current = current_stop(tab, now);
    const auto placed = current ? placed_stop(tab, now, *current) : std::nullopt;
    if (!placed) {
        // A field Tab moved to on a page not painted yet waits for its page.
        if (!tab.field_draft->focus_wanted) commit_field_draft(tab, now);
        return;
    }
    const bool opened = tab.field_draft->focus_wanted;
    const EditorKeys keys = draw_editor(tab, *placed);
    bool commit = keys.commit;
    if (const auto* date =
            std::get_if<forms::FieldFormat::Date>(&placed->field->actions.format.value)) {
        if (auto chosen = date_picker(tab, placed->screen.min_x, placed->screen.max_y, date->format,
                                      local_today())) {
            tab.field_draft->text = std::move(*chosen);
            commit = true;
        }
    }
    if (keys.tab_forward) {
        move_focus(scope, tab_index, *keys.tab_forward);
        return;
    }
    if (commit && !opened) commit_field_draft(tab, now);
}

}  // namespace ts::ui
