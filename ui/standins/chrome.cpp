#include "ui/standins/chrome.hpp"

#include "ui/app/app.hpp"

namespace ts::ui {

std::optional<std::string> tab_title(const App& app, std::size_t tab_index) {
    if (tab_index >= app.tabs.size()) return std::nullopt;
    const Session* session = app.engine.find(app.tabs[tab_index].document_id);
    if (!session) return std::nullopt;
    return session->file_name;
}

void show_tab_strip(App&, float, const ThemePalette&, float) {}

void show_tool_rail(const RailFacts&) {}

}  // namespace ts::ui
