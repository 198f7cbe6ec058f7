/*
 * Decodes the UTF-8 into ICU's UTF-16 string, lower-cases it there with the root locale, so no
 * language's special rules apply, and encodes it back.
 */
#include "local_ai/unicode_text.hpp"

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace ts::local_ai {

std::string full_lower_case(std::string_view text) {
    icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
    unicode.toLower(icu::Locale::getRoot());
    std::string out;
    unicode.toUTF8String(out);
    return out;
}

}  // namespace ts::local_ai
