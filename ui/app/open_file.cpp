/*
 * Tries the conversion to PDF first and opens the bytes as a PDF only when that declines them.
 */
#include "ui/app/open_file.hpp"

#include <utility>

#include "ui/app/app.hpp"
#include "ui/app/convert_input.hpp"
#include "ui/app/opening.hpp"

namespace ts::ui {

std::optional<std::string> open_file_path(App& app, const std::string& name,
                                          const std::optional<std::string>& path,
                                          const std::optional<std::string>& password,
                                          cos::SharedBytes bytes, bool activate) {
    // Taken before the conversion, which may bring its new tab to the front; a background open
    // then puts this index back, even after a failed conversion.
    const std::optional<std::size_t> in_front = app.documents.active_tab;
    if (const auto converted = convert_when_not_pdf(app, name, bytes)) {
        if (!activate) app.documents.active_tab = in_front;
        if (!*converted) return converted->error();
        return std::nullopt;
    }
    return open_with_password(app, name, path, std::move(bytes), password, activate);
}

}  // namespace ts::ui
