/*
 * Trims by one forward walk over code points, remembering the byte range of the ones that aren't
 * white space.
 */
#include "engine/text_trim.hpp"

#include "base/utf8.hpp"
#include "engine/text_checks.hpp"

namespace ts::engine {

std::string_view trim_white_space(std::string_view text) {
    std::size_t begin = text.size();
    std::size_t end = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        const char32_t c = base::next_code_point(text, pos);
        if (is_white_space(c)) continue;
        // The size stands for "none found yet", as a real start is smaller.
        if (begin == text.size()) begin = start;
        end = pos;
    }
    if (begin >= end) return {};
    return text.substr(begin, end - begin);
}

}  // namespace ts::engine
