#pragma once
// Turning packet bytes into text and measuring how deeply a text nests its
// elements, before any XML parse is allowed to recurse into it.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ts::xfa {

enum class XfaTextEncoding { Utf8, Utf8Bom, Utf16Be, Utf16BeBom, Utf16Le, Utf16LeBom };

struct XfaText {
    std::string text;  // UTF-8
    XfaTextEncoding encoding = XfaTextEncoding::Utf8;
};

// UTF-16 after FE FF or FF FE (or a leading "<" written in UTF-16), UTF-8
// otherwise; nothing when the bytes are not valid in the encoding found.
std::optional<XfaText> decode_xfa_text(std::string_view bytes);

// As decode_xfa_text, but never fails: invalid sequences and unpaired
// surrogates become U+FFFD, a trailing odd byte of UTF-16 is dropped.
std::string decode_xfa_text_leniently(std::string_view bytes);

// The deepest element nesting in the text; comments, CDATA, processing
// instructions and declarations do not count. Allocates nothing.
std::size_t xml_nesting_depth(std::string_view text);

}  // namespace ts::xfa
