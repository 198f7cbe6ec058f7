#include "optimize/page_content.hpp"

#include "cos/stream.hpp"

namespace ts::optimize {
namespace {

constexpr int kMaxResourceLookups = 64;

}  // namespace

cos::Bytes page_content_bytes(const cos::Document& document, const cos::Object& contents) {
    const cos::SharedObject value = cos::resolve_object(document, contents);
    if (const cos::Stream* stream = value->as_stream()) {
        auto decoded = cos::decode_stream(*stream, kContentDecodeCap);
        return decoded ? std::move(*decoded) : cos::Bytes{};
    }
    cos::Bytes out;
    const cos::Array* elements = value->as_array();
    if (elements == nullptr) return out;
    for (const cos::Object& element : *elements) {
        const cos::SharedObject item = cos::resolve_object(document, element);
        const cos::Stream* stream = item->as_stream();
        if (stream == nullptr) continue;
        const std::size_t room = kContentDecodeCap - out.size();
        if (room == 0) break;
        if (auto decoded = cos::decode_stream(*stream, room - 1)) {
            out.insert(out.end(), decoded->begin(), decoded->end());
        }
        out.push_back('\n');
    }
    return out;
}

std::optional<cos::Dictionary> inherited_page_resources(const cos::Document& document,
                                                        cos::Reference page) {
    std::uint32_t number = page.number;
    for (int looked = 0; looked < kMaxResourceLookups; ++looked) {
        const cos::SharedObject node = cos::get_object(document, number);
        const cos::Dictionary* dict = node->as_dict();
        if (dict == nullptr) return std::nullopt;
        if (const cos::Object* resources = cos::dict_get(*dict, "Resources")) {
            const cos::SharedObject resolved = cos::resolve_object(document, *resources);
            if (const cos::Dictionary* d = resolved->as_dict()) return *d;
            return std::nullopt;
        }
        const auto parent = cos::dict_get_ref(*dict, "Parent");
        if (!parent) return std::nullopt;
        number = parent->number;
    }
    return std::nullopt;
}

}  // namespace ts::optimize
