/*
 * Describes the save dialog for an export and writes the finished bytes to the chosen path. The
 * format number selects one extension, which serves as filter name, filter pattern and file name
 * ending. Each write ends in one notice: failed, written with parts left out, or written.
 */
#include "ui/files/office_export.hpp"

#include <array>

#include "base/utf8.hpp"
#include "ui/files/chosen_files.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/local_file/save_bytes.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

// Indexed by the format number, so the order is part of the contract and a new format belongs at
// the end.
constexpr std::array<std::string_view, 4> kExtensions = {"docx", "pptx", "html", "rtf"};

}  // namespace

std::string_view office_extension(std::uint8_t format) {
    // A number past the table, such as 4, gives an empty view instead of reading outside the
    // array.
    return format < kExtensions.size() ? kExtensions[format] : std::string_view();
}

FileDialogRequest office_export_dialog(std::string_view base, std::uint8_t format) {
    const std::string extension(office_extension(format));
    FileDialogOptions options;
    options.title = std::string(tr("Export"));
    options.filters = {{extension, {extension}}};
    // Base "report" with format 1 suggests "report.pptx".
    options.suggested_name = std::string(base) + "." + extension;
    return {FileDialogKind::SaveFile, std::move(options)};
}

void write_exported_file(NoticeState& notice, std::span<const std::uint8_t> bytes,
                         const std::string& path, std::span<const std::string> left_out) {
    const std::string shown = base::utf8_lossy(path);
    if (auto written = save_bytes_atomically(path, bytes); !written) {
        set_status_message(notice, kCouldNotWrite, {{"name", shown}, {"e", written.error().text}});
        return;
    }
    if (!left_out.empty()) {
        std::string what;
        // The separator goes before each part except the first: "notes" and "links" become "notes;
        // links".
        for (const std::string& part : left_out) what += (what.empty() ? "" : "; ") + part;
        set_status_message(notice, "Exported to {path} without {what}",
                           {{"path", shown}, {"what", what}});
        return;
    }
    set_status_message(notice, "Exported to {path}", {{"path", shown}});
}

}  // namespace ts::ui
