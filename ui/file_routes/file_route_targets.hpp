#pragma once
// The records of the areas a chosen, picked or dropped file may go to,
// beside the scope: each route takes the set it reaches, which the
// composition fills from its records.
#include <vector>

#include "ui/actions_ui/action_wizard_state.hpp"
#include "ui/combine_ui/combine_state.hpp"
#include "ui/files/create_combined.hpp"
#include "ui/files/folder_writes.hpp"
#include "ui/fill_sign/fill_sign_state.hpp"
#include "ui/ocr_ui/ocr_area.hpp"
#include "ui/redact_ui/redact_dialogs_state.hpp"

namespace ts::ui {

// Where files chosen for a purpose go: the Combine list, new PDFs made
// from several files, the word list of Find text and redact, the files to
// recognize.
struct ChosenFileTargets {
    CombineState& combine;
    std::vector<CombinedCreation>& combined_creations;
    RedactDialogs& redaction;
    Recognition& recognition;
};

// Besides, where a finished file dialog's answer may go: result files
// written into a folder, the Action Wizard's files and folders.
struct FilePickTargets {
    ChosenFileTargets chosen;
    FolderWrites& folder_writes;
    ActionWizardState& action_wizard;
};

// Besides, a dropped picture may become a saved signature.
struct FileDropTargets {
    ChosenFileTargets chosen;
    FillSignState& fill_sign;
};

}  // namespace ts::ui
