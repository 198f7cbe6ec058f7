#pragma once
// The files area's record in the program: the saves being written, the
// documents being opened again from their files, and the result files
// going into folders, each on workers of their own; and the answer of its
// file confirmations in the frame they are answered.
#include "ui/document_files/document_reloads.hpp"
#include "ui/document_files/file_confirmations.hpp"
#include "ui/document_files/save_run.hpp"
#include "ui/files/folder_writes.hpp"

namespace ts::ui {

struct FilesArea {
    SaveRuns saves;              // Save and Save As writing files
    DocumentReloads reloads;     // changed files and Revert opening again
    FolderWrites folder_writes;  // result files going into folders
    FileConfirmationAnswer confirmation;  // Revert's or "Save over the changed file?"'s
};

}  // namespace ts::ui
