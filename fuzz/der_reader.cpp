// Hostile DER and BER: every element of the input, read strictly and
// leniently, goes through every typed reader. Nothing may crash, hang or
// recurse without bound.
#include "sign/der.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

using namespace ts::sign;

void read_every_way(const DerElement& element) {
    (void)read_oid(element);
    (void)read_small_integer(element);
    (void)read_bit_string(element);
    (void)read_octet_string(element, "fuzz");
    (void)read_directory_string(element);
    (void)read_time(element);
}

// An explicit work list: definite-length nesting is only bounded by the
// input's size, so the walk itself must not recurse.
void walk(ByteView input, bool lenient) {
    std::vector<ByteView> pending = {input};
    while (!pending.empty()) {
        ByteView rest = pending.back();
        pending.pop_back();
        while (!rest.empty()) {
            const auto element = read_der_header(rest, lenient);
            if (!element) break;
            read_every_way(*element);
            if (element->tag & 0x20) {
                if (const auto children = der_children(*element)) {
                    for (const DerElement& child : *children) read_every_way(child);
                }
                pending.push_back(element->content);
            }
            rest = element->rest;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ByteView input(data, size);
    walk(input, false);
    walk(input, true);
    (void)read_der(input, true);
    (void)read_der(input, false);
    return 0;
}
