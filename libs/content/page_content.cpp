/*
 * Resolves the value, then decodes a lone stream under the full cap or joins an array's streams in
 * one buffer, giving each only the room left. Elements are resolved as well, so an array may hold
 * references.
 */
#include "content/page_content.hpp"

#include "cos/stream.hpp"

namespace ts::content {

cos::Bytes page_content_bytes(const cos::Document& document, const cos::Object& contents) {
    const cos::SharedObject value = cos::resolve_object(document, contents);
    if (const cos::Stream* stream = value->as_stream()) {
        auto decoded = cos::decode_stream(*stream, kPageContentCap);
        return decoded ? std::move(*decoded) : cos::Bytes{};
    }
    cos::Bytes out;
    const cos::Array* elements = value->as_array();
    if (elements == nullptr) return out;
    for (const cos::Object& element : *elements) {
        const cos::SharedObject item = cos::resolve_object(document, element);
        const cos::Stream* stream = item->as_stream();
        if (stream == nullptr) continue;
        const std::size_t room = kPageContentCap - out.size();
        if (room == 0) break;
        // One byte of the room, at least 1 here, is held back for the line feed.
        if (auto decoded = cos::decode_stream(*stream, room - 1)) {
            out.insert(out.end(), decoded->begin(), decoded->end());
        }
        out.push_back('\n');
    }
    return out;
}

}  // namespace ts::content
