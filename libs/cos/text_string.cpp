// PDF text strings: UTF-16BE with a byte-order mark, UTF-8 with or without
// one, or PDFDocEncoding.
#include "base/pdfdoc_encoding.hpp"
#include "base/utf8.hpp"
#include "cos/object.hpp"

namespace ts::cos {

namespace {

std::string decode_utf16be(std::string_view bytes) {
    std::string out;
    // Big-endian: the byte at i is the high half. Both bytes go through uint8_t because a signed
    // char of 0x80 or more would sign-extend and overwrite the high half.
    const auto unit = [&](std::size_t i) {
        return static_cast<char16_t>((static_cast<std::uint8_t>(bytes[i]) << 8) |
                                     static_cast<std::uint8_t>(bytes[i + 1]));
    };
    const std::size_t units = bytes.size() / 2;  // a final odd byte is ignored
    for (std::size_t u = 0; u < units; ++u) {
        const char16_t c = unit(u * 2);
        // A high surrogate is joined only with a low one right after it: D83D DE00 gives 0x10000 +
        // 0xF400 + 0x200 = U+1F600. If the next unit is not a low surrogate it is not consumed, so
        // the next round decodes it on its own.
        if (c >= 0xD800 && c <= 0xDBFF && u + 1 < units) {
            const char16_t low = unit((u + 1) * 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                base::append_utf8(out, 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00));
                ++u;
                continue;
            }
        }
        // append_utf8 turns an unpaired surrogate into U+FFFD.
        base::append_utf8(out, c);
    }
    return out;
}

bool has_high_byte(std::string_view bytes) {
    for (char c : bytes) {
        if (static_cast<std::uint8_t>(c) >= 0x80) return true;
    }
    return false;
}

// Loops because text may carry several marks in a row; the caller has removed at most one, and a
// further FE FF in UTF-16 input arrives here as EF BB BF.
void strip_leading_bom(std::string& text) {
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    std::size_t skip = 0;
    while (std::string_view(text).substr(skip).starts_with(kBom)) skip += kBom.size();
    text.erase(0, skip);
}

}  // namespace

std::string decode_text_string(std::string_view bytes) {
    std::string text;
    if (bytes.starts_with("\xFE\xFF")) {
        text = decode_utf16be(bytes.substr(2));
    } else if (bytes.starts_with("\xEF\xBB\xBF")) {
        // Without a mark, UTF-8 is chosen only when a high byte is present and the whole string is
        // valid, so C3 A9 reads as one character, not two. Pure ASCII falls through to the last
        // branch, since codes 0x18 to 0x1F mean something else in PDFDocEncoding.
        text = base::utf8_lossy(bytes.substr(3));
    } else if (has_high_byte(bytes) && base::is_valid_utf8(bytes)) {
        text = std::string(bytes);
    } else {
        text.reserve(bytes.size());
        // Runs of the ASCII codes PDFDocEncoding keeps as they are, the
        // common case, are copied whole.
        const auto plain = [](char c) {
            const auto b = static_cast<std::uint8_t>(c);
            return b < 0x80 && (b < 0x18 || b > 0x1F);
        };
        for (std::size_t pos = 0; pos < bytes.size();) {
            std::size_t run = pos;
            while (run < bytes.size() && plain(bytes[run])) ++run;
            text.append(bytes, pos, run - pos);
            // Stops before bytes[run] would read past the end. Otherwise that byte is mapped
            // singly, with U+FFFD for a code that has no character.
            if (run == bytes.size()) break;
            base::append_utf8(
                text, base::pdfdoc_char(static_cast<std::uint8_t>(bytes[run])).value_or(0xFFFD));
            pos = run + 1;
        }
    }
    strip_leading_bom(text);
    return text;
}

PdfString text_string_object(std::string_view text) {
    // Plain bytes read the same in ASCII and PDFDocEncoding, so they need no mark. One byte
    // outside the set turns the whole string into UTF-16BE; empty text stays plain.
    bool plain = true;
    for (char c : text) {
        const auto b = static_cast<std::uint8_t>(c);
        if (!((b >= 0x20 && b <= 0x7E) || b == '\t' || b == '\n' || b == '\r')) {
            plain = false;
            break;
        }
    }
    if (plain) return PdfString{std::string(text), false};

    std::string out = "\xFE\xFF";
    const auto put_unit = [&](char32_t u) {
        out.push_back(static_cast<char>(u >> 8));
        out.push_back(static_cast<char>(u & 0xFF));
    };
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t cp = base::next_code_point(text, pos);
        if (cp >= 0x10000) {
            // Reverses the joining in decode_utf16be: U+1F600 leaves v = 0xF600, whose top bits
            // 0x3D give D83D and low ten bits 0x200 give DE00.
            const char32_t v = cp - 0x10000;
            put_unit(0xD800 + (v >> 10));
            put_unit(0xDC00 + (v & 0x3FF));
        } else {
            put_unit(cp);
        }
    }
    return PdfString{std::move(out), false};
}

}  // namespace ts::cos
