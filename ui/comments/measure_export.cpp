/*
 * Turns the active document's measurements into CSV text and hands it to one of two ways out. A
 * fixed export folder is written to at once; otherwise a file dialog is started and the text waits
 * in its request until a path is picked. Both end in save_measurements_csv, which reports success
 * or the write error through the notice.
 */
#include "ui/comments/measure_export.hpp"

#include <filesystem>
#include <span>

#include "engine/session_queries.hpp"
#include "measure/measurements_csv.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/files/file_picker.hpp"
#include "ui/files/file_transfers.hpp"
#include "ui/local_file/save_bytes.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

void export_measurements(const Documents& documents, FileTransfers& transfers, NoticeState& notice,
                         std::weak_ptr<ShellContext> shell) {
    const DocumentTab* tab = active_document_tab(documents);
    if (!tab) return;
    const engine::Session* session = session_of(documents, tab->document_id);
    if (!session) {
        set_notice_text(notice, "no such document");
        return;
    }
    if (!session->document) {
        set_notice_text(notice, std::string(engine::kUnreadableDocument));
        return;
    }
    const measure::MeasurementList list = measure::list_measurements(*session->document);
    std::string csv = measure::write_measurements_csv(list.measurements);
    // Set before the save, whose own message takes its place once the file is written.
    if (!list.failures.empty()) {
        set_status_message(notice, "{n} measurements use an unsupported format and are left out.",
                           {{"n", std::to_string(list.failures.size())}});
    }
    if (transfers.export_folder) {
        const auto path = std::filesystem::path(*transfers.export_folder) / kMeasurementsFile;
        save_measurements_csv(csv, path.string(), notice);
        return;
    }
    FileDialogOptions options;
    options.suggested_name = std::string(kMeasurementsFile);
    options.filters = {{"CSV", {"csv"}}};
    // The finished text moves into the request, so the saved file holds the measurements as they
    // stood when the dialog was started, whatever is edited while it is open.
    start_file_dialog(transfers, notice, std::move(shell),
                      {FileDialogKind::SaveFile, std::move(options)}, {},
                      SaveMeasurements{std::move(csv)});
}

void save_measurements_csv(const std::string& csv, const std::string& path, NoticeState& notice) {
    const auto bytes = std::as_bytes(std::span(csv));
    // Only a view of csv in the byte type the writer takes; nothing is copied here, so csv has to
    // outlive the call below.
    const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                             bytes.size());
    if (auto written = save_bytes_atomically(path, data); !written) {
        set_notice_text(notice, written.error().text);
        return;
    }
    set_status_message(notice, "Saved measurements.", {});
}

}  // namespace ts::ui
