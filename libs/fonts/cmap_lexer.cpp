/*
 * Cuts CMap text into tokens and groups them into the pairs and triples that its sections list.
 * The readers share one position in the caller's data: next_cmap_token moves it past what it read,
 * and the pair and triple readers call it until they are full or meet the end word. Malformed hex
 * comes back as a token of its own kind, so reading can go on after it. Words are views into the
 * data, which must outlive them. Two helpers turn tokens or bytes into numbers.
 */
#include "fonts/cmap_lexer.hpp"
#include "base/hex.hpp"

#include <array>

namespace ts::fonts {

namespace {

// PDF white space, which includes NUL but not the vertical tab (11), so isspace would not do.
bool is_space(unsigned char c) {
    return c == 0 || c == 9 || c == 10 || c == 12 || c == 13 || c == 32;
}

// These bytes end a run without belonging to it: "12abc<00>" gives the word 12abc, then a hex
// string.
bool is_delimiter(unsigned char c) {
    switch (c) {
        case '%':
        case '(':
        case ')':
        case '/':
        case '<':
        case '>':
        case '[':
        case ']':
        case '{':
        case '}':
            return true;
        default:
            return false;
    }
}

using base::hex_value;

// A comment stops before its line end, which the next round skips as white space. The position may
// end up at the end of the data, so callers test it before reading.
void skip_space_and_comments(std::string_view data, std::size_t& pos) {
    while (pos < data.size()) {
        const auto c = static_cast<unsigned char>(data[pos]);
        if (is_space(c)) {
            ++pos;
        } else if (c == '%') {
            while (pos < data.size() && data[pos] != '\n' && data[pos] != '\r') ++pos;
        } else {
            return;
        }
    }
}

CMapToken word(std::string_view data, std::size_t begin, std::size_t end) {
    CMapToken token;
    token.kind = CMapToken::Kind::Word;
    token.word = data.substr(begin, end - begin);
    return token;
}

CMapToken of_kind(CMapToken::Kind kind) {
    CMapToken token;
    token.kind = kind;
    return token;
}

// After "(": runs to the balancing ")" or the end of the data.
std::size_t literal_string_end(std::string_view data, std::size_t pos) {
    // Starts at 1 for the "(" already passed; "(a(b)c)" takes it through 2, 1 and 0.
    int depth = 1;
    while (pos < data.size()) {
        const char c = data[pos++];
        if (c == '\\') {
            // The byte after a backslash never counts as a parenthesis. The test keeps the
            // position inside the data when the backslash is its last byte.
            if (pos < data.size()) ++pos;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')' && --depth == 0) {
            break;
        }
    }
    return pos;
}

// After "<": digits up to ">", white space skipped.
CMapToken hex_string(std::string_view data, std::size_t& pos) {
    CMapToken token;
    // A wrong byte is only noted and reading goes on to ">", so the rest of the string is not
    // mistaken for further tokens.
    bool bad = false;
    std::size_t digits = 0;
    int high = 0;
    while (pos < data.size()) {
        const auto c = static_cast<unsigned char>(data[pos++]);
        if (c == '>') {
            // An odd count is refused, not padded with a 0 as in ordinary PDF hex strings: "<0A1>"
            // is BadHex.
            if (bad || digits == 0 || digits % 2 != 0) return of_kind(CMapToken::Kind::BadHex);
            token.kind = CMapToken::Kind::Bytes;
            return token;
        }
        if (is_space(c)) continue;
        const int v = hex_value(c);
        if (v < 0) {
            bad = true;
            continue;
        }
        // Pairing goes by digits seen, not by position, so "< 0 a >" gives 0 * 16 + 10, the byte
        // 0A.
        if (digits % 2 == 0) {
            high = v;
        } else {
            token.bytes.push_back(static_cast<char>(high * 16 + v));
        }
        ++digits;
    }
    return of_kind(CMapToken::Kind::BadHex);
}

}  // namespace

// A returned token has moved the position by at least one byte, so a loop over this call comes to
// an end.
std::optional<CMapToken> next_cmap_token(std::string_view data, std::size_t& pos) {
    skip_space_and_comments(data, pos);
    if (pos >= data.size()) return std::nullopt;
    const std::size_t begin = pos;
    const char c = data[pos];
    // Needed to tell "<<" from the start of a hex string.
    const bool doubled = pos + 1 < data.size() && data[pos + 1] == c;
    switch (c) {
        case '(':
            pos = literal_string_end(data, pos + 1);
            return word(data, begin, pos);
        case '<':
            if (doubled) {
                pos += 2;
                return word(data, begin, pos);
            }
            ++pos;
            return hex_string(data, pos);
        case '>':
            pos += doubled ? 2 : 1;
            return word(data, begin, pos);
        case ')':
        case '{':
        case '}':
            ++pos;
            return word(data, begin, pos);
        case '[':
            ++pos;
            return of_kind(CMapToken::Kind::ArrayStart);
        case ']':
            ++pos;
            return of_kind(CMapToken::Kind::ArrayEnd);
        default:
            break;
    }
    // A name keeps its "/", so the run starts after the first byte.
    ++pos;
    while (pos < data.size()) {
        const auto b = static_cast<unsigned char>(data[pos]);
        // A second "/" ends the run, so "/N/M" is two names.
        if (is_space(b) || is_delimiter(b)) break;
        ++pos;
    }
    return word(data, begin, pos);
}

namespace {

// Fills `out` with the next tokens of a section; false at the end word or
// the end of the data.
template <std::size_t N>
bool next_cmap_tokens(std::string_view data, std::size_t& pos, std::string_view end_word,
                      std::array<CMapToken*, N> out) {
    for (CMapToken* slot : out) {
        auto token = next_cmap_token(data, pos);
        // The end word is consumed, so the next call starts after the section. Slots already
        // filled are left as they are; the callers drop the whole group.
        if (!token || token->is_word(end_word)) return false;
        *slot = std::move(*token);
    }
    return true;
}

}  // namespace

std::optional<CMapPair> next_cmap_pair(std::string_view data, std::size_t& pos,
                                       std::string_view end_word) {
    CMapPair pair;
    // The size is spelled out because it cannot be deduced from a braced list.
    if (!next_cmap_tokens<2>(data, pos, end_word, {&pair.first, &pair.second})) {
        return std::nullopt;
    }
    return pair;
}

std::optional<CMapTriple> next_cmap_triple(std::string_view data, std::size_t& pos,
                                           std::string_view end_word) {
    CMapTriple triple;
    if (!next_cmap_tokens<3>(data, pos, end_word, {&triple.first, &triple.second, &triple.third})) {
        return std::nullopt;
    }
    return triple;
}

std::optional<std::uint32_t> parse_cmap_u32(const CMapToken& token) {
    if (token.kind != CMapToken::Kind::Word) return std::nullopt;
    std::string_view digits = token.word;
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    // Catches a lone "+" as well as an empty word, which would otherwise read as 0.
    if (digits.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        // Testing after each digit keeps the value within 32 bits before the next multiplication,
        // so the 64-bit sum cannot overflow however long the word is.
        if (value > 0xFFFFFFFFu) return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

std::uint32_t cmap_code_value(std::string_view bytes) {
    std::uint32_t value = 0;
    // Earlier bytes are shifted out at the top: 01 02 03 04 05 gives 0x02030405. The cast stops
    // bytes from 0x80 up from being sign-extended over the rest.
    for (const char c : bytes) value = (value << 8) | static_cast<unsigned char>(c);
    return value;
}

}  // namespace ts::fonts
