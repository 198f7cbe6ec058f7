#include "ui/settings/text_trim.hpp"

#include "base/utf8.hpp"

namespace ts::ui {

std::string_view first_characters(std::string_view text, std::size_t count) {
    std::size_t at = 0;
    for (std::size_t n = 0; n < count && at < text.size(); ++n) base::next_code_point(text, at);
    return text.substr(0, at);
}

}  // namespace ts::ui
