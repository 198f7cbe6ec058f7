#pragma once
// How many bytes a stream takes once written, measured without copying its
// data.
#include <cstdint>
#include <optional>

#include "cos/object.hpp"

namespace ts::optimize {

// The stream's dictionary written with /Length set to the data length, plus
// the data length; none when the dictionary cannot be written.
std::optional<std::uint64_t> written_stream_size(const cos::Stream& stream);

// The whole stream as write_indirect_object writes its body: dictionary,
// "stream" line, data and "endstream".
std::optional<std::uint64_t> serialised_stream_size(const cos::Stream& stream);

}  // namespace ts::optimize
