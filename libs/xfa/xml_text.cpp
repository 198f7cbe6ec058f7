/*
 * Turns the bytes of a packet into UTF-8 and measures how deeply the elements of a text are
 * nested. The first bytes choose the encoding, then a strict decoder either accepts the whole
 * input or gives nothing. The lenient entry point tries the strict one first and falls back to
 * replacing what is broken. The nesting scan works on decoded text in one pass with a counter and
 * no recursion, so deep input can't exhaust the stack here.
 */
#include "xfa/xml_text.hpp"

#include <cstdint>
#include <cstring>

#include "base/utf8.hpp"

namespace ts::xfa {

namespace {

// Writes one code point in one to four bytes, with the length chosen by its range. It checks
// neither surrogates nor values past 10FFFF, so callers must rule them out. U+0416 takes two
// bytes: 0xC0 | 0x10 gives D0 and 0x80 | 0x16 gives 96.
void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// `bytes` holds the code units; `whole` is the input length, mark included,
// whose parity decides.
std::optional<std::string> utf16(std::string_view bytes, std::size_t whole, bool big_endian) {
    if (whole % 2 != 0) return std::nullopt;
    auto unit = [&](std::size_t at) {
        const auto a = static_cast<std::uint8_t>(bytes[at]);
        const auto b = static_cast<std::uint8_t>(bytes[at + 1]);
        return static_cast<char16_t>(big_endian ? (a << 8) | b : (b << 8) | a);
    };
    std::string out;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const char16_t u = unit(i);
        // A low surrogate that belongs to a pair is consumed together with its high one below, so
        // one met here stands alone.
        if (u >= 0xDC00 && u <= 0xDFFF) return std::nullopt;
        if (u >= 0xD800 && u <= 0xDBFF) {
            // The second half of the pair lies at i + 2 and i + 3, and both bytes must exist
            // before they are read.
            if (i + 3 >= bytes.size()) return std::nullopt;
            const char16_t low = unit(i + 2);
            if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
            // Each half carries ten bits. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200, which is
            // U+1F600.
            append_utf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(low) - 0xDC00));
            // Steps over the low half; the loop itself steps over the high one.
            i += 2;
        } else {
            append_utf8(out, u);
        }
    }
    return out;
}

// The lead byte decides how many continuation bytes follow and the least value that needs that
// length. Each of them adds six bits, and the finished value is checked once at the end.
bool valid_utf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<std::uint8_t>(text[i]);
        std::size_t extra = 0;
        char32_t value = 0;
        char32_t least = 0;
        if (c < 0x80) {
            ++i;
            // Packets are mostly ASCII: eight bytes at a time while they are.
            std::uint64_t word = 0;
            // The word is copied with memcpy because the position may not be aligned for a 64-bit
            // read. The mask tests the top bit of each byte, so the byte order of the machine
            // doesn't matter. The last few bytes, fewer than eight, go through the outer loop one
            // by one.
            while (i + 8 <= text.size() &&
                   (std::memcpy(&word, text.data() + i, 8), (word & 0x8080808080808080ULL) == 0)) {
                i += 8;
            }
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1, value = c & 0x1F, least = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, value = c & 0x0F, least = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, value = c & 0x07, least = 0x10000;
        } else {
            return false;
        }
        // The last byte of the sequence lies at i + extra. Checking it here keeps the loop below
        // within the text when the sequence is cut at the end.
        if (i + extra >= text.size()) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<std::uint8_t>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            value = (value << 6) | (next & 0x3F);
        }
        // Refuses overlong forms, values past the Unicode range and surrogates. C0 AF decodes to
        // 0x2F, below the least value 0x80 for two bytes; ED A0 80 decodes to 0xD800.
        if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

bool starts(std::string_view bytes, std::string_view mark) { return bytes.starts_with(mark); }

// Unpaired surrogates become U+FFFD; a trailing odd byte is dropped.
std::string utf16_lossy(std::string_view bytes, bool big_endian) {
    auto unit = [&](std::size_t at) {
        const auto a = static_cast<std::uint8_t>(bytes[at]);
        const auto b = static_cast<std::uint8_t>(bytes[at + 1]);
        return static_cast<char16_t>(big_endian ? (a << 8) | b : (b << 8) | a);
    };
    std::string out;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const char16_t u = unit(i);
        // Without a low half after it, a high surrogate falls through to the replacement below and
        // the next unit is read on its own: D83D 003C gives U+FFFD and then "<".
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
            const char16_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                append_utf8(out,
                            0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(low) - 0xDC00));
                i += 2;
                continue;
            }
        }
        append_utf8(out, u >= 0xD800 && u <= 0xDFFF ? char32_t{0xFFFD} : char32_t{u});
    }
    return out;
}

}  // namespace

std::string decode_xfa_text_leniently(std::string_view bytes) {
    // Valid input gives the same text as the strict decoder; what follows handles just the input
    // it refused. The tests below repeat its choice of encoding, so a change to one must be made
    // in the other.
    if (std::optional<XfaText> strict = decode_xfa_text(bytes)) return std::move(strict->text);
    if (bytes.size() < 2) return base::utf8_lossy(bytes);
    if (starts(bytes, "\xFE\xFF")) return utf16_lossy(bytes.substr(2), true);
    if (starts(bytes, "\xFF\xFE")) return utf16_lossy(bytes.substr(2), false);
    // The length is given explicitly, since a view built from the bare literal would end at the
    // zero byte.
    if (starts(bytes, std::string_view("\x00<", 2))) return utf16_lossy(bytes, true);
    if (starts(bytes, std::string_view("<\x00", 2))) return utf16_lossy(bytes, false);
    if (starts(bytes, "\xEF\xBB\xBF")) return base::utf8_lossy(bytes.substr(3));
    return base::utf8_lossy(bytes);
}

std::optional<XfaText> decode_xfa_text(std::string_view bytes) {
    using E = XfaTextEncoding;
    // The mark is skipped but the full length is passed on for the parity check. Without a mark
    // nothing is skipped, because the "<" that gave the encoding away is part of the text.
    const auto as16 = [&](std::size_t skip, bool big, E encoding) -> std::optional<XfaText> {
        std::optional<std::string> text = utf16(bytes.substr(skip), bytes.size(), big);
        if (!text) return std::nullopt;
        return XfaText{std::move(*text), encoding};
    };
    if (starts(bytes, "\xFE\xFF")) return as16(2, true, E::Utf16BeBom);
    if (starts(bytes, "\xFF\xFE")) return as16(2, false, E::Utf16LeBom);
    if (starts(bytes, std::string_view("\x00<", 2))) return as16(0, true, E::Utf16Be);
    if (starts(bytes, std::string_view("<\x00", 2))) return as16(0, false, E::Utf16Le);
    // Without a sign of UTF-16 the bytes must be valid UTF-8 as a whole. Empty input lands here
    // and gives an empty text, not a failure.
    const bool bom = starts(bytes, "\xEF\xBB\xBF");
    const std::string_view body = bom ? bytes.substr(3) : bytes;
    if (!valid_utf8(body)) return std::nullopt;
    return XfaText{std::string(body), bom ? E::Utf8Bom : E::Utf8};
}

// The text need not be well formed. When it breaks off inside a tag or a comment, the depth
// reached so far is the answer.
std::size_t xml_nesting_depth(std::string_view text) {
    std::size_t depth = 0;
    std::size_t deepest = 0;
    std::size_t i = 0;
    // Past the end of `close` found from `from`, or npos.
    const auto after = [&](std::string_view close, std::size_t from) {
        const std::size_t at = text.find(close, from);
        return at == std::string_view::npos ? at : at + close.size();
    };
    while (i < text.size()) {
        i = text.find('<', i);
        if (i == std::string_view::npos) return deepest;
        const std::string_view rest = text.substr(i);
        // Comments and CDATA also begin with "<!", so they are tested before the general
        // declaration; otherwise they would end at their first ">" and the tags inside would be
        // counted.
        if (rest.starts_with("<!--")) {
            // The search starts behind the opening mark, so its own dashes can't serve as part of
            // the closing one.
            i = after("-->", i + 4);
        } else if (rest.starts_with("<![CDATA[")) {
            i = after("]]>", i + 9);
        } else if (rest.starts_with("<?")) {
            i = after("?>", i + 2);
        } else if (rest.starts_with("<!")) {
            i = after(">", i + 2);
        } else if (rest.starts_with("</")) {
            i = after(">", i + 2);
            // An end tag without a start tag must not take the unsigned counter below zero, where
            // it would wrap to a huge value.
            if (i != std::string_view::npos && depth > 0) --depth;
        } else {
            // The level is recorded as soon as the tag begins, so an empty element counts and so
            // does a tag cut short: "<a><b><c" gives 3.
            deepest = std::max(deepest, depth + 1);
            // The tag ends at the first ">" outside quoted values.
            std::size_t j = i + 1;
            for (; j < text.size(); ++j) {
                const char c = text[j];
                if (c == '>') break;
                if (c == '"' || c == '\'') {
                    // Jumps to the matching quote, so a ">" or the other kind of quote inside the
                    // value is passed over.
                    j = text.find(c, j + 1);
                    if (j == std::string_view::npos) return deepest;
                }
            }
            if (j == text.size()) return deepest;
            // An empty-element tag: "/" is the last character before ">"
            // that is not blank (one inside a quoted value does not count).
            std::size_t last = j - 1;
            while (last > i && (text[last] == ' ' || text[last] == '\t' || text[last] == '\n' ||
                                text[last] == '\f' || text[last] == '\r')) {
                --last;
            }
            // An empty element leaves the counter alone, as no end tag will follow to lower it. In
            // <a x="ns/"> the last character is the quote, so that tag does open a level; in "<b/
            // >" the blank is skipped and the slash is found.
            if (text[last] != '/') ++depth;
            i = j + 1;
        }
        if (i == std::string_view::npos) return deepest;
    }
    return deepest;
}

}  // namespace ts::xfa
