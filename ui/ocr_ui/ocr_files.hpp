#pragma once
// "Recognize text in multiple files": searchable copies of the chosen files
// written into a folder, each file opened in an engine of its own on a
// worker ("tessolan-ocr-files"), recognized page by page, saved as an
// incremental update that must open again, and written under a free name
// so that nothing in the folder is replaced.
#include <string>
#include <vector>

#include "engine/ocr_job.hpp"
#include "ui/i18n/languages.hpp"
#include "ui/ocr_ui/ocr_runs.hpp"
#include "ui/requests/pick_actions.hpp"
#include "ui/requests/read_file.hpp"

namespace ts::ui {

struct OcrScope;

struct OcrFilesJob {
    std::vector<ActionInputFile> files;
    engine::OcrOptions options;
    std::string folder;
    const Language* language = nullptr;  // the interface's when the run started
    OcrStepLoader load_step;
};

using OcrFilesReporter = ToolRunReporter<OcrCount, std::string>;

// The files as read: asks for the folder of the copies ("Choose a folder
// for the searchable files"), unless a many-files run is going on.
void start_ocr_files(const OcrScope& scope, std::vector<ReadFile> files);
// The folder dialog's answer: the first folder starts the run; a cancelled
// dialog drops the files without a word.
void on_ocr_folder_chosen(const OcrScope& scope, OcrFolderPick pick,
                          const std::vector<std::string>& folders);
void start_ocr_files_run(const OcrScope& scope, std::vector<ActionInputFile> files,
                         engine::OcrOptions options, std::string folder);

// The worker: every file in turn, then the final message: "Recognized {w}
// words in {n} files" and "; failed: " with each failed file's name and
// reason.
std::string run_ocr_files(const OcrFilesJob& job, const OcrFilesReporter& report);

// "Recognizing text… file {d} of {t}".
std::string ocr_files_progress_text(const OcrCount& count);

// The many-files half of poll_text_recognition.
void poll_ocr_files(const OcrScope& scope);

}  // namespace ts::ui
