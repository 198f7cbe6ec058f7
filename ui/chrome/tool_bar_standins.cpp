#include "ui/chrome/tool_bar_standins.hpp"

namespace ts::ui {

std::optional<CommentStyleChange> comment_tool_properties(std::uint8_t,
                                                                    std::vector<CommentStyleEntry>&) {
    return std::nullopt;
}

std::optional<std::string_view> fill_sign_rail_ui(App&, const ThemePalette&) { return std::nullopt; }

void stamps_palette(App&) {}

std::vector<CommentRecord> comment_records(const engine::Session&) { return {}; }

std::optional<CommentRef> selected_comment(const DocumentTab&) { return std::nullopt; }

}  // namespace ts::ui
