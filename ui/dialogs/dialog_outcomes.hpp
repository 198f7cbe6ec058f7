#pragma once
// The outcome step: right after the dialog window, the frame's record is
// acted on in a fixed order (edits, jobs, saves, file choices, notices),
// then the dialog closes or takes the kind it asked for, and what must run
// after it closed (a command, a revision, later jobs) runs.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui/dialogs/dialog_outcome.hpp"
#include "ui/dialogs/dialog_records.hpp"

namespace ts::ui {

struct App;

// Only while a dialog is open; `close_test` is the modal window's own close
// request (Escape, a click beside it).
void apply_dialog_outcome(App& app, DialogOutcome& outcome, bool close_test);

// "Save anyway" and "Save as…" of "Save over the changed file?": each takes
// the pending save out of the App.
void save_pending_anyway(App& app);
void save_pending_elsewhere(App& app);

// Remove hidden information: the ticked kinds found, in list order, and
// the number of the ticked items.
struct HiddenRemoval {
    engine::edits::RemoveHiddenInformation edit;
    std::uint64_t total = 0;
};
HiddenRemoval hidden_information_removal(const std::vector<HiddenItem>& items);

// The name a save dialog suggests: the file name when it ends in ".pdf" in
// any letter case, else the name with ".pdf" appended.
std::string suggested_pdf_name(std::string file_name);

// Create PDF from images: none for the images' own resolution, else the
// fixed DPI of the choice.
std::optional<double> images_fixed_dpi(const ImagesToPdfDialog& dialog);

// What exported files are named after: the document's file name without
// its trailing ".pdf"s, then without its trailing ".PDF"s.
std::string export_base_name(std::string file_name);

}  // namespace ts::ui
