#include "ui/app/open_file.hpp"

#include <utility>

#include "ui/app/app.hpp"
#include "ui/app/convert_input.hpp"
#include "ui/app/opening.hpp"
#include "ui/open_worker/opening.hpp"

namespace ts::ui {

std::optional<std::string> open_file_path(App& app, const std::string& name,
                                          const std::optional<std::string>& path,
                                          const std::optional<std::string>& password,
                                          cos::SharedBytes bytes, bool activate) {
    const std::optional<std::size_t> in_front = app.documents.active_tab;
    if (const auto converted =
            convert_when_not_pdf(app, name, bytes, converted_end(name, std::nullopt, {}))) {
        if (!activate) app.documents.active_tab = in_front;
        if (!*converted) return converted->error();
        return std::nullopt;
    }
    return open_with_password(app, name, path, std::move(bytes), password, activate);
}

void open_file_bytes(App& app, const std::string& name, cos::SharedBytes bytes,
                     const std::function<void(App&, const std::string& reason)>& failed) {
    if (!can_use_worker(app)) {
        if (auto error =
                open_file_path(app, name, std::nullopt, std::nullopt, std::move(bytes), true))
            failed(app, *error);
        return;
    }
    OpenRequest request;
    request.name = name;
    request.source = open_source::Bytes{std::move(bytes)};
    request.end.failed = failed;
    if (auto refusal = submit_open_job(app.opening, app.documents.engine, app.gui_context.get(),
                                       std::move(request)))
        failed(app, *refusal);
}

}  // namespace ts::ui
