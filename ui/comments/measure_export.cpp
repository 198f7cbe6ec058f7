#include "ui/comments/measure_export.hpp"

#include <filesystem>
#include <span>

#include "engine/session_queries.hpp"
#include "measure/measurements_csv.hpp"
#include "ui/app/app.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/files/file_picker.hpp"
#include "ui/local_file/save_bytes.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

void export_measurements(App& app) {
    const DocumentTab* tab = active_document_tab(app.documents);
    if (!tab) return;
    const engine::Session* session = session_of(app.documents, tab->document_id);
    if (!session) {
        set_notice_text(app.notice, "no such document");
        return;
    }
    if (!session->document) {
        set_notice_text(app.notice, std::string(engine::kUnreadableDocument));
        return;
    }
    const measure::MeasurementList list = measure::list_measurements(*session->document);
    std::string csv = measure::write_measurements_csv(list.measurements);
    if (!list.failures.empty()) {
        set_status_message(app.notice,
                           "{n} measurements use an unsupported format and are left out.",
                           {{"n", std::to_string(list.failures.size())}});
    }
    if (app.transfers.export_folder) {
        const auto path = std::filesystem::path(*app.transfers.export_folder) / kMeasurementsFile;
        save_measurements_csv(csv, path.string(), app);
        return;
    }
    FileDialogOptions options;
    options.suggested_name = std::string(kMeasurementsFile);
    options.filters = {{"CSV", {"csv"}}};
    start_file_dialog(app.transfers, app.notice, app.gui_context,
                      {FileDialogKind::SaveFile, std::move(options)}, {},
                      [csv = std::move(csv)](App& into, const std::vector<std::string>& paths) {
                          finish_measurements_export(csv, into, paths);
                      });
}

void save_measurements_csv(const std::string& csv, const std::string& path, App& app) {
    const auto bytes = std::as_bytes(std::span(csv));
    const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                             bytes.size());
    if (auto written = save_bytes_atomically(path, data); !written) {
        set_notice_text(app.notice, written.error().text);
        return;
    }
    set_status_message(app.notice, "Saved measurements.", {});
}

void finish_measurements_export(const std::string& csv, App& app,
                                const std::vector<std::string>& paths) {
    if (paths.empty()) return;
    save_measurements_csv(csv, paths.front(), app);
}

}  // namespace ts::ui
