#pragma once
// UTF-8 text as UTF-16 code units with the byte offset of each unit, for
// libraries (ICU) that work in UTF-16 while our text stays UTF-8.
#include <cstddef>
#include <string_view>
#include <vector>

namespace ts::base {

struct Utf16Text {
    std::vector<char16_t> units;
    // byte_offsets[i] is the offset in the UTF-8 text of the code point that
    // unit i belongs to; one final entry holds the text's length.
    std::vector<std::size_t> byte_offsets;
};

// Invalid UTF-8 counts as U+FFFD.
Utf16Text to_utf16_with_offsets(std::string_view text);

}  // namespace ts::base
