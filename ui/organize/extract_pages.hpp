#pragma once
// Extract pages: the chosen pages copied into one new document that opens
// in a tab, or into one file per page written into a chosen folder, and
// then, when asked, deleted from the source.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "ui/files/result_files.hpp"
#include "ui/organize/extract_run.hpp"

namespace ts::ui {

struct ExtractDialogState;

// The name rule: the typed base (made fit for a file name) when it is not
// empty, and whether it differs from the document's own name.
struct ExtractName {
    std::string base;
    bool custom = false;
};
ExtractName extract_name(const std::string& typed, const std::string& document_name);

// Extracted pages waiting for their folder, and what is deleted after.
struct ExtractedFiles {
    std::vector<ResultFile> files;
    engine::DocumentId source = 0;
    std::optional<std::uint64_t> edit_count;  // the source's when its pages were copied
    std::vector<std::uint64_t> pages;         // 0-based
    bool delete_pages = false;
};

// Takes a copy of the active document and starts copying the pages out of
// it on a worker as the Extract Pages dialog's `choice` says (poll_extract
// goes on with them).
void run_extract_pages(ExtractRuns& runs, const AreaScope& scope, const ExtractDialogState& choice);

// The separate files written into the chosen folder through `write`, then
// the pages deleted when asked and the source unchanged.
void write_extracted_files_to_folder(const WriteExtracted& write, const ExtractedFiles& extracted,
                                     const std::string& folder);

}  // namespace ts::ui
