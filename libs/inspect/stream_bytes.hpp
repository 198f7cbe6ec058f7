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

// The length of the stored bytes, counted without keeping them; none when
// they cannot be read.
std::optional<std::uint64_t> stored_stream_length(fz_context* ctx, ObjectView stream);

}  // namespace ts::inspect
