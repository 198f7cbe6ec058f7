#pragma once
// What a finished file dialog does with its answer. Most dialogs carry a
// continuation; the file actions that lower areas start carry a record of
// what the pick is for instead, and the composing layer runs the routine
// that finishes it, at the same point a continuation would run.
#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "cos/document.hpp"
#include "engine/action_steps.hpp"
#include "engine/ocr_job.hpp"
#include "ui/canvas/page_point.hpp"
#include "ui/requests/area_scope.hpp"

namespace ts::ui {

// Runs in the frame that takes the pick, with the program's scope then.
using PickContinuation =
    std::function<void(const AreaScope& scope, const std::vector<std::string>& paths)>;

// The chosen files go to the routine of a pick purpose (FilePickPurpose),
// with the target that purpose names (a page, say).
struct PurposePick {
    std::uint8_t purpose = 0;
    std::uint64_t target = 0;
};

// An image added with the Add image tool, as the tools pane names it.
struct AddedImageTarget {
    std::uint64_t page = 0;
    std::uint64_t item_index = 0;
};
// An image of the page's content, as the page's image menu names it.
struct PageImageTarget {
    std::uint64_t page = 0;
    std::uint64_t image = 0;
};

// A made file waiting for the folder it is written into.
struct ResultFile {
    std::string name;
    cos::SharedBytes bytes;
};

// The first chosen file replaces the image.
struct ReplaceAddedImage {
    AddedImageTarget target;
};
struct ReplacePageImage {
    PageImageTarget target;
};
// The files go into the chosen folder.
struct SaveResultFiles {
    std::vector<ResultFile> files;
};

// The first chosen file becomes a file attachment comment at the point.
struct AttachFileComment {
    std::uint64_t page = 0;
    PdfPoint point;
};
// The first chosen file is read for the Create Custom Stamp dialog.
struct MakeCustomStamp {};
// The measurements' CSV text is written to the first chosen path.
struct SaveMeasurements {
    std::string csv;
};

// The print-ready PDF is written to the first chosen path.
struct SavePrintReadyPdf {
    cos::SharedBytes bytes;
};

// An optimized copy of a document waiting for the path it is saved to,
// with the sizes its notice compares and what the run optimized.
struct PendingOptimizedCopy {
    std::string detail;  // empty, or "; " and what was optimized
    std::uint64_t before = 0;
    std::uint64_t after = 0;
    cos::SharedBytes bytes;
};

// The files chosen to run an Action Wizard action on.
struct ActionFilesPick {
    engine::ActionPreset action;
};
// One file an action runs on, as read before its results folder is chosen.
struct ActionInputFile {
    std::string name;  // the chosen path's last part; empty when it has none
    cos::SharedBytes bytes;
};
// The folder chosen for the results of an action over the read files.
struct ActionFolderPick {
    engine::ActionPreset action;
    std::vector<ActionInputFile> inputs;
};
// The folder chosen for the searchable copies of the read files.
struct OcrFolderPick {
    engine::OcrOptions options;
    std::vector<ActionInputFile> files;
};
// The chosen folder's files go to the Combine list.
struct AddCombineFolder {
    bool include_subfolders = false;
};

using PickAction = std::variant<PickContinuation, PurposePick, ReplaceAddedImage, ReplacePageImage,
                                SaveResultFiles, AttachFileComment, MakeCustomStamp,
                                SaveMeasurements, PendingOptimizedCopy,
                                SavePrintReadyPdf, ActionFilesPick, ActionFolderPick,
                                AddCombineFolder, OcrFolderPick>;

}  // namespace ts::ui
