/*
 * Builds Flate-compressed Form XObject streams from a geometry and drawing content. form_stream
 * does the work for both public functions; make_form_xobject hands the stream back for the caller
 * to store, while add_form_xobject stores it at once.
 */
#include "forms/form_xobject.hpp"

#include <span>

#include "cos/stream.hpp"

namespace ts::forms {

namespace {

cos::Stream form_stream(const FormGeometry& geometry, std::string_view content,
                        std::optional<cos::Dictionary> resources) {
    cos::Dictionary dict;
    dict.entries.reserve(6);  // the entries below (/BBox, perhaps /Matrix) and /Filter
    cos::dict_set(dict, "Type", cos::Object::name("XObject"));
    cos::dict_set(dict, "Subtype", cos::Object::name("Form"));
    set_form_geometry(dict, geometry);
    // Without resources the key is left out altogether, not written as an empty dictionary.
    if (resources) cos::dict_set(dict, "Resources", cos::Object(std::move(*resources)));
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(content.data());
    return cos::new_flate_stream(std::move(dict),
                                 std::span<const std::uint8_t>(bytes, content.size()));
}

}  // namespace

cos::Stream make_form_xobject(const FormGeometry& geometry, std::string_view content,
                              cos::Dictionary resources) {
    return form_stream(geometry, content, std::move(resources));
}

cos::Reference add_form_xobject(cos::Document& document, const FormGeometry& geometry,
                                std::string_view content) {
    // add_object gives only the object number; the reference pairs it with generation 0.
    return {cos::add_object(document, cos::Object(form_stream(geometry, content, std::nullopt))),
            0};
}

}  // namespace ts::forms
