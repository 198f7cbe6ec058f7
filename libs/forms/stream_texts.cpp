/*
 * Hands out the text of stream objects while counting its size against one budget. A referenced
 * stream is decoded on first use and kept by object number and form; direct streams are decoded on
 * each call. Either way the text passes through charge, so repeated use of a kept text costs
 * budget each time.
 */
#include "forms/stream_texts.hpp"

#include <algorithm>

#include "base/utf8.hpp"
#include "cos/stream.hpp"

namespace ts::forms {

std::optional<std::string> StreamTexts::decode(const cos::Stream& stream, StreamTextForm form) {
    if (remaining_ == 0) return std::nullopt;
    // Caps the decoded bytes at the budget left, before conversion to text.
    const auto limit =
        static_cast<std::size_t>(std::min<std::uint64_t>(remaining_, cos::kMaxDecodeLimit));
    auto bytes = cos::decode_stream(stream, limit);
    if (!bytes) return std::nullopt;
    const std::string_view view(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    if (form == StreamTextForm::TextString) return cos::decode_text_string(view);
    return base::utf8_lossy(view);
}

// Measures the converted text, which can be longer than the decoded bytes because a replaced
// invalid byte takes three. A text that does not fit takes nothing from the budget, so a shorter
// one may still succeed.
std::optional<std::string> StreamTexts::charge(const std::optional<std::string>& text) {
    if (!text || text->size() > remaining_) return std::nullopt;
    remaining_ -= text->size();
    return text;
}

std::optional<std::string> StreamTexts::text(const cos::Document& document,
                                             const cos::Object& value, StreamTextForm form) {
    if (const cos::Reference* ref = value.as_ref()) {
        const auto key = std::make_pair(ref->number, form);
        auto found = decoded_.find(key);
        if (found == decoded_.end()) {
            std::optional<std::string> text;
            if (!failed_.contains(ref->number)) {
                cos::SharedObject object = cos::get_object(document, ref->number);
                if (const cos::Stream* stream = object->as_stream()) text = decode(*stream, form);
                if (!text) failed_.insert(ref->number);
            }
            // Failures are stored as well, as an empty optional.
            found = decoded_.emplace(key, std::move(text)).first;
        }
        return charge(found->second);
    }
    if (const cos::Stream* stream = value.as_stream()) return charge(decode(*stream, form));
    return std::nullopt;
}

}  // namespace ts::forms
