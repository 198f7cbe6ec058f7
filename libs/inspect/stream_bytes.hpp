#pragma once
// The data of a Stream view, read from MuPDF in chunks into our own buffer.
// "Stored" bytes are those after decryption and before filters.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "inspect/object_view.hpp"

namespace ts::inspect {

enum class StreamForm { Stored, Decoded };

// Fails with MuPDF's error text, or once the data passes `limit` bytes.
std::expected<std::vector<std::uint8_t>, std::string> read_stream_bytes(fz_context* ctx,
                                                                        ObjectView stream,
                                                                        StreamForm form,
                                                                        std::uint64_t limit);

struct CountedLength {
    // None when the data cannot be read or runs past the limit.
    std::optional<std::uint64_t> length;
    // The bytes read to find out, whatever the outcome.
    std::uint64_t read = 0;
};

// The length of the stored bytes, counted without keeping them, reading no
// more than one chunk past `limit`.
CountedLength stored_stream_length(fz_context* ctx, ObjectView stream, std::uint64_t limit);

}  // namespace ts::inspect
