#pragma once
// Tests of the short byte strings names and keys are, a word at a time: at
// a few bytes long, that costs a few instructions, where a byte loop or a
// call out to the C library costs several times more.
#include <cstdint>
#include <cstring>
#include <string_view>

namespace ts::inspect {

namespace short_bytes_detail {

// Nonzero exactly when a byte of the word is zero. Without a borrow from
// below, a byte minus one has its high bit set while the byte's own is
// clear only when the byte is zero; borrows start only at a zero byte, so a
// word without one never borrows, and the lowest zero byte of a word always
// sets its bit.
template <class Word>
constexpr bool word_has_zero(Word word) {
    constexpr Word ones = static_cast<Word>(~Word{0}) / 0xff;
    return ((word - ones) & ~word & (ones << 7)) != 0;
}

template <class Word>
Word load(const char* bytes) {
    Word word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

}  // namespace short_bytes_detail

// Whether the bytes hold a zero byte, as MuPDF's names end at one.
inline bool has_zero_byte(std::string_view bytes) {
    using namespace short_bytes_detail;
    const char* data = bytes.data();
    const std::size_t size = bytes.size();
    // Words that overlap at the end cover every byte with no byte loop.
    if (size >= 8) {
        for (std::size_t at = 0; at + 8 < size; at += 8) {
            if (word_has_zero(load<std::uint64_t>(data + at))) return true;
        }
        return word_has_zero(load<std::uint64_t>(data + size - 8));
    }
    if (size >= 4) {
        return word_has_zero(load<std::uint32_t>(data)) ||
               word_has_zero(load<std::uint32_t>(data + size - 4));
    }
    for (std::size_t at = 0; at < size; ++at) {
        if (data[at] == '\0') return true;
    }
    return false;
}

// Whether the bytes are the same, lengths first (most keys compared differ
// there).
inline bool same_bytes(std::string_view a, std::string_view b) {
    using namespace short_bytes_detail;
    const std::size_t size = a.size();
    if (b.size() != size) return false;
    const char* x = a.data();
    const char* y = b.data();
    // Words that overlap at the end cover every byte with no byte loop.
    if (size >= 8) {
        for (std::size_t at = 0; at + 8 < size; at += 8) {
            if (load<std::uint64_t>(x + at) != load<std::uint64_t>(y + at)) return false;
        }
        return load<std::uint64_t>(x + size - 8) == load<std::uint64_t>(y + size - 8);
    }
    if (size >= 4) {
        return load<std::uint32_t>(x) == load<std::uint32_t>(y) &&
               load<std::uint32_t>(x + size - 4) == load<std::uint32_t>(y + size - 4);
    }
    for (std::size_t at = 0; at < size; ++at) {
        if (x[at] != y[at]) return false;
    }
    return true;
}

}  // namespace ts::inspect
