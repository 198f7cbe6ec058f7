#pragma once
// WinAnsi text for the standard fonts: encoding, the test for characters that
// cannot be written, the message shown for them, and PDF literal strings.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ts::fonts {

std::optional<std::uint8_t> win_ansi_code(char32_t c);

// One byte per character of the UTF-8 text: TAB as a space, characters
// without a code as "?".
std::string encode_win_ansi(std::string_view text);

// The first character other than TAB, LF and CR that has no WinAnsi code.
std::optional<char32_t> first_unencodable_char(std::string_view text);

// The character as messages quote it: NUL, TAB, LF and CR, quotes and the
// backslash escaped with a backslash, combining and non-printing characters
// as \u{hex}.
std::string escape_char(char32_t c);

// The refusal shown for a character the standard fonts can't draw; `place`
// names where it was to be written.
std::string unencodable_char_message(char32_t c, std::string_view place);

// "(...)" with LF, CR, parentheses and backslashes escaped.
std::string literal_string(std::string_view bytes);

}  // namespace ts::fonts
