#include "ui/bidi/bidi.hpp"

#include <unicode/ubidi.h>

#include <algorithm>

#include "base/mirrored_bracket.hpp"
#include "base/utf8.hpp"

namespace ts::ui {

namespace {

bool is_formatting_char(char32_t c) {
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x200E ||
           c == 0x200F || c == 0x061C;
}

bool is_joiner(char32_t c) { return c == 0x200C || c == 0x200D; }

char32_t code_point_at(const base::Utf16Text& text, std::int32_t unit) {
    const char16_t u = text.units[static_cast<std::size_t>(unit)];
    if (u >= 0xD800 && u <= 0xDBFF && static_cast<std::size_t>(unit) + 1 < text.units.size()) {
        const char16_t low = text.units[static_cast<std::size_t>(unit) + 1];
        return 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (low - 0xDC00);
    }
    return u;
}

// Unit index of a byte offset that starts a character, or -1.
std::int32_t unit_at_byte(const base::Utf16Text& text, std::size_t byte) {
    const auto it = std::lower_bound(text.byte_offsets.begin(), text.byte_offsets.end(), byte);
    if (it == text.byte_offsets.end() || *it != byte) return -1;
    return static_cast<std::int32_t>(it - text.byte_offsets.begin());
}

// Step 3: right-to-left letter runs (with joiners) go out in logical order,
// so the text layer can shape them; everything else keeps display order.
void append_with_rtl_runs_logical(std::string& out, const std::u32string& display) {
    std::size_t i = 0;
    while (i < display.size()) {
        if (!is_rtl_char(display[i]) && !is_joiner(display[i])) {
            base::append_utf8(out, display[i++]);
            continue;
        }
        std::size_t end = i;
        while (end < display.size() && (is_rtl_char(display[end]) || is_joiner(display[end]))) {
            ++end;
        }
        for (std::size_t k = end; k > i; --k) base::append_utf8(out, display[k - 1]);
        i = end;
    }
}

}  // namespace

bool is_rtl_char(char32_t c) {
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) ||
           (c >= 0xFE70 && c <= 0xFEFC) || (c >= 0x10800 && c <= 0x10FFF) ||
           (c >= 0x1E800 && c <= 0x1EFFF);
}

bool has_rtl_chars(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        // Every right-to-left code point needs at least two bytes.
        if (static_cast<unsigned char>(text[pos]) < 0x80) {
            ++pos;
            continue;
        }
        if (is_rtl_char(base::next_code_point(text, pos))) return true;
    }
    return false;
}

std::string_view visual_order(std::string_view text, std::string& storage) {
    if (!has_rtl_chars(text)) return text;
    storage.clear();
    bidi_visual(storage, text, 0);
    return storage;
}

BidiAnalysis::BidiAnalysis(std::string_view text, std::uint8_t level)
    : utf16_(base::to_utf16_with_offsets(text)) {
    const auto length = static_cast<std::int32_t>(utf16_.units.size());
    if (length == 0) return;
    UErrorCode status = U_ZERO_ERROR;
    bidi_ = ubidi_openSized(length, 0, &status);
    ubidi_setPara(bidi_, utf16_.units.data(), length, static_cast<UBiDiLevel>(level & 1), nullptr,
                  &status);
    const std::int32_t count = U_SUCCESS(status) ? ubidi_countParagraphs(bidi_) : 0;
    for (std::int32_t p = 0; p < count; ++p) {
        std::int32_t start = 0;
        std::int32_t limit = 0;
        ubidi_getParagraphByIndex(bidi_, p, &start, &limit, nullptr, &status);
        if (U_FAILURE(status)) break;
        paragraphs_.emplace_back(utf16_.byte_offsets[static_cast<std::size_t>(start)],
                                 utf16_.byte_offsets[static_cast<std::size_t>(limit)]);
    }
    if (U_FAILURE(status)) {
        // Only allocation fails here; the text then passes through unchanged
        // as one left-to-right paragraph.
        ubidi_close(bidi_);
        bidi_ = nullptr;
        paragraphs_.assign(1, {0, text.size()});
    }
}

BidiAnalysis::~BidiAnalysis() {
    if (bidi_ != nullptr) ubidi_close(bidi_);
}

void reorder_bidi_line(std::string& out, std::string_view text, const BidiAnalysis& analysis,
                       std::size_t paragraph, std::size_t line_begin, std::size_t line_end) {
    if (paragraph >= analysis.paragraphs_.size()) return;
    const auto [para_begin, para_end] = analysis.paragraphs_[paragraph];
    if (line_begin < para_begin || line_end > para_end || line_begin >= line_end) return;
    const base::Utf16Text& utf16 = analysis.utf16_;
    if (analysis.bidi_ == nullptr) {
        out.append(base::utf8_lossy(text.substr(line_begin, line_end - line_begin)));
        return;
    }
    const std::int32_t start = unit_at_byte(utf16, line_begin);
    const std::int32_t limit = unit_at_byte(utf16, line_end);
    if (start < 0 || limit < 0) return;

    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UBiDi, void (*)(UBiDi*)> line(ubidi_openSized(limit - start, 0, &status),
                                                  ubidi_close);
    ubidi_setLine(analysis.bidi_, start, limit, line.get(), &status);
    const std::int32_t runs = U_SUCCESS(status) ? ubidi_countRuns(line.get(), &status) : 0;
    if (U_FAILURE(status)) return;

    std::u32string display;
    display.reserve(static_cast<std::size_t>(limit - start));
    const auto take = [&](std::int32_t unit, bool odd) {
        const char32_t c = code_point_at(utf16, unit);
        if (!is_formatting_char(c)) display.push_back(odd ? base::mirrored_bracket(c) : c);
    };
    for (std::int32_t r = 0; r < runs; ++r) {
        std::int32_t run_start = 0;
        std::int32_t run_length = 0;
        const bool odd = ubidi_getVisualRun(line.get(), r, &run_start, &run_length) == UBIDI_RTL;
        const std::int32_t first = start + run_start;
        const std::int32_t last = first + run_length;
        if (odd) {
            for (std::int32_t u = last - 1; u >= first; --u) {
                // A low surrogate is read with its high one.
                if (u > first && (utf16.units[u] & 0xFC00) == 0xDC00) continue;
                take(u, true);
            }
        } else {
            for (std::int32_t u = first; u < last; ++u) {
                if ((utf16.units[u] & 0xFC00) == 0xDC00 && u > first) continue;
                take(u, false);
            }
        }
    }
    append_with_rtl_runs_logical(out, display);
}

void bidi_visual(std::string& out, std::string_view text, std::uint8_t level) {
    const BidiAnalysis analysis(text, level);
    for (std::size_t p = 0; p < analysis.paragraphs().size(); ++p) {
        const auto [begin, end] = analysis.paragraphs()[p];
        reorder_bidi_line(out, text, analysis, p, begin, end);
    }
}

std::vector<std::pair<std::size_t, std::size_t>> split_at_whitespace(std::string_view text,
                                                                     std::size_t begin,
                                                                     std::size_t end) {
    std::vector<std::pair<std::size_t, std::size_t>> words;
    const auto is_boundary = [&](std::size_t at) {
        return at == text.size() || (at < text.size() && (text[at] & 0xC0) != 0x80);
    };
    if (end < begin || end > text.size() || !is_boundary(begin) || !is_boundary(end)) {
        return words;
    }
    std::size_t word_start = end;  // none open
    for (std::size_t pos = begin; pos < end;) {
        const std::size_t at = pos;
        const char32_t c = base::next_code_point(text.substr(0, end), pos);
        if (is_white_space(c)) {
            if (word_start != end) words.emplace_back(word_start, at);
            word_start = end;
        } else if (word_start == end) {
            word_start = at;
        }
    }
    if (word_start != end) words.emplace_back(word_start, end);
    return words;
}

}  // namespace ts::ui
