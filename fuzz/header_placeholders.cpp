// Header and footer texts as typed: placeholders expand without crashing,
// and the expanded text stays within a small multiple of what was typed.
#include "edit/header_placeholders.hpp"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first 24 bytes pick the numbers; the rest is the text.
    std::uint64_t numbers[3] = {};
    const std::size_t head = std::min<std::size_t>(size, sizeof numbers);
    std::memcpy(numbers, data, head);
    const std::string text(reinterpret_cast<const char*>(data + head), size - head);
    const ts::edit::DecorationDate date{static_cast<std::int64_t>(numbers[2]),
                                        static_cast<std::uint32_t>(numbers[2] >> 8) % 14,
                                        static_cast<std::uint32_t>(numbers[2] >> 16) % 32};
    const std::string expanded = ts::edit::expand_placeholders(
        text, static_cast<std::uint32_t>(numbers[0]), numbers[1], numbers[0] ^ numbers[1], date);
    // Each "<<" ... ">>" (at least four bytes) grows by at most its own
    // fields plus a number of 20 digits and a month name.
    if (expanded.size() > 8 * text.size() + 64) std::abort();
    const std::vector<std::string> texts{text, "<<Bates Number#6#1##>>"};
    const auto start = ts::edit::bates_start_number(texts);
    if (!start) std::abort();
    return 0;
}
