// Parses objects from the input, then writes each one and reads it back: the
// writer and the parser must agree, so a second reading is written to the same
// bytes and reads back equal. Any disagreement aborts.
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "cos/parser.hpp"
#include "cos/writer.hpp"
#include "parsed_objects.hpp"

namespace {

using namespace ts::cos;

Bytes written(const Object& object) {
    Bytes out;
    if (!write_object(object, out)) std::abort();  // parsed values never hold a stream
    return out;
}

Object reparsed(const Bytes& bytes) {
    Lexer lexer{bytes, 0};
    auto object = parse_object(lexer, 0);
    if (!object || lexer.pos != bytes.size()) std::abort();
    return std::move(*object);
}

void check_object_round_trip(const Object& object) {
    const Bytes first = written(object);
    const Object again = reparsed(first);
    const Bytes second = written(again);
    if (second != first) std::abort();
    if (!objects_equal(reparsed(second), again)) std::abort();
}

IndirectObject reparsed_indirect(const IndirectObject& object, Bytes& out) {
    if (!write_indirect_object(object.number, object.generation, object.value, out)) std::abort();
    const SharedBytes buffer = share_bytes(out);
    auto back = parse_indirect_object(*buffer, 0, buffer, nullptr);
    if (!back || back->number != object.number || back->generation != object.generation) std::abort();
    return std::move(*back);
}

void check_indirect_round_trip(const IndirectObject& object) {
    Bytes first;
    const IndirectObject again = reparsed_indirect(object, first);
    Bytes second;
    const IndirectObject third = reparsed_indirect(again, second);
    if (second != first || !objects_equal(third.value, again.value)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);

    for_each_parsed_object(input, check_object_round_trip);

    const SharedBytes buffer = share_bytes(Bytes(input.begin(), input.end()));
    auto indirect = parse_indirect_object(*buffer, 0, buffer, [](std::uint32_t number, std::uint16_t) {
        return std::optional<std::int64_t>(number % 64);
    });
    if (indirect) check_indirect_round_trip(*indirect);
    return 0;
}
