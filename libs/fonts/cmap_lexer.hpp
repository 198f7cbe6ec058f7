#pragma once
// The small tokenizer that encoding CMaps and ToUnicode CMaps are read with.
// It is deliberately simpler than the object parser: CMap sections are flat
// lists of hex strings, arrays and words, and anything else is passed over.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ts::fonts {

struct CMapToken {
    enum class Kind {
        Bytes,       // a well-formed hex string, decoded
        BadHex,      // an empty, odd, unclosed or otherwise broken hex string
        ArrayStart,  // "["
        ArrayEnd,    // "]"
        Word         // any other run: operators, numbers, names, "<<", literal strings
    };

    Kind kind = Kind::Word;
    std::string bytes;      // Bytes: the decoded bytes
    std::string_view word;  // Word: borrowed from the data being read

    bool is_bytes() const { return kind == Kind::Bytes; }
    bool is_word(std::string_view w) const { return kind == Kind::Word && word == w; }
};

// Reads the token at `pos` (after white space and comments) and moves `pos`
// past it; nothing when the data ends first.
std::optional<CMapToken> next_cmap_token(std::string_view data, std::size_t& pos);

struct CMapPair {
    CMapToken first;
    CMapToken second;
};

struct CMapTriple {
    CMapToken first;
    CMapToken second;
    CMapToken third;
};

// The next two (three) tokens of a section; nothing at `end_word` or at the
// end of the data.
std::optional<CMapPair> next_cmap_pair(std::string_view data, std::size_t& pos,
                                       std::string_view end_word);
std::optional<CMapTriple> next_cmap_triple(std::string_view data, std::size_t& pos,
                                           std::string_view end_word);

// A Word of an optional "+" and decimal digits that fits 32 bits.
std::optional<std::uint32_t> parse_cmap_u32(const CMapToken& token);

// The bytes as a big-endian number; only the last four bytes count.
std::uint32_t cmap_code_value(std::string_view bytes);

}  // namespace ts::fonts
