#include "js/formcalc_lexer.hpp"

#include <fmt/format.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <array>
#include <cmath>

#include "js/decimal_read.hpp"
#include "js/text_cut.hpp"

namespace ts::js {

bool ascii_iequals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

std::string ascii_lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

bool FormCalcToken::is_word(std::string_view word) const {
    return kind == FormCalcTokenKind::Name && ascii_iequals(text, word);
}

std::string quote_character(char32_t c) {
    std::string out = "'";
    const auto type = u_charType(static_cast<UChar32>(c));
    const bool unprintable = type == U_CONTROL_CHAR || type == U_FORMAT_CHAR ||
                             type == U_SURROGATE || type == U_PRIVATE_USE_CHAR ||
                             type == U_UNASSIGNED || type == U_LINE_SEPARATOR ||
                             type == U_PARAGRAPH_SEPARATOR || type == U_NON_SPACING_MARK ||
                             type == U_ENCLOSING_MARK || (type == U_SPACE_SEPARATOR && c != U' ');
    if (c == 0) {
        out += "\\0";
    } else if (c == U'\'' || c == U'\\') {
        out += '\\';
        out += static_cast<char>(c);
    } else if (unprintable) {
        out += fmt::format("\\u{{{:x}}}", static_cast<std::uint32_t>(c));
    } else {
        std::uint8_t buffer[4];
        std::int32_t length = 0;
        U8_APPEND_UNSAFE(buffer, length, static_cast<UChar32>(c));
        out.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(length));
    }
    return out + "'";
}

namespace {

bool is_ascii_letter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char32_t c) { return c >= '0' && c <= '9'; }

bool is_alphabetic(char32_t c) {
    return c >= 0xAA && u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC);
}

bool is_numeric(char32_t c) {
    if (c < 0xB2) return false;
    const auto type = u_charType(static_cast<UChar32>(c));
    return type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

bool starts_name(char32_t c) {
    return is_ascii_letter(c) || c == '$' || c == '_' || is_alphabetic(c);
}
bool continues_name(char32_t c) {
    return is_ascii_letter(c) || is_digit(c) || c == '$' || c == '_' || is_alphabetic(c) ||
           is_numeric(c);
}

constexpr std::array<std::string_view, 5> kTwoCharSymbols = {"<=", ">=", "==", "<>", ".."};
constexpr std::string_view kOneCharSymbols = "&()*+,-./<=>[]|";

class Lexer {
  public:
    explicit Lexer(std::string_view source) : src_(source) {}

    std::expected<std::vector<FormCalcToken>, std::string> run() {
        while (pos_ < src_.size()) {
            if (auto failed = next(); !failed.empty()) return std::unexpected(failed);
        }
        add(FormCalcTokenKind::EndOfLine);
        add(FormCalcTokenKind::EndOfScript);
        return std::move(tokens_);
    }

  private:
    // The character at byte offset at, and its length; invalid bytes read
    // as U+FFFD one at a time.
    std::pair<char32_t, std::size_t> peek(std::size_t at) const {
        if (at >= src_.size()) return {0, 0};
        const auto* s = reinterpret_cast<const std::uint8_t*>(src_.data());
        std::int32_t i = static_cast<std::int32_t>(at);
        UChar32 c;
        U8_NEXT(s, i, static_cast<std::int32_t>(src_.size()), c);
        return {c < 0 ? U'\uFFFD' : static_cast<char32_t>(c), static_cast<std::size_t>(i) - at};
    }
    char byte(std::size_t at) const { return at < src_.size() ? src_[at] : '\0'; }

    void add(FormCalcTokenKind kind, std::string text = {}, double number = 0) {
        tokens_.push_back({kind, number, std::move(text), line_});
    }

    std::string fail(std::string_view what) const {
        return fmt::format("line {}: {}", line_, what);
    }

    // One token, white space or comment; an error text or "".
    std::string next() {
        const auto [c, length] = peek(pos_);
        if (c == '\t' || c == '\r' || c == ' ') {
            ++pos_;
        } else if (c == ';' || (c == '/' && byte(pos_ + 1) == '/')) {
            while (pos_ < src_.size() && src_[pos_] != '\n') ++pos_;
        } else if (c == '\n') {
            ++pos_;
            ++line_;
            if (brackets_ == 0) add(FormCalcTokenKind::EndOfLine);
        } else if (c == '"') {
            return string_literal();
        } else if (is_digit(c) ||
                   (c == '.' && is_digit(static_cast<unsigned char>(byte(pos_ + 1))))) {
            return number();
        } else if (c == '!') {
            ++pos_;
            add(FormCalcTokenKind::Name, "!");
        } else if (starts_name(c)) {
            const std::size_t start = pos_;
            pos_ += length;
            while (pos_ < src_.size()) {
                const auto [d, n] = peek(pos_);
                if (!continues_name(d)) break;
                pos_ += n;
            }
            add(FormCalcTokenKind::Name, std::string(src_.substr(start, pos_ - start)));
        } else {
            return symbol(c);
        }
        return {};
    }

    std::string string_literal() {
        ++pos_;
        std::string text;
        while (true) {
            if (pos_ >= src_.size()) return fail("unterminated string");
            const char c = src_[pos_];
            if (c == '"') {
                if (byte(pos_ + 1) != '"') break;
                ++pos_;
            } else if (c == '\n') {
                ++line_;
            }
            text += c;
            ++pos_;
            if (text.size() > kMaxFormCalcString) return fail("a string is too long");
        }
        ++pos_;
        add(FormCalcTokenKind::String, std::move(text));
        return {};
    }

    std::string number() {
        const std::size_t start = pos_;
        while (pos_ < src_.size()) {
            const char c = src_[pos_];
            if (is_digit(static_cast<unsigned char>(c))) {
                ++pos_;
            } else if (c == '.' && byte(pos_ + 1) != '.') {
                ++pos_;
            } else {
                break;
            }
        }
        if (byte(pos_) == 'e' || byte(pos_) == 'E') {
            std::size_t at = pos_ + 1;
            if (byte(at) == '+' || byte(at) == '-') ++at;
            if (is_digit(static_cast<unsigned char>(byte(at)))) {
                pos_ = at;
                while (is_digit(static_cast<unsigned char>(byte(pos_)))) ++pos_;
            }
        }
        const std::string_view taken = src_.substr(start, pos_ - start);
        const auto value = read_decimal(taken);
        if (!value) return fail(fmt::format("bad number {}", taken));
        add(FormCalcTokenKind::Number, {}, *value);
        return {};
    }

    std::string symbol(char32_t c) {
        const std::string_view two = src_.substr(pos_, 2);
        for (std::string_view s : kTwoCharSymbols) {
            if (two == s) {
                pos_ += 2;
                add(FormCalcTokenKind::Punct, std::string(s));
                return {};
            }
        }
        if (c < 0x80 && kOneCharSymbols.find(static_cast<char>(c)) != std::string_view::npos) {
            ++pos_;
            if (c == '(' || c == '[') ++brackets_;
            if ((c == ')' || c == ']') && brackets_ > 0) --brackets_;
            add(FormCalcTokenKind::Punct, std::string(1, static_cast<char>(c)));
            return {};
        }
        return fail("unexpected character " + quote_character(c));
    }

    std::string_view src_;
    std::size_t pos_ = 0;
    std::uint64_t line_ = 1;
    std::uint64_t brackets_ = 0;
    std::vector<FormCalcToken> tokens_;
};

}  // namespace

std::expected<std::vector<FormCalcToken>, std::string> tokenize_formcalc(std::string_view source) {
    return Lexer(source).run();
}

std::optional<double> numeric_text_value(std::string_view text) {
    text = trim_unicode(text);
    if (text.empty()) return std::nullopt;
    std::size_t i = 0;
    if (text[0] == '+' || text[0] == '-') ++i;
    if (i == text.size()) return std::nullopt;
    bool digit = false, point = false, exponent = false;
    std::size_t digits_end = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digit = true;
            digits_end = i + 1;
        } else if (c == '.' && !point && !exponent) {
            point = true;
        } else if (c == 'e' || c == 'E') {
            if (!digit) return std::nullopt;
            if (exponent) break;
            exponent = true;
            if (i + 1 < text.size() && (text[i + 1] == '+' || text[i + 1] == '-')) ++i;
        } else {
            if (digit) break;
            return std::nullopt;
        }
    }
    if (!digit) return std::nullopt;
    const auto value = read_decimal(text.substr(0, digits_end));
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}

bool is_numeric_text(std::string_view text) { return numeric_text_value(text).has_value(); }

}  // namespace ts::js
