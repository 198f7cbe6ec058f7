/*
 * Collects document text in bounded pieces and prepares a question from them. add_text fills a
 * snapshot first, one call for each located text, and prepare_question then consumes that
 * snapshot: it scores the pieces by the terms of the question, picks the best within the sending
 * limits, puts them back in document order and numbers them. The same cleaned strings go into the
 * returned excerpts and the JSON payload, so the ids in both agree.
 */
#include "local_ai/excerpts.hpp"

#include <unicode/uchar.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "local_ai/unicode_text.hpp"

namespace ts::local_ai {

namespace {

// DEL (7F) is handled with the C1 range. The marks U+200E and U+200F lie outside the ranges and
// stay.
bool removed_by_cleaning(char32_t c) {
    if (c <= 0x1F) return c != U'\t' && c != U'\n';
    if (c >= 0x7F && c <= 0x9F) return true;
    if (c >= 0x202A && c <= 0x202E) return true;
    return c >= 0x2066 && c <= 0x2069;
}

bool is_alphanumeric_char(char32_t c) {
    if (u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC)) return true;
    const auto type = u_charType(static_cast<UChar32>(c));
    return type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

// Kana, CJK ideographs and Hangul syllables, whose runs are often written without spaces between
// words.
bool is_single_char_term(char32_t c) {
    return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x9FFF) ||
           (c >= 0xAC00 && c <= 0xD7AF);
}

// Both limits count insertions, so a repeated word uses up its share again although the set keeps
// it once.
constexpr std::size_t kMaxWordTerms = 128;
constexpr std::size_t kMaxCharTerms = 128;

// Expects lower-cased text. The first pass takes runs of letters and digits, the second single
// characters, so 保証内容 gives five terms: the run and its four ideographs.
std::set<std::string> question_terms(std::string_view lowered) {
    std::set<std::string> terms;
    std::size_t words = 0;
    std::string word;
    std::size_t word_chars = 0;
    auto end_word = [&] {
        // The length is in characters, not bytes, so a lone two-byte "é" is still too short.
        if (word_chars >= 2 && words < kMaxWordTerms) {
            terms.insert(word);
            ++words;
        }
        word.clear();
        word_chars = 0;
    };
    std::size_t chars = 0;
    for (std::size_t pos = 0; pos < lowered.size();) {
        const char32_t c = base::next_code_point(lowered, pos);
        if (is_alphanumeric_char(c)) {
            base::append_utf8(word, c);
            ++word_chars;
        } else {
            end_word();
        }
    }
    // The last word may reach the end of the text with no separator after it.
    end_word();
    for (std::size_t pos = 0; pos < lowered.size() && chars < kMaxCharTerms;) {
        const char32_t c = base::next_code_point(lowered, pos);
        if (!is_single_char_term(c)) continue;
        std::string term;
        base::append_utf8(term, c);
        terms.insert(std::move(term));
        ++chars;
    }
    return terms;
}

}  // namespace

std::string clean_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = base::next_code_point(text, pos);
        if (!removed_by_cleaning(c)) base::append_utf8(out, c);
    }
    return out;
}

std::string_view cut_to_boundary(std::string_view text, std::size_t max_bytes) {
    if (text.size() <= max_bytes) return text;
    // text[end] is the first byte left out. If it is a continuation byte the cut would split a
    // character, so end moves back to that character's lead byte; the result is empty when the
    // first character alone is too long.
    std::size_t end = max_bytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

bool add_text(ContentSnapshot& snapshot, std::string_view location, std::string_view text) {
    std::string_view rest = base::trim_white_space(text);
    const std::string cleaned_location = clean_text(cut_to_boundary(location, kMaxLocationBytes));
    while (!rest.empty()) {
        // Tested before each piece, so pieces added earlier in the call stay in the snapshot when
        // a limit stops it.
        if (snapshot.total >= kMaxSnapshotBytes || snapshot.units.size() >= kMaxSnapshotPieces) {
            snapshot.truncated = true;
            return false;
        }
        const std::size_t room = static_cast<std::size_t>(kMaxSnapshotBytes - snapshot.total);
        const std::string_view piece = cut_to_boundary(rest, std::min(kMaxPieceBytes, room));
        // The remaining room can be smaller than the next character. An empty piece would make no
        // progress through rest.
        if (piece.empty()) {
            snapshot.truncated = true;
            return false;
        }
        snapshot.units.push_back(Excerpt{"", cleaned_location, clean_text(piece)});
        // Counts the raw bytes, as remove_prefix does; the stored text may be shorter, or even
        // empty, after cleaning.
        snapshot.total += piece.size();
        rest.remove_prefix(piece.size());
    }
    return true;
}

std::expected<PreparedRequest, std::string> prepare_question(ContentSnapshot snapshot,
                                                             std::string_view question) {
    std::string cleaned = clean_text(base::trim_white_space(question));
    if (cleaned.empty() || cleaned.size() > kMaxQuestionBytes)
        return std::unexpected("Enter a question of 1–2000 UTF-8 bytes.");
    if (snapshot.units.empty())
        return std::unexpected(
            "No readable text in this scope. Select text, choose another scope, or OCR scanned "
            "pages first.");

    const std::set<std::string> terms = question_terms(full_lower_case(cleaned));
    std::vector<std::size_t> scores(snapshot.units.size(), 0);
    for (std::size_t i = 0; i < snapshot.units.size(); ++i) {
        const std::string lowered = full_lower_case(snapshot.units[i].text);
        // A term adds one point per unit however often it occurs, and it matches inside words:
        // "cover" is found in "covers".
        for (const auto& term : terms)
            if (lowered.find(term) != std::string::npos) ++scores[i];
    }
    std::vector<std::size_t> order(snapshot.units.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // The sort has to be stable so that units with equal scores stay in document order.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return scores[a] > scores[b]; });

    std::vector<std::size_t> chosen;
    std::size_t bytes = 0;
    for (const std::size_t index : order) {
        if (chosen.size() == kMaxExcerptsSent) break;
        bytes += snapshot.units[index].text.size();
        // Ends the choice instead of trying smaller units further down: after seven units of 1600
        // bytes (11200), an eighth would make 12800.
        if (bytes > kMaxExcerptBytesSent) break;
        chosen.push_back(index);
    }
    // Back to document order, so that the numbers given below follow the document and not the
    // scores.
    std::sort(chosen.begin(), chosen.end());

    PreparedRequest prepared;
    prepared.partial = snapshot.truncated || chosen.size() < snapshot.units.size();
    nlohmann::json excerpts = nlohmann::json::array();
    for (std::size_t n = 0; n < chosen.size(); ++n) {
        Excerpt excerpt = std::move(snapshot.units[chosen[n]]);
        excerpt.id = "S" + std::to_string(n + 1);
        // The JSON copies the strings, so it has to be filled before the excerpt is moved away.
        excerpts.push_back(
            {{"id", excerpt.id}, {"location", excerpt.location}, {"text", excerpt.text}});
        prepared.excerpts.push_back(std::move(excerpt));
    }
    nlohmann::json payload = {
        {"coverage",
         prepared.partial ? "partial excerpts only" : "all extracted text in the chosen scope"},
        {"excerpts", std::move(excerpts)},
        {"question", cleaned}};
    // dump throws when a string is not valid UTF-8.
    try {
        prepared.payload = payload.dump(2);
    } catch (const nlohmann::json::exception&) {
        return std::unexpected("Could not prepare the preview.");
    }
    prepared.question = std::move(cleaned);
    prepared.source_label = std::move(snapshot.label);
    return prepared;
}

}  // namespace ts::local_ai
