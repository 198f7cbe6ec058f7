/*
 * Pairs the extract, rotate and split dialogs with the function that draws each and the function
 * that runs before it closes. Drawing leaves the user's choice in the dialog's state; the closing
 * step takes it out and hands it to the code that acts on it. Taking the choice clears it, so one
 * confirmation starts one run, and a dialog closed without a choice starts nothing.
 */
#include "ui/organize/organize_dialogs.hpp"

#include <optional>
#include <utility>

#include "ui/dialogs/dialog_settings.hpp"
#include "ui/dialogs/extract_dialog.hpp"
#include "ui/dialogs/rotate_dialog.hpp"
#include "ui/dialogs/split_dialog.hpp"
#include "ui/organize/extract_pages.hpp"
#include "ui/organize/extract_run.hpp"
#include "ui/organize/rotate_pages.hpp"
#include "ui/organize/split_files.hpp"
#include "ui/organize/split_run.hpp"

namespace ts::ui {

namespace {

void draw_extract(ExtractRecords& records, const AreaScope& scope, DialogFrame& frame,
                  ShellContext& context) {
    draw_extract_dialog(records.dialog, scope, frame, context);
}

void start_extract_of_choice(ExtractRecords& records, const AreaScope& scope, DialogFrame&) {
    // The flag is cleared before the run starts, so a later close without a fresh confirmation
    // finds false.
    if (std::exchange(records.dialog.confirmed, false))
        run_extract_pages(records.runs, scope, records.dialog);
}

void turn_chosen_pages(RotatePagesState& state, const AreaScope& scope, DialogFrame&) {
    if (std::exchange(state.confirmed, false)) apply_page_subset_choice(scope, state);
}

void draw_split(SplitRecords& records, const AreaScope& scope, DialogFrame& frame,
                ShellContext& context) {
    draw_split_dialog(records.dialog, scope, frame, context);
}

void start_split_of_choice(SplitRecords& records, const AreaScope& scope, DialogFrame&) {
    // The request doubles as the confirmation: an empty optional means no choice was made.
    if (std::optional<SplitRequest> request = std::exchange(records.dialog.request, std::nullopt))
        run_split(records.runs, scope, *request);
}

constexpr DialogEntry<ExtractRecords> kExtractDialogs[] = {
    {.kind = Dialog::Extract, .draw = draw_extract, .before_close = start_extract_of_choice},
};

constexpr DialogEntry<RotatePagesState> kRotatePagesDialogs[] = {
    {.kind = Dialog::RotatePages,
     .draw = draw_rotate_pages_dialog,
     .before_close = turn_chosen_pages},
};

constexpr DialogEntry<SplitRecords> kSplitDialogs[] = {
    {.kind = Dialog::Split, .draw = draw_split, .before_close = start_split_of_choice},
};

}  // namespace

// The span refers to a table with static storage, so it stays valid after the call.
std::span<const DialogEntry<ExtractRecords>> extract_dialogs() { return kExtractDialogs; }

std::span<const DialogEntry<RotatePagesState>> rotate_pages_dialogs() {
    return kRotatePagesDialogs;
}

std::span<const DialogEntry<SplitRecords>> split_dialogs() { return kSplitDialogs; }

}  // namespace ts::ui
