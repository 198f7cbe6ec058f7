// ToUnicode CMaps: reading never crashes and stays within its budget, and the
// index answers what a plain scan of the definitions answers.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fonts/cmap_lexer.hpp"
#include "fonts/tounicode.hpp"

namespace {

using namespace ts::fonts;

void check(bool condition) {
    if (!condition) std::abort();
}

// The later of the last range covering the code and its single-code entry.
std::optional<std::string> scanned_lookup(const ToUnicodeMap& map, std::uint32_t code) {
    const UnicodeRange* range = nullptr;
    for (const UnicodeRange& r : map.ranges) {
        if (r.first_code <= code && code <= r.last_code) range = &r;
    }
    const auto single = map.chars.find(code);
    const UnicodeChar* entry = single == map.chars.end() ? nullptr : &single->second;
    if (range && (!entry || range->sequence >= entry->sequence)) {
        return tounicode_range_text(*range, code);
    }
    if (entry) return entry->text;
    return std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    std::size_t pos = 0;
    while (auto token = next_cmap_token(text, pos)) {
        check(pos <= text.size());
        (void)parse_cmap_u32(*token);
    }

    ToUnicodeMap map;
    parse_tounicode(map, text);
    check(map.chars.size() + 2 * map.ranges.size() <= kToUnicodeBudget);
    check(map.small_index.size() <= 65536);

    // Around the edges of the first ranges and at the single codes.
    std::size_t probes = 0;
    for (const UnicodeRange& r : map.ranges) {
        if (++probes > 64) break;
        for (const std::uint32_t code :
             {r.first_code - 1, r.first_code, r.last_code, r.last_code + 1}) {
            check(tounicode_lookup(map, code) == scanned_lookup(map, code));
        }
    }
    for (const auto& [code, entry] : map.chars) {
        if (++probes > 128) break;
        check(tounicode_lookup(map, code) == scanned_lookup(map, code));
    }
    return 0;
}
