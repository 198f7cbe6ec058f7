// PDF text strings: UTF-16BE with a byte-order mark, UTF-8 with or without
// one, or PDFDocEncoding.
#include <array>

#include "base/utf8.hpp"
#include "cos/object.hpp"

namespace ts::cos {

namespace {

// PDFDocEncoding differs from Latin-1 only in 0x18-0x1F and 0x80-0xA0.
constexpr std::array<char32_t, 8> kPdfDoc18 = {0x02D8, 0x02C7, 0x02C6, 0x02D9,
                                               0x02DD, 0x02DB, 0x02DA, 0x02DC};
constexpr std::array<char32_t, 33> kPdfDoc80 = {
    0x2022, 0x2020, 0x2021, 0x2026, 0x2014, 0x2013, 0x0192, 0x2044, 0x2039, 0x203A, 0x2212,
    0x2030, 0x201E, 0x201C, 0x201D, 0x2018, 0x2019, 0x201A, 0x2122, 0xFB01, 0xFB02, 0x0141,
    0x0152, 0x0160, 0x0178, 0x017D, 0x0131, 0x0142, 0x0153, 0x0161, 0x017E, 0xFFFD, 0x20AC};

char32_t pdf_doc_char(std::uint8_t byte) {
    if (byte >= 0x18 && byte <= 0x1F) return kPdfDoc18[byte - 0x18];
    if (byte >= 0x80 && byte <= 0xA0) return kPdfDoc80[byte - 0x80];
    return byte;
}

std::string decode_utf16be(std::string_view bytes) {
    std::string out;
    const auto unit = [&](std::size_t i) {
        return static_cast<char16_t>((static_cast<std::uint8_t>(bytes[i]) << 8) |
                                     static_cast<std::uint8_t>(bytes[i + 1]));
    };
    const std::size_t units = bytes.size() / 2;  // a final odd byte is ignored
    for (std::size_t u = 0; u < units; ++u) {
        const char16_t c = unit(u * 2);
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
        text = base::utf8_lossy(bytes.substr(3));
    } else if (has_high_byte(bytes) && base::is_valid_utf8(bytes)) {
        text = std::string(bytes);
    } else {
        text.reserve(bytes.size());
        for (char c : bytes) base::append_utf8(text, pdf_doc_char(static_cast<std::uint8_t>(c)));
    }
    strip_leading_bom(text);
    return text;
}

PdfString text_string_object(std::string_view text) {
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
