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

namespace ts::ui {

struct App;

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
// it on a worker (poll_extract goes on with them).
void run_extract_pages(App& app);

// The separate files written into the chosen folder, then the pages deleted
// when asked and the source unchanged.
void write_extracted_files_to_folder(App& app, const ExtractedFiles& extracted,
                                     const std::string& folder);

}  // namespace ts::ui
