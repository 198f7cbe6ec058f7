/*
 * Opens a file or a block of bytes on the calling thread. Both routes meet in open_bytes, which
 * lets conversion try first and otherwise opens a PDF; an empty result means success and a text is
 * the error.
 */
#include "ui/standins/editing.hpp"

#include "base/log.hpp"
#include "ui/app/app.hpp"
#include "ui/app/convert_input.hpp"
#include "ui/app/documents.hpp"
#include "ui/app/local_file.hpp"
#include "ui/app/opening.hpp"

namespace ts::ui {

bool run_pending_tab_action(App&) { return true; }

void organize_page_options(DocumentTab&, std::uint64_t, const engine::DocumentSummary&, bool,
                           OrganizeAction&, const ThemePalette&) {}

namespace {

// Images and text files are converted; everything else opens as a PDF.
std::optional<std::string> open_bytes(App& app, const std::string& name,
                                      std::optional<std::string> path, cos::SharedBytes bytes,
                                      bool take_focus) {
    // The outer value tells whether conversion took the bytes, the inner one whether it worked; a
    // failed conversion returns its error and is not retried as a PDF.
    if (const auto converted = convert_when_not_pdf(app, name, bytes)) {
        if (!*converted) return converted->error();
        return std::nullopt;
    }
    return open_with_password(app, name, std::move(path), std::move(bytes), std::nullopt,
                              take_focus);
}

}  // namespace

std::optional<std::string> open_file_path(App& app, const std::string& name,
                                          const OpenSource& source, bool take_focus) {
    if (const auto* file = std::get_if<open_source::LocalFile>(&source)) {
        auto read = read_local_file(file->path);
        if (!read) return read.error();
        return open_bytes(app, name, file->path,
                          std::make_shared<const cos::Bytes>(std::move(*read)), take_focus);
    }
    // Bytes come without a path, so none is passed on; a local file passes its own.
    if (const auto* bytes = std::get_if<open_source::Bytes>(&source))
        return open_bytes(app, name, std::nullopt, bytes->bytes, take_focus);
    return std::string("linked PDFs open through the document-open worker");
}

}  // namespace ts::ui
