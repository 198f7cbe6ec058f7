/*
 * Ties decoration kinds and content-stream roles to the /TSMark name that identifies a stream. The
 * dictionary built by mark_dictionary carries the name out, and read_stream_mark brings it back as
 * text to compare with kWrapMark or pass to decoration_of_marker.
 */
#include "edit/layer_marker.hpp"

#include "base/utf8.hpp"

namespace ts::edit {

std::string_view decoration_marker(DecorationKind kind) {
    switch (kind) {
        case DecorationKind::HeaderFooter:
            return "HeaderFooter";
        case DecorationKind::Watermark:
            return "Watermark";
        case DecorationKind::Background:
            return "Background";
    }
    // Reached only by a value outside the enumerators, such as one cast from 3.
    return "HeaderFooter";
}

std::optional<DecorationKind> decoration_of_marker(std::string_view marker) {
    for (DecorationKind kind :
         {DecorationKind::HeaderFooter, DecorationKind::Watermark, DecorationKind::Background}) {
        // The spellings live only in decoration_marker, so a new kind needs a case there and an
        // entry in this list. The match is exact: "watermark" gives nullopt.
        if (marker == decoration_marker(kind)) return kind;
    }
    return std::nullopt;
}

cos::Dictionary mark_dictionary(std::string_view name) {
    cos::Dictionary dict;
    cos::dict_set(dict, "TSMark", cos::Object::name(name));
    return dict;
}

std::optional<std::string> read_stream_mark(const cos::Document& document,
                                            const cos::Object& element) {
    const cos::SharedObject resolved = cos::resolve_object(document, element);
    const cos::Dictionary* dict = resolved->as_dict();
    if (const cos::Stream* stream = resolved->as_stream()) dict = &stream->dict;
    if (!dict) return std::nullopt;
    auto name = cos::dict_get_name(*dict, "TSMark");
    if (!name) return std::nullopt;
    return base::utf8_lossy(*name);
}

bool is_wrap_stream(const cos::Document& document, const cos::Object& element) {
    // An element without a mark gives an empty optional, which compares unequal to the name.
    return read_stream_mark(document, element) == kWrapMark;
}

}  // namespace ts::edit
