/*
 * Hands the caller's callback a copy of the stored dictionary and stores that copy only after the
 * callback returns, so on the error path the callback is not run and the document stays unchanged.
 */
#include "forms/dictionary_change.hpp"

namespace ts::forms {

std::expected<void, FormError> change_dictionary(
    cos::Document& document, cos::Reference object,
    const std::function<void(cos::Dictionary&)>& change) {
    // An empty handle turns into a null object and so ends in the not-a-dictionary error below.
    const cos::SharedObject stored = cos::get_object(document, object.number);
    cos::Object copy = stored ? *stored : cos::Object::null();
    cos::Dictionary* dict = copy.as_dict();
    if (!dict) {
        cos::Stream* stream = copy.as_stream();
        dict = stream ? &stream->dict : nullptr;
    }
    if (!dict) return std::unexpected(FormError::pdf(cos::PdfError::not_dictionary(object)));
    change(*dict);
    cos::set_object(document, object.number, object.generation, std::move(copy));
    return {};
}

}  // namespace ts::forms
