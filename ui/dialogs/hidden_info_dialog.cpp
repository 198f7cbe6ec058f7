/*
 * Counts the active document's hidden information on a worker thread, lists it as rows to tick,
 * and applies the removal; sanitizing the whole document is a second dialog here. A scan request
 * parks the running worker in the dialog state, and the body polls it while drawing, so the answer
 * turns into rows between two frames. A pressed button just records the confirmed kind and asks
 * for closing. The before-close hooks then read that record, apply the edit and post a notice if
 * the edit went through.
 */
#include "ui/dialogs/hidden_info_dialog.hpp"

#include <fmt/format.h>
#include <imgui.h>

#include <chrono>
#include <system_error>
#include <utility>

#include "base/thread_name.hpp"
#include "redact/hidden_inventory.hpp"
#include "ui/chrome/panel_label.hpp"
#include "ui/dialogs/dialog_outcomes.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/theme/styled_color.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/notice.hpp"
#include "ui/widgets/prompt_card.hpp"
#include "ui/widgets/spinner.hpp"
#include "ui/widgets/themed_controls.hpp"

namespace ts::ui {

namespace {

// Equal to the width both entries of the dialog table ask for; keep the three numbers in step.
constexpr float kWidth = 440.0f;

void heading(std::string_view title, const ThemePalette& palette) {
    // An invisible item of no height holds the content at full width, so short texts don't narrow
    // the card.
    ImGui::Dummy(ImVec2(kWidth, 0.0f));
    card_text(tr(title), semibold_font(18.0f), palette.text_primary);
}

// Kinds with a count of 0 get a row too, but start unticked: a count of 3 gives a ticked row, a
// count of 0 an unticked one.
std::vector<HiddenItem> found_rows(const HiddenScanAnswer& answer) {
    std::vector<HiddenItem> items;
    for (const redact::HiddenInfoCount& found : answer)
        items.push_back(HiddenItem{found.count, found.kind, found.count > 0});
    return items;
}

}  // namespace

void scan_hidden_information(const Documents& documents, Dialogs& dialogs, Requests& requests,
                             std::weak_ptr<ShellContext> shell) {
    const DocumentTab* tab = active_document_tab(documents);
    const engine::Session* session = tab ? session_of(documents, tab->document_id) : nullptr;
    // Without an active tab or its session nothing happens: no dialog opens, and an earlier scan
    // and its rows stay as they were.
    if (!session) return;
    HiddenScan& scan = dialogs.tool_dialogs.hidden_scan;
    std::vector<HiddenItem>& items = dialogs.tool_dialogs.hidden_items;
    // Dropping the old record joins its thread, which may wait for that scan to end. After this
    // its answer can't reach the rows of the new one.
    scan.worker.reset();
    items.clear();
    requests.dialog = DialogKind{Dialog::RemoveHidden, 0};
    // A document that can't be edited has nothing to scan: the list stays empty.
    if (!session->document) return;
    auto [sender, receiver] = js::make_channel<HiddenScanAnswer>();
    auto worker = std::make_unique<RunningHiddenScan>(std::move(receiver));
    try {
        // The thread owns what it works on: its own copy of the scan body and of the document, and
        // the sending end of the channel. The shell is held weakly, so a running scan doesn't keep
        // it alive.
        worker->thread = std::jthread([body = scan.body, document = *session->document,
                                       sender = std::move(sender), shell = std::move(shell)] {
            base::set_thread_name("tessolan-hidden-scan");
            // The answer is sent before the repaint is asked for, so the frame this wakes finds it
            // in the channel.
            sender.send(body(document));
            if (const auto alive = shell.lock()) alive->request_repaint();
        });
    } catch (const std::system_error&) {
        // Without a thread the scan runs here, as it did before workers.
        items = found_rows(scan.body(*session->document));
        // No worker is stored on this path, so polling returns early and leaves these rows in
        // place.
        return;
    }
    // Stored once the thread has started: a non-null worker means an answer is still to be
    // collected.
    scan.worker = std::move(worker);
}

// Called from the drawing code, so it must not wait: the deadline passed to receive is the present
// moment, and a timeout just means "not yet".
bool poll_hidden_scan(HiddenScan& scan, std::vector<HiddenItem>& items) {
    if (!scan.worker) return false;
    std::optional<HiddenScanAnswer> answer;
    const js::ReceiveStatus status =
        scan.worker->receiver.receive(std::chrono::steady_clock::now(), answer);
    if (status == js::ReceiveStatus::TimedOut) return true;
    // A worker that ended without an answer found nothing it could count.
    items = found_rows(answer.value_or(HiddenScanAnswer{}));
    // Clearing the worker makes later calls return at the top. Otherwise the rows would be rebuilt
    // and the user's ticks lost.
    scan.worker.reset();
    return false;
}

void hidden_item_row(bool has_items, HiddenItem& item, const ThemePalette& palette) {
    // The kind serves as the ImGui ID, which keeps the rows' check boxes apart as long as a kind
    // has one row.
    ImGui::PushID(static_cast<int>(item.kind));
    ImGui::BeginDisabled(!has_items);
    // Both are measured before the check box moves the cursor. With a start of 16, a width of 440
    // and a text 24 wide, the count begins at 432 and ends at the right edge.
    const float start = ImGui::GetCursorPosX();
    const float width = ImGui::GetContentRegionAvail().x;
    add_themed_checkbox(tr(redact::hidden_info_label(item.kind)), item.selected);
    const std::string count =
        item.count > 0 ? fmt::to_string(item.count) : imgui_text(tr("None found"));
    // On the check box's line, the count takes the baseline of its label.
    ImGui::SameLine(start + width - ImGui::CalcTextSize(count.c_str()).x);
    ImGui::PushStyleColor(ImGuiCol_Text, to_imgui(palette.text_secondary));
    ImGui::TextUnformatted(count.c_str());
    ImGui::PopStyleColor();
    ImGui::EndDisabled();
    ImGui::PopID();
}

// The tick and the count must meet in one row: a ticked kind with 0 beside an unticked kind with 2
// gives a total of 2, yet the answer is false.
bool can_remove_hidden(const std::vector<HiddenItem>& items) {
    std::uint64_t total = 0;
    bool ticked_found = false;
    for (const HiddenItem& item : items) {
        total += item.count;
        ticked_found |= item.selected && item.count > 0;
    }
    return ticked_found && total > 0;
}

void remove_hidden_body(HiddenScan& scan, std::vector<HiddenItem>& items, DialogFrame& frame,
                        const ThemePalette& palette) {
    heading("Remove hidden information", palette);
    vertical_gap(4.0f);
    card_text(tr("Select the items to remove from this document."), {}, palette.text_secondary);
    vertical_gap(8.0f);
    // Polled before the rows and buttons are drawn, so the frame that receives the answer already
    // shows it. Until then the list is empty, which also keeps Remove disabled.
    if (poll_hidden_scan(scan, items)) {
        spinner();
        ImGui::SameLine();
        panel_label({}, palette.text_primary, tr("Scanning the document…"));
    }
    for (HiddenItem& item : items) hidden_item_row(item.count != 0, item, palette);
    vertical_gap(6.0f);
    card_text(tr("Form fields are flattened: their values stay visible. Saving rewrites the whole "
                 "file."),
              {}, palette.text_muted);
    vertical_gap(12.0f);
    const std::string remove(tr("Remove")), cancel(tr("Cancel"));
    const RowButton buttons[] = {{remove, true, 0.0f, can_remove_hidden(items)}, {cancel, false}};
    if (const auto clicked = right_to_left_buttons(buttons)) {
        // The index follows the order of the array above, not the place on screen: 0 is Remove.
        // Cancel leaves the confirmed kind alone, so the hook that runs before closing changes
        // nothing.
        if (*clicked == 0) frame.confirmed_kind = DialogKind{Dialog::RemoveHidden, 0};
        frame.close_requested = true;
    }
}

// Needs no scan and no rows, so its button is enabled from the first frame.
void sanitize_body(DialogFrame& frame, const ThemePalette& palette) {
    heading("Sanitize document", palette);
    vertical_gap(8.0f);
    card_text(tr("Sanitizing removes hidden information from the document: metadata, file "
                 "attachments, comments, form fields (flattened), hidden text and layers, "
                 "bookmarks, links, actions and scripts, and private application data."),
              {}, palette.text_primary);
    vertical_gap(4.0f);
    card_text(tr("Save the document afterwards; saving rewrites the whole file so nothing removed "
                 "stays in it."),
              {}, palette.text_secondary);
    vertical_gap(12.0f);
    const std::string sanitize(tr("Sanitize")), cancel(tr("Cancel"));
    const RowButton buttons[] = {{sanitize, true}, {cancel, false}};
    if (const auto clicked = right_to_left_buttons(buttons)) {
        if (*clicked == 0) frame.confirmed_kind = DialogKind{Dialog::Sanitize, 0};
        frame.close_requested = true;
    }
}

namespace {

// An unset confirmed kind, as after Cancel, counts as not confirmed.
bool confirmed(const DialogFrame& frame, Dialog kind) {
    return frame.confirmed_kind && frame.confirmed_kind->kind == kind;
}

void remove_hidden_dialog(ToolDialogStates& states, const AreaScope&, DialogFrame& frame,
                          ShellContext& context) {
    remove_hidden_body(states.hidden_scan, states.hidden_items, frame,
                       theme_palette(context.imgui()));
}

// Runs as the dialog closes, whichever way, hence the check first. The ticks are read here from
// the same rows the body drew.
void remove_confirmed_items(ToolDialogStates& states, const AreaScope& scope, DialogFrame& frame) {
    if (!confirmed(frame, Dialog::RemoveHidden)) return;
    HiddenRemoval removal = hidden_information_removal(states.hidden_items);
    // A refused edit ends here, so no notice claims a removal. Moving the edit out leaves the
    // total readable below.
    if (!apply_edit(scope.edit_scope(), std::move(removal.edit))) return;
    // The total counts items rather than kinds, and 1 has a sentence of its own because the other
    // one is plural.
    if (removal.total == 1)
        return set_status_message(scope.notice,
                                  "Removed 1 hidden item. Save to remove them from the file.", {});
    set_notice_text(scope.notice,
                    fill_placeholders(tr("Removed {n} hidden items. Save to remove them from "
                                         "the file."),
                                      {{"n", fmt::to_string(removal.total)}}));
}

void sanitize_dialog(ToolDialogStates&, const AreaScope&, DialogFrame& frame,
                     ShellContext& context) {
    sanitize_body(frame, theme_palette(context.imgui()));
}

void sanitize_when_confirmed(ToolDialogStates&, const AreaScope& scope, DialogFrame& frame) {
    // The order of the conditions matters: the edit is applied only after confirmation, and the
    // message follows only an edit that succeeded.
    if (confirmed(frame, Dialog::Sanitize) &&
        apply_edit(scope.edit_scope(), engine::edits::SanitizeDocument{}))
        set_status_message(scope.notice,
                           "Document sanitized. Save to finish: saving rewrites the whole file.",
                           {});
}

constexpr DialogEntry<ToolDialogStates> kHiddenInformationDialogs[] = {
    {.kind = Dialog::RemoveHidden, .width = 440.0f, .draw = remove_hidden_dialog,
     .before_close = remove_confirmed_items},
    {.kind = Dialog::Sanitize, .width = 440.0f, .draw = sanitize_dialog,
     .before_close = sanitize_when_confirmed},
};

}  // namespace

// The span points into an array that lives as long as the program, so callers may keep it.
std::span<const DialogEntry<ToolDialogStates>> hidden_information_dialogs() {
    return kHiddenInformationDialogs;
}

}  // namespace ts::ui
