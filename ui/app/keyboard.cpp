#include "ui/app/keyboard.hpp"

#include <GLFW/glfw3.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/permission_queries.hpp"
#include "ui/app/app.hpp"
#include "ui/app/app_state.hpp"
#include "ui/app/dispatcher.hpp"
#include "ui/app/frame_logic.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/page_selection.hpp"
#include "ui/canvas/tab_state.hpp"
#include "ui/chrome/view_keys.hpp"
#include "ui/chrome/workspace_mode.hpp"
#include "ui/command_table/command_table.hpp"
#include "ui/dialogs/modal_close.hpp"
#include "ui/document_files/closing.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/editing/copy_selection.hpp"
#include "ui/editing/editing_tab_record.hpp"
#include "ui/editing/object_nudge.hpp"
#include "ui/editing/object_selection.hpp"
#include "ui/organize/queued_tab_actions.hpp"
#include "ui/prepare/field_selection.hpp"
#include "ui/prepare/prepare_state.hpp"
#include "ui/recovery/recovery_app.hpp"
#include "ui/shell/close_signals.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/toolkit/keyboard_focus.hpp"
#include "ui/toolkit/named_keys.hpp"

namespace ts::ui {

namespace {

constexpr int kAnyMods = GLFW_MOD_CONTROL | GLFW_MOD_SHIFT | GLFW_MOD_ALT | GLFW_MOD_SUPER;
constexpr float kNudgeStep = 1.0f;  // points
constexpr float kShiftNudgeStep = 10.0f;

// A press of `key` whose modifiers, within `mask`, are exactly `mods`.
bool take_press(FrameKeys& keys, int key, int mods, int mask = kAnyMods) {
    for (const KeyEvent& event : keys.events()) {
        if (event.consumed || event.key != key || (event.mods & mask) != mods) continue;
        return keys.consume(key, event.mods);
    }
    return false;
}

// Escape closes the topmost menu, list or pop-up and is then spent, so that
// nothing beneath it (a dialog, a tool's gesture, the page grid) acts on it
// too. A modal pop-up closes itself its own way.
void close_top_popup_on_escape(FrameKeys& keys) {
    const ImGuiContext& g = *ImGui::GetCurrentContext();
    if (g.OpenPopupStack.empty()) return;
    const ImGuiWindow* top = g.OpenPopupStack.back().Window;
    if (top != nullptr && (top->Flags & ImGuiWindowFlags_Modal) != 0) return;
    if (!named_key_pressed(ImGuiKey_Escape)) return;
    ImGui::ClosePopupToLevel(g.OpenPopupStack.Size - 1, true);
    consume_key_press(ImGuiKey_Escape);
    take_press(keys, GLFW_KEY_ESCAPE, 0);
}

std::size_t modifier_count(const Shortcut& shortcut) {
    return std::size_t{shortcut.command} + std::size_t{shortcut.shift} + std::size_t{shortcut.ctrl};
}

// Rows with a shortcut, those with more modifiers first.
std::vector<const CommandEntry*> shortcut_rows() {
    std::vector<const CommandEntry*> rows;
    for (const CommandEntry& entry : command_table()) {
        if (entry.shortcut) rows.push_back(&entry);
    }
    std::stable_sort(rows.begin(), rows.end(), [](const auto* a, const auto* b) {
        return modifier_count(*a->shortcut) > modifier_count(*b->shortcut);
    });
    return rows;
}

// Keys wait while a prompt or dialog is up.
bool modal_for_keys(const App& app) {
    return app.requests.dialog || app.requests.password_request ||
           app.requests.permissions_request || app.requests.pending_external_link ||
           app.requests.pending_linked_pdf || app.documents.full_screen_request || app.updates.show;
}

void answer_save_prompt(App& app, ShellContext& context) {
    FrameKeys& keys = context.keys();
    std::optional<std::uint8_t> answer;
    // Enter saves, unless the keyboard moved to one of the prompt's buttons.
    const bool enter_saves = !keyboard_focus_shown();
    if (enter_saves &&
        (take_press(keys, GLFW_KEY_ENTER, 0, 0) || take_press(keys, GLFW_KEY_KP_ENTER, 0, 0))) {
        answer = 1;
    } else if (take_press(keys, GLFW_KEY_ESCAPE, 0, 0)) {
        answer = 2;
    } else if (take_press(keys, GLFW_KEY_D, GLFW_MOD_CONTROL, GLFW_MOD_CONTROL) ||
               take_press(keys, GLFW_KEY_D, GLFW_MOD_ALT, GLFW_MOD_ALT)) {
        answer = 0;
    }
    if (answer)
        finish_pending_close(app.files.saves, area_scope(app), context, *answer,
                             collect_session(app));
}

void queue_command(App& app, std::string_view id) {
    const DocumentTab* tab = active_document_tab(app.documents);
    app.requests.queued_commands.push_back({id, tab != nullptr, tab ? tab->document_id : 0});
}

void run_shortcuts(App& app, ShellContext& context) {
    const bool typing = ImGui::GetIO().WantTextInput;
    const DocumentTab* tab = active_document_tab(app.documents);
    const bool text_edit_open =
        tab && tool_record<EditingTabRecord>(*tab).added_text.draft.has_value();
    for (const CommandEntry* entry : shortcut_rows()) {
        if ((entry->id == "view.next_view" || entry->id == "view.previous_view") &&
            !can_run_command(app.documents, app.combine, *entry,
                             edit_image_selected(app.documents))) {
            continue;
        }
        if (typing && !entry->while_typing) continue;
        const std::optional<int> key = glfw_key_of(entry->shortcut->key);
        if (!key) continue;
        if (!context.keys().consume_shortcut(*key, glfw_mods_of(*entry->shortcut))) continue;
        if (text_edit_open) {
            queue_command(app, entry->id);
            context.request_repaint();
        } else if (entry->id == "file.close" && !tab && ImGui::GetIO().ConfigMacOSXBehaviors) {
            context.send(command::Close{});
        } else {
            invoke_command(app, entry->id);
        }
    }
}

// Prepare Form: Escape gives up the gesture (and a rubber band's
// selection), Delete and Backspace delete the selected fields.
void prepare_form_keys(App& app, DocumentTab& tab, FrameKeys& keys) {
    if (take_press(keys, GLFW_KEY_ESCAPE, 0))
        restore_saved_field_selection(tool_record<PrepareState>(tab));
    if (!tool_record<PrepareState>(tab).selected) return;
    if (take_press(keys, GLFW_KEY_DELETE, 0) || take_press(keys, GLFW_KEY_BACKSPACE, 0)) {
        if (auto edit = delete_selected_fields_command(tool_record<PrepareState>(tab)))
            apply_edit(edit_scope(app), std::move(*edit));
    }
}

// Ctrl+A and the tool keys, while no dialog, palette or text field has the keyboard.
void select_all_and_tool_keys(App& app, DocumentTab& tab, FrameKeys& keys) {
    const bool typing = ImGui::GetIO().WantTextInput;
    if (app.requests.dialog || app.chrome.palette_open || typing) return;
    if (take_press(keys, GLFW_KEY_A, GLFW_MOD_CONTROL)) {
        if (!prepare_form_active(app.workspace)) {
            select_all(tab);
        } else if (const engine::Session* session = session_of(app.documents, tab.document_id)) {
            select_all_page_widgets(tool_record<PrepareState>(tab), session->form_fields,
                                    tab.view.current_page);
        }
    }
    if (prepare_form_active(app.workspace)) prepare_form_keys(app, tab, keys);
    if (tool_record<EditingTabRecord>(tab).added_text.draft) return;
    // A control the keyboard moved to takes its keys, Space among them.
    const bool control_has_keys = keyboard_focus_shown();
    if (!control_has_keys && take_press(keys, GLFW_KEY_V, 0)) {
        app.workspace.page_tool = PageTool::Select;
        app.workspace.remembered_tool.reset();
    } else if (!control_has_keys && take_press(keys, GLFW_KEY_H, 0)) {
        app.workspace.page_tool = PageTool::Hand;
        app.workspace.remembered_tool.reset();
    }
    if (!control_has_keys && named_key_down(ImGuiKey_Space)) {
        if (!app.workspace.remembered_tool && app.workspace.page_tool != PageTool::Hand) {
            app.workspace.remembered_tool = app.workspace.page_tool;
            app.workspace.page_tool = PageTool::Hand;
        }
    } else if (app.workspace.remembered_tool) {
        const PageTool remembered = *app.workspace.remembered_tool;
        app.workspace.remembered_tool.reset();
        if (app.workspace.page_tool == PageTool::Hand) app.workspace.page_tool = remembered;
    }
}

// This frame's arrow presses, taken from the input, as one move in the
// screen's directions: a point each, ten with Shift. A press with Ctrl, Alt
// or Super stays the view's.
ViewPoint take_arrow_steps(FrameKeys& keys) {
    ViewPoint move;
    keys.consume_all([&move](const KeyEvent& event) {
        if ((event.mods & (GLFW_MOD_CONTROL | GLFW_MOD_ALT | GLFW_MOD_SUPER)) != 0) return false;
        const float step = (event.mods & GLFW_MOD_SHIFT) != 0 ? kShiftNudgeStep : kNudgeStep;
        switch (event.key) {
            case GLFW_KEY_LEFT:
                move.x -= step;
                return true;
            case GLFW_KEY_RIGHT:
                move.x += step;
                return true;
            case GLFW_KEY_UP:
                move.y -= step;
                return true;
            case GLFW_KEY_DOWN:
                move.y += step;
                return true;
            default:
                return false;
        }
    });
    return move;
}

// The arrow keys move the edit tool's selection, before the view's keys
// read them: a press taken here does not also scroll.
void nudge_keys(App& app, DocumentTab& tab, FrameKeys& keys) {
    // A text field, a control the keyboard moved to, or an open menu or
    // list holds the arrow keys.
    if (app.workspace.page_tool != PageTool::EditText || ImGui::GetIO().WantTextInput ||
        keyboard_focus_shown() || ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId))
        return;
    const engine::Session* session = session_of(app.documents, tab.document_id);
    if (!session || !engine::can_modify_document(*session)) return;
    const std::optional<PageGeometry> page = nudged_page(tab, app.editing);
    if (!page) return;
    nudge_selection(app.documents, app.notice, tab, *session, *page, take_arrow_steps(keys));
}

// A tab that no longer takes input keeps no drag and no hover: the release
// that would end them may never reach it.
void end_tab_interaction(DocumentTab& tab) {
    cancel_tool_action(tab.page_tools);
    tool_record<PrepareState>(tab).gesture = {};
    PageAreaState& area = tab.frame.area;
    area.overlays.hover_tip = {};
    area.overlays.pointer = {};
    area.selection_dragging = false;
    tab.frame.hand_pan.button.reset();
}

}  // namespace

std::optional<int> glfw_key_of(std::string_view name) {
    if (name.size() == 1) {
        const char c = name[0];
        if (c >= 'A' && c <= 'Z') return GLFW_KEY_A + (c - 'A');
        if (c >= '0' && c <= '9') return GLFW_KEY_0 + (c - '0');
        if (c == '[') return GLFW_KEY_LEFT_BRACKET;
        if (c == ']') return GLFW_KEY_RIGHT_BRACKET;
        if (c == ',') return GLFW_KEY_COMMA;
        return std::nullopt;
    }
    if (name == "Tab") return GLFW_KEY_TAB;
    return std::nullopt;
}

int glfw_mods_of(const Shortcut& shortcut) {
    int mods = 0;
    if (shortcut.command || shortcut.ctrl) mods |= GLFW_MOD_CONTROL;
    if (shortcut.shift) mods |= GLFW_MOD_SHIFT;
    return mods;
}

void handle_quit_and_close(App& app, ShellContext& context) {
    if (take_press(context.keys(), GLFW_KEY_Q, GLFW_MOD_CONTROL,
                   GLFW_MOD_CONTROL | GLFW_MOD_ALT | GLFW_MOD_SHIFT)) {
        handle_close_request(area_scope(app), context);
    }
    app.documents.unsaved_flag->store(any_tab_unsaved(app.documents));
    if (!context.viewport().close_requested) return;
    // Stopped by the system, nobody is there to answer the save prompt: the
    // changes go into recovery data, which the next start offers.
    if (stop_signalled() && !app.documents.quit_confirmed && any_tab_unsaved(app.documents)) {
        keep_recovery_for_stop(app.recovery, app.documents.engine);
        app.documents.quit_confirmed = true;
        return;
    }
    if (!app.documents.quit_confirmed && any_tab_unsaved(app.documents)) {
        context.send(command::CancelClose{});
        app.requests.pending_close = PendingClose{PendingClose::Target::Window, 0};
        return;
    }
    clear_recovery_when_clean(app.recovery, any_tab_unsaved(app.documents));
}

void handle_keyboard(App& app, ShellContext& context) {
    app.requests.held_commands = std::exchange(app.requests.queued_commands, {});
    FrameKeys& keys = context.keys();
    close_top_popup_on_escape(keys);
    if (app.requests.pending_close) {
        if (!modal_for_keys(app)) answer_save_prompt(app, context);
        return;
    }
    if (modal_for_keys(app)) return;
    // Escape first ends a drag under way, and nothing else this frame.
    if (DocumentTab* tab = active_document_tab(app.documents);
        tab && tool_action_in_progress(tab->page_tools) && take_press(keys, GLFW_KEY_ESCAPE, 0)) {
        cancel_tool_action(tab->page_tools);
        return;
    }
    // The commands' shortcuts come before the view's keys, so that a
    // combination with more modifiers (Ctrl+Shift+F) is not taken by the
    // view's shorter one (Ctrl+F).
    run_shortcuts(app, context);
    // An open Combine page preview takes Escape itself.
    if (app.chrome.full_screen && !app.combine.preview && take_press(keys, GLFW_KEY_ESCAPE, 0)) {
        app.chrome.full_screen = false;
        context.send(command::SetFullscreen{false});
    }
    DocumentTab* tab = active_document_tab(app.documents);
    if (!tab) return;
    select_all_and_tool_keys(app, *tab, keys);
    nudge_keys(app, *tab, keys);
    view_shortcuts(*tab, keys, app.settings.scroll_speed);
    const bool typing = ImGui::GetIO().WantTextInput;
    const auto ctrl_press = [&keys](int key) {
        return take_press(keys, key, GLFW_MOD_CONTROL,
                          GLFW_MOD_CONTROL | GLFW_MOD_ALT | GLFW_MOD_SHIFT);
    };
    if (!typing && tab->page_grid) {
        // In the page grid the clipboard keys copy, cut and paste pages.
        if (ctrl_press(GLFW_KEY_C)) tab->queued_action = QueuedTabAction{6, 0, false, {}};
        if (ctrl_press(GLFW_KEY_X)) tab->queued_action = QueuedTabAction{6, 0, true, {}};
        if (ctrl_press(GLFW_KEY_V)) tab->queued_action = QueuedTabAction{7, 0, false, {}};
    } else if (!typing && ctrl_press(GLFW_KEY_C)) {
        copy_text_or_image(area_scope(app), app.snapshots);
    }
    if (!typing && tab->frame.area.selected_image && take_press(keys, GLFW_KEY_ESCAPE, 0))
        tab->frame.area.selected_image.reset();
    if (!typing && !tool_record<EditingTabRecord>(*tab).object_selection.selected_boxes.empty() &&
        take_press(keys, GLFW_KEY_ESCAPE, 0))
        clear_object_selection(tool_record<EditingTabRecord>(*tab).object_selection);
}

void run_tab_interactions_and_queued_commands(App& app, bool window_focused) {
    const bool suspended = in_modal_state(app) || app.chrome.palette_open || !window_focused;
    for (std::size_t i = 0; i < app.documents.tabs.size(); ++i) {
        DocumentTab& tab = app.documents.tabs[i];
        tab.takes_input = !suspended && app.documents.active_tab == i;
        if (!tab.takes_input) end_tab_interaction(tab);
        hold_object_selection_input(tool_record<EditingTabRecord>(tab).object_selection,
                                    !tab.takes_input);
    }
    const std::vector<QueuedCommand> held = std::exchange(app.requests.held_commands, {});
    if (!run_pending_tab_action(area_scope(app), tab_action_services(app)) ||
        app.requests.pending_close)
        return;
    for (const QueuedCommand& command : held) {
        const DocumentTab* tab = active_document_tab(app.documents);
        const bool runs = command.with_tab ? tab && tab->document_id == command.document : !tab;
        if (runs) invoke_command(app, command.id);
    }
}

}  // namespace ts::ui
