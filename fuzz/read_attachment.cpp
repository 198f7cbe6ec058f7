// Reads an attachment out of arbitrary bytes through a named locator and an
// annotation locator: only bytes or a message may come back.
#include <cstddef>
#include <cstdint>

#include "inspect/attachments.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ts::inspect;
    const ts::cos::SharedBytes bytes = ts::cos::share_bytes(ts::cos::Bytes(data, data + size));
    const AttachmentEntry named{
        std::nullopt, "", std::nullopt, {AttachmentLocator::Named{"a.txt", 0}}};
    const AttachmentEntry annotation{
        std::nullopt, "", std::nullopt, {AttachmentLocator::Annotation{0, 0}}};
    (void)read_attachment(bytes, std::nullopt, named);
    (void)read_attachment(bytes, std::nullopt, annotation);
    return 0;
}
