#pragma once
// The FormCalc lexer: source text to tokens, with line numbers for the
// parser's messages; and the one test of whether a text reads as a number.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ts::js {

inline constexpr std::size_t kMaxFormCalcString = 1048576;

enum class FormCalcTokenKind : std::uint8_t { Number, String, Name, Punct, EndOfLine, EndOfScript };

struct FormCalcToken {
    FormCalcTokenKind kind = FormCalcTokenKind::EndOfScript;
    double number = 0;  // Number
    std::string text;   // String, Name ("!" included), Punct symbol
    std::uint64_t line = 0;

    bool is_punct(std::string_view symbol) const {
        return kind == FormCalcTokenKind::Punct && text == symbol;
    }
    // A name equal to word, ASCII case-insensitively.
    bool is_word(std::string_view word) const;
};

// The tokens of source, ending with an end of line and an end of script; or
// the first lexical error ("line {}: ...").
std::expected<std::vector<FormCalcToken>, std::string> tokenize_formcalc(std::string_view source);

// The number a text begins with, when it begins with one (white space at both
// ends ignored): 12abc gives 12, -.5 gives -0.5; abc, a lone sign, e5 and
// 1e999 give none.
std::optional<double> numeric_text_value(std::string_view text);
bool is_numeric_text(std::string_view text);

// A character for a message: between single quotes, with \0, \' and \\ and
// \u{hex} for characters that do not print on their own.
std::string quote_character(char32_t c);

bool ascii_iequals(std::string_view a, std::string_view b);
std::string ascii_lower(std::string_view text);

}  // namespace ts::js
