#include "organize/dictionary_like.hpp"

namespace ts::organize {

const cos::Dictionary* dictionary_of(const cos::Object& object) {
    if (const cos::Dictionary* dict = object.as_dict()) return dict;
    if (const cos::Stream* stream = object.as_stream()) return &stream->dict;
    return nullptr;
}

cos::Dictionary* dictionary_of(cos::Object& object) {
    if (object.kind() == cos::ObjectKind::Dictionary) return object.as_dict();
    if (cos::Stream* stream = object.as_stream()) return &stream->dict;
    return nullptr;
}

OrganizeResult<cos::Object> editable_dictionary(const cos::Document& document,
                                                cos::Reference reference) {
    const cos::SharedObject loaded = cos::get_object(document, reference.number);
    if (!dictionary_of(*loaded)) return std::unexpected(OrganizeError::not_dictionary(reference));
    return *loaded;
}

}  // namespace ts::organize
