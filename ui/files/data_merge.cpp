/*
 * Describes the two dialogs of a merge and writes the finished table to the chosen path, ending in
 * one notice whether the write succeeds or fails.
 */
#include "ui/files/data_merge.hpp"

#include <span>
#include <utility>

#include "base/utf8.hpp"
#include "ui/files/chosen_files.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/local_file/save_bytes.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

FileDialogRequest merge_files_dialog() {
    FileDialogOptions options;
    options.title = std::string(tr("Select data files to merge"));
    options.filters = {{std::string(tr("Form data and PDF forms")), {"fdf", "xfdf", "pdf"}}};
    return {FileDialogKind::OpenFiles, std::move(options)};
}

FileDialogRequest spreadsheet_dialog() {
    FileDialogOptions options;
    options.title = std::string(tr("Save the spreadsheet"));
    options.filters = {{"CSV", {"csv"}}};
    options.suggested_name = "report.csv";
    return {FileDialogKind::SaveFile, std::move(options)};
}

void write_spreadsheet(NoticeState& notice, const MergedData& merged, const std::string& path) {
    // For the notice only: a path that is not valid UTF-8 is altered here, so the save below uses
    // `path` itself.
    const std::string shown = base::utf8_lossy(path);
    // The text is written byte for byte, borrowed from `merged` without a copy.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(merged.spreadsheet.data());
    if (auto written = save_bytes_atomically(path, std::span(bytes, merged.spreadsheet.size()));
        !written) {
        set_status_message(notice, kCouldNotWrite, {{"name", shown}, {"e", written.error().text}});
        return;
    }
    // One file has a sentence of its own because each template is translated whole; zero would
    // take the plural, "Merged 0 files".
    if (merged.files == 1) {
        set_status_message(notice, "Merged 1 file into {path}", {{"path", shown}});
        return;
    }
    set_status_message(notice, "Merged {n} files into {path}",
                       {{"n", std::to_string(merged.files)}, {"path", shown}});
}

}  // namespace ts::ui
