/*
 * Serialises only the dictionary of a stream and adds the length of its data, then of the stream
 * keywords, passing on an empty result when the dictionary cannot be written.
 */
#include "optimize/stream_size.hpp"

#include <string_view>

#include "cos/writer.hpp"

namespace ts::optimize {
namespace {

constexpr std::string_view kStreamOpen = "\nstream\n";
constexpr std::string_view kStreamClose = "\nendstream";

std::optional<std::uint64_t> written_dictionary_size(const cos::Stream& stream,
                                                     std::uint64_t data_length) {
    // Works on a copy, so the caller's stream keeps its own /Length. The real data length is
    // needed because its digits count: 5 takes one byte, 1000 takes four.
    cos::Dictionary dict = stream.dict;
    cos::dict_set(dict, "Length", cos::Object::integer(static_cast<std::int64_t>(data_length)));
    cos::Bytes out;
    if (!cos::write_dictionary(dict, out)) return std::nullopt;
    return out.size();
}

}  // namespace

std::optional<std::uint64_t> written_stream_size(const cos::Stream& stream) {
    const std::uint64_t data = stream.raw_bytes().size();
    const auto dict = written_dictionary_size(stream, data);
    if (!dict) return std::nullopt;
    return *dict + data;
}

std::optional<std::uint64_t> serialised_stream_size(const cos::Stream& stream) {
    const auto size = written_stream_size(stream);
    if (!size) return std::nullopt;
    return *size + kStreamOpen.size() + kStreamClose.size();
}

}  // namespace ts::optimize
