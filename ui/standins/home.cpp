#include "ui/standins/home.hpp"

#include "ui/app/app.hpp"
#include "ui/app/text_util.hpp"

namespace ts::ui {

std::optional<std::string> check_folder_path(std::string_view text) {
    // Trimmed until stable, so a checked path passes the check unchanged.
    std::string_view path = trim(text);
    while (path.size() > 1 && path.back() == '/') path = trim(path.substr(0, path.size() - 1));
    if (path.empty() || path.size() > 4096) return std::nullopt;
    if (path.find('\0') != std::string_view::npos) return std::nullopt;
    if (path.front() != '/') return std::nullopt;
    return std::string(path);
}

void reload_pinned_folder_listings(App& app) { app.pinned_folder_listings_stale = true; }

}  // namespace ts::ui
