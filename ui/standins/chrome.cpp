#include "ui/standins/chrome.hpp"

#include "ui/app/app.hpp"
#include "ui/app/documents.hpp"

namespace ts::ui {

std::optional<std::string> tab_title(const App& app, std::size_t tab_index) {
    const engine::Session* session = tab_session(app, tab_index);
    if (!session) return std::nullopt;
    return session->file_name;
}

void show_tab_strip(App&, float, const ThemePalette&, float) {}

void show_tool_rail(const RailFacts&) {}

}  // namespace ts::ui
