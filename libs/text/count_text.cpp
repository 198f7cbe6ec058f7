/*
 * Counts the characters, the characters other than white space, and the words of a UTF-8 text. One
 * pass decodes the text for the first two counts; a second walks the segments between ICU's word
 * boundaries and counts those holding a letter or number. The iterator is shared by all calls on a
 * thread, so each call lets go of its text before returning. If ICU fails, the character counts
 * are still returned.
 */
#include "text/count_text.hpp"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <memory>

#include "base/white_space.hpp"

namespace ts::text {

namespace {

bool is_word_character(UChar32 c) {
    if (c < 0x80) {
        const auto u = static_cast<std::uint32_t>(c);
        // Unsigned wrap-around makes each range one comparison: 'A' | 0x20 is 'a', giving 0, while
        // '5' less 'a' wraps to a huge value and fails.
        return (u | 0x20u) - 'a' < 26u || u - '0' < 10u;
    }
    if (u_hasBinaryProperty(c, UCHAR_ALPHABETIC)) return true;
    const std::int8_t category = u_charType(c);
    return category == U_DECIMAL_DIGIT_NUMBER || category == U_LETTER_NUMBER ||
           category == U_OTHER_NUMBER;
}

// Making a word iterator loads rule data, so each thread keeps one.
icu::BreakIterator* word_iterator() {
    thread_local const std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(
            icu::BreakIterator::createWordInstance(icu::Locale::getRoot(), status));
        // A failure is kept too: the thread then holds null and does not try again.
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }();
    return iterator.get();
}

}  // namespace

TextCounts count_text(std::string_view utf8) {
    TextCounts counts;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
    const auto length = static_cast<std::int32_t>(utf8.size());
    // Characters first, in one pass; words then look only at the first
    // characters of each segment until one qualifies.
    for (std::int32_t i = 0; i < length;) {
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        ++counts.characters;
        // U8_NEXT gives a negative value for ill-formed bytes, which count as characters that are
        // not white space.
        if (c < 0 || !base::is_white_space(static_cast<char32_t>(c)))
            ++counts.characters_without_spaces;
    }
    icu::BreakIterator* iterator = word_iterator();
    if (iterator == nullptr || length == 0) return counts;
    UErrorCode status = U_ZERO_ERROR;
    UText text = UTEXT_INITIALIZER;
    utext_openUTF8(&text, utf8.data(), length, &status);
    if (U_FAILURE(status)) return counts;
    iterator->setText(&text, status);
    if (U_SUCCESS(status)) {
        std::int32_t start = iterator->first();
        for (std::int32_t end = iterator->next(); end != icu::BreakIterator::DONE;
             start = end, end = iterator->next()) {
            for (std::int32_t i = start; i < end;) {
                UChar32 c;
                U8_NEXT(bytes, i, end, c);
                if (c >= 0 && is_word_character(c)) {
                    ++counts.words;
                    // One hit settles the segment: "Hi, 42!" has two words, as the comma, space
                    // and exclamation mark have none.
                    break;
                }
            }
        }
    }
    // The iterator keeps no pointer into the text past this call.
    iterator->setText(icu::UnicodeString());
    utext_close(&text);
    return counts;
}

}  // namespace ts::text
