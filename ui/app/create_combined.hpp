#pragma once
// One new PDF from several chosen files, in the order chosen: PDFs as they
// are, images and text files converted. It opens as the unsaved tab
// "Combined.pdf"; files that cannot become a PDF are left out and named.
#include <string>
#include <vector>

#include "ui/requests/read_file.hpp"

namespace ts::ui {

struct App;

// Each path is read first; one that cannot be read ends the run.
void create_combined_pdf(App& app, std::vector<std::string> paths);
void create_combined_pdf(App& app, std::vector<ReadFile> files);

}  // namespace ts::ui
