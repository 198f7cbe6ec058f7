#pragma once
// Files in and out: drops, picks and opens queued by other threads, a page
// insertion waiting for its drop position, the export running, and the
// answers that stand in for file dialogs (tests, automation).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/files/convert_into_folder.hpp"
#include "ui/files/image_pdf_job.hpp"
#include "ui/files/office_export_run.hpp"
#include "ui/requests/file_lists.hpp"

namespace ts::ui {

struct FileTransfers {
    std::shared_ptr<FileLists> file_lists = std::make_shared<FileLists>();
    std::optional<PendingPageInsertion> pending_page_insertion;
    std::vector<ImagePdfJob> image_pdf_jobs;
    std::vector<OfficeExportRun> office_exports;  // oldest first
    std::vector<FileConversion> conversions;      // one PDF per file, oldest first
    // Stands in for what a file dialog would answer.
    std::optional<std::vector<std::string>> preset_file_answer;
    // A folder that exports write into without asking.
    std::optional<std::string> export_folder;
};

}  // namespace ts::ui
