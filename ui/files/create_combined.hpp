#pragma once
// One new PDF from several chosen files, in the order chosen: PDFs as they
// are, images and text files converted. The files are read, converted and
// joined on a worker of their own ("tessolan-create") with an engine of its
// own; a later frame opens the result as the unsaved tab "Combined.pdf".
// Files that cannot become a PDF are left out and named.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cos/object.hpp"
#include "ui/requests/read_file.hpp"
#include "ui/tool_run/tool_run.hpp"
#include "ui/widgets/notices.hpp"

namespace ts::ui {

struct AreaScope;

struct CombinedPdf {
    cos::SharedBytes bytes;
    std::size_t used = 0;  // files whose pages went in
    std::vector<std::string> left_out;
};

// The notice that ends a run without a PDF: an English template with its
// {name} and {e}.
struct CombinedRefusal {
    std::string_view english;
    std::string name;
    std::string e;
};

// Neither: cancelled, and nothing is said.
struct CombinedOutcome {
    std::optional<CombinedPdf> made;
    std::optional<CombinedRefusal> refused;
};

struct CombinedCreation {
    ToolRun<ToolRunCount, CombinedOutcome> run;
};

// Each path is read first; one that cannot be read ends the run, which
// joins `creations` (oldest first).
void create_combined_pdf(std::vector<CombinedCreation>& creations, const AreaScope& scope,
                         std::vector<std::string> paths);
void create_combined_pdf(std::vector<CombinedCreation>& creations, const AreaScope& scope,
                         std::vector<ReadFile> files);

// Once a frame: a finished run opens its PDF with "Created a PDF from {n}
// files" (and what was left out), or shows why there is none.
void poll_combined_creations(std::vector<CombinedCreation>& creations, const AreaScope& scope);

// "Creating a PDF… {d} of {t}" of the oldest run, and its Cancel.
std::optional<ProgressNotice> combined_creation_progress(
    const std::vector<CombinedCreation>& creations);
OptimizationCancel* combined_creation_cancel(std::vector<CombinedCreation>& creations);

}  // namespace ts::ui
