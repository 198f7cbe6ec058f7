#pragma once
// Reading the /ByteRange and /Contents of a signature or timestamp
// dictionary against the file.
#include <expected>
#include <optional>

#include "cos/document.hpp"
#include "sign/der.hpp"

namespace ts::sign {

enum class ByteRangeFault { NotFourNumbers, DoesNotMatchFile, DoesNotExcludeContents, NotHex };

struct SignedRange {
    std::uint64_t b = 0;
    std::uint64_t c = 0;
    std::uint64_t e = 0;
    ByteBuffer contents;  // the decoded /Contents between b and c
};

// Hexadecimal digits with PDF white space between them; an odd last digit
// is followed by 0. None for any other byte.
std::optional<ByteBuffer> decode_signature_contents(ByteView text);

// [0 b c d] with c >= b + 2, c + d within the file, "<" at b and ">" at c - 1,
// and hexadecimal between them; the range must end where a revision ends
// (its startxref and %%EOF), or it "does not match the file".
std::expected<SignedRange, ByteRangeFault> read_signed_range(const cos::Document& document,
                                                             const cos::Dictionary& dictionary,
                                                             ByteView file);

}  // namespace ts::sign
