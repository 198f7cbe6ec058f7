/*
 * Turns comment data into the text shown for it: type names, authors in display order, colour keys
 * and initials. The name lookups try a table first and fall back to the PDF's own subtype. The
 * text functions work on UTF-8 and lean on the bidi helpers to find paragraphs and words.
 */
#include "ui/comments/comment_names.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/utf8.hpp"
#include "ui/bidi/bidi.hpp"
#include "ui/bidi/paragraphs.hpp"
#include "ui/i18n/composed_labels.hpp"

namespace ts::ui {

namespace {

constexpr std::pair<std::string_view, std::string_view> kTypeLabels[] = {
    {"Ink", "Drawing"},
    {"Text", "Note"},
    {"Caret", "Insert text"},
    {"Square", "Rectangle"},
    {"Circle", "Oval"},
    {"FreeText", "Text box"},
    {"PolyLine", "Polyline"},
    {"StrikeOut", "Strikethrough"},
    {"FileAttachment", "Attachment"},
};

constexpr std::pair<std::string_view, std::string_view> kIntentNames[] = {
    {"FreeTextCallout", "Callout"},
    {"FreeTextTypeWriter", "Typewriter"},
    {"PolygonCloud", "Cloud"},
};

// One display line of the paragraph [begin, end) of the analysed text.
void append_display_line(std::string& out, std::string_view text, const BidiAnalysis& analysis,
                         std::size_t paragraph, std::size_t begin, std::size_t end) {
    // Only the outer white space goes: the line runs from the start of the first word to the end
    // of the last, with the gaps between them kept.
    const auto words = split_at_whitespace(text, begin, end);
    if (words.empty()) return;
    reorder_bidi_line(out, text, analysis, paragraph, words.front().first, words.back().second);
}

}  // namespace

std::string_view comment_type_label(std::string_view subtype) {
    for (const auto& [name, label] : kTypeLabels) {
        if (name == subtype) return label;
    }
    // This fallback views the caller's own characters, so the result must not outlive them;
    // comment_kind_name passes on the same limit for its record.
    return subtype;
}

std::string_view comment_kind_name(const annot::CommentRecord& record) {
    if (record.intent) {
        for (const auto& [intent, name] : kIntentNames) {
            if (intent == *record.intent) return name;
        }
    }
    return comment_type_label(record.subtype);
}

std::string bidi_display_text(std::string_view text) {
    if (!has_rtl_chars(text)) return std::string(text);
    std::string out;
    bool first = true;
    for (const auto& [begin, end] : bidi_paragraphs(text)) {
        const std::string_view whole = text.substr(begin, end - begin);
        // A "\r\n" can arrive as two paragraphs. The lone "\n" after a "\r" is dropped so that the
        // pair gives one line break and not an extra empty line.
        if (whole == "\n" && begin > 0 && text[begin - 1] == '\r') continue;
        const std::string_view paragraph = whole.substr(0, paragraph_content_end(whole));
        // The break goes in before the line is built, so a paragraph of only spaces still leaves
        // an empty line.
        if (!first) out += '\n';
        first = false;
        // The analysis covers this paragraph alone, which is why the call below uses paragraph 0
        // and offsets from its start. The first strong character sets the base direction.
        const BidiAnalysis analysis(paragraph, first_strong_level(paragraph));
        append_display_line(out, paragraph, analysis, 0, 0, paragraph.size());
    }
    return out;
}

std::string colour_key(const std::optional<std::array<float, 3>>& colour) {
    if (!colour) return {};
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string key;
    for (const float channel : *colour) {
        // Clamping would let a NaN through, and converting a NaN or an out-of-range float to
        // unsigned is undefined, so both are dealt with before the cast. 0.5 gives 127.5, cut to
        // 127, which is "7F".
        const float scaled =
            std::isnan(channel) ? 0.0f : std::clamp(channel * 255.0f, 0.0f, 255.0f);
        const auto byte = static_cast<unsigned>(scaled);
        key += kHex[byte >> 4];
        key += kHex[byte & 0xF];
    }
    return key;
}

std::string author_initials(const std::optional<std::string>& author) {
    const std::string_view source = author ? std::string_view(*author) : "?";
    std::string firsts;
    int taken = 0;
    for (const auto& [begin, end] : split_at_whitespace(source, 0, source.size())) {
        std::size_t after = begin;
        // Moves past one whole code point, so a character of several bytes is not cut in half.
        base::next_code_point(source, after);
        firsts.append(source.substr(begin, after - begin));
        if (++taken == 2) break;
    }
    // Upper-casing can lengthen the text: a sharp s becomes "SS", so two words may give three
    // letters.
    return firsts.empty() ? "?" : root_upper(firsts);
}

}  // namespace ts::ui
