#include "ui/standins/comments.hpp"

#include <cstdlib>

#include "base/utf8.hpp"

namespace ts::ui {

std::uint8_t detect_measurement_system() { return 2; }

std::string default_author_name() {
    for (const char* name : {"USER", "USERNAME", "LOGNAME"}) {
        const char* value = std::getenv(name);
        if (value && *value && base::is_valid_utf8(value)) return value;
    }
    return {};
}

std::vector<CommentStyleEntry> default_comment_styles() {
    std::vector<CommentStyleEntry> styles;
    for (std::size_t tool = 0; tool < kCommentToolIds.size(); ++tool) {
        styles.push_back({static_cast<std::uint8_t>(tool), {1.0, 0.82, 0.0}, 1.0, 1.0, {}});
    }
    return styles;
}

}  // namespace ts::ui
