#pragma once
// Extract pages: the chosen pages copied into one new document that opens
// in a tab, or into one file per page written into a chosen folder, and
// then, when asked, deleted from the source.
#include <string>

namespace ts::ui {

struct App;

// The name rule: the typed base (made fit for a file name) when it is not
// empty, and whether it differs from the document's own name.
struct ExtractName {
    std::string base;
    bool custom = false;
};
ExtractName extract_name(const std::string& typed, const std::string& document_name);

void run_extract_pages(App& app);

}  // namespace ts::ui
