#include "ui/files/data_merge.hpp"

#include <span>
#include <utility>

#include "base/utf8.hpp"
#include "engine/source_documents.hpp"
#include "ui/app/app.hpp"
#include "ui/files/chosen_files.hpp"
#include "ui/files/pick_continuations.hpp"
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

void pick_data_files_to_merge(App& app) {
    start_file_dialog(app.transfers, app.notice, app.gui_context, merge_files_dialog(), {},
                      [](App& into, const std::vector<std::string>& paths) {
                          read_data_files_to_merge(into, paths);
                      });
}

void save_spreadsheet(App& app, std::vector<ReadFile> files) {
    std::vector<std::pair<std::string, cos::SharedBytes>> sources;
    for (ReadFile& file : files)
        sources.emplace_back(std::move(file.name), cos::share_bytes(std::move(file.bytes)));
    auto table = engine::form_data_to_csv(sources);
    if (!table) {
        set_notice_text(app.notice, std::move(table.error()));
        return;
    }
    start_file_dialog(app.transfers, app.notice, app.gui_context, spreadsheet_dialog(), {},
                      on_merged_data_path_chosen({std::move(*table), sources.size()}));
}

void write_spreadsheet(App& app, const MergedData& merged, const std::string& path) {
    const std::string shown = base::utf8_lossy(path);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(merged.spreadsheet.data());
    if (auto written = save_bytes_atomically(path, std::span(bytes, merged.spreadsheet.size()));
        !written) {
        set_status_message(app.notice, kCouldNotWrite,
                           {{"name", shown}, {"e", written.error().text}});
        return;
    }
    if (merged.files == 1) {
        set_status_message(app.notice, "Merged 1 file into {path}", {{"path", shown}});
        return;
    }
    set_status_message(app.notice, "Merged {n} files into {path}",
                       {{"n", std::to_string(merged.files)}, {"path", shown}});
}

}  // namespace ts::ui
