/*
 * Opens bytes that were already read, at once or through the open worker. open_file_path tries a
 * conversion first and gives what is not converted to open_with_password. open_file_bytes prefers
 * the worker and otherwise calls open_file_path without path or password.
 */
#include "ui/files/open_file.hpp"

#include <utility>

#include "ui/canvas/documents.hpp"
#include "ui/files/convert_input.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/files/open_scope.hpp"
#include "ui/open_worker/opening.hpp"
#include "ui/requests/area_scope.hpp"

namespace ts::ui {

std::optional<std::string> open_file_path(const AreaScope& scope, const std::string& name,
                                          const std::optional<std::string>& path,
                                          const std::optional<std::string>& password,
                                          cos::SharedBytes bytes, bool activate) {
    // Remembered before the conversion, which may bring its new tab to the front; restored below
    // when the caller wants it behind.
    const std::optional<std::size_t> in_front = scope.documents.active_tab;
    // An empty optional means the bytes are not for conversion. A failed conversion returns its
    // error and is not retried as a PDF.
    if (const auto converted =
            convert_when_not_pdf(scope, name, bytes, converted_end(name, std::nullopt, {}))) {
        if (!activate) scope.documents.active_tab = in_front;
        if (!*converted) return converted->error();
        return std::nullopt;
    }
    return open_with_password(scope, name, path, std::move(bytes), password, activate);
}

void open_file_bytes(
    const AreaScope& scope, const std::string& name, cos::SharedBytes bytes,
    const std::function<void(const AreaScope&, const std::string& reason)>& failed) {
    if (!can_use_worker(scope)) {
        if (auto error =
                open_file_path(scope, name, std::nullopt, std::nullopt, std::move(bytes), true))
            failed(scope, *error);
        return;
    }
    OpenRequest request;
    request.name = name;
    request.source = open_source::Bytes{std::move(bytes)};
    // Copied because the worker answers after this call has returned. A refusal calls `failed`
    // during the call, so it must not be empty.
    request.end.failed = failed;
    if (auto refusal = submit_open_job(scope.open_scope().opening, scope.documents.engine,
                                       scope.shell.get(), std::move(request)))
        failed(scope, *refusal);
}

}  // namespace ts::ui
