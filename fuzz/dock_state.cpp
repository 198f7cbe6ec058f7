// The stored docking state and the docking requests: the first line is read
// as a stored state, every later line as a request applied to it. Nothing
// crashes, a refused request changes nothing, and every accepted state is
// written and read back equal.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ui/app/app.hpp"
#include "ui/docking/dock_json.hpp"
#include "ui/docking/dock_request.hpp"

namespace {

void check_round_trip(const ts::ui::DockState& state) {
    const auto text = ts::ui::dock_layout_to_json(state).dump();
    const auto parsed = ts::ui::parse_json_tree(text);
    if (!parsed) std::abort();
    const auto back = ts::ui::parse_dock_state(*parsed);
    if (!back || !(*back == state)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    const std::size_t line_end = rest.find('\n');
    const std::string_view first = rest.substr(0, line_end);
    rest = line_end == std::string_view::npos ? std::string_view{} : rest.substr(line_end + 1);

    ts::ui::App app = ts::ui::default_app();
    if (const auto tree = ts::ui::parse_json_tree(first)) {
        if (auto state = ts::ui::parse_dock_state(*tree);
            state && ts::ui::validate_dock_layout(*state)) {
            check_round_trip(*state);
            app.docking = std::move(*state);
        }
    }
    // Requests, one a line, at most a few hundred so a run stays short.
    for (int count = 0; !rest.empty() && count < 256; ++count) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        const auto request = ts::ui::parse_json_tree(line);
        if (!request) continue;
        const ts::ui::DockState before = app.docking;
        const bool tools = app.workspace.tools_panel_open;
        const std::uint8_t side = app.workspace.side_panel;
        const bool reset = line == "{\"reset\":true}";
        const auto result =
            ts::ui::apply_dock_request_json(app.workspace, app.docking, reset, *request);
        if (!result) {
            if (!(app.docking == before) || app.workspace.tools_panel_open != tools ||
                app.workspace.side_panel != side) {
                std::abort();
            }
            continue;
        }
        if (!ts::ui::validate_dock_layout(app.docking)) std::abort();
        check_round_trip(app.docking);
    }
    return 0;
}
