/*
 * Adds fonts, opacity states and pictures to a page's own resources. Both public functions copy
 * the resource dictionary, set their entries in the copy and hand it to store_resources, which
 * replaces the page object in the document. Existing entries under other names are kept, and
 * repeating a call sets the same names again.
 */
#include "edit/decoration_resources.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "fonts/font_dictionary.hpp"

namespace ts::edit {
namespace {

// A missing value, or one that does not resolve to a dictionary, gives an empty dictionary to
// build on. Working on a copy keeps the additions out of a resource dictionary that other pages
// may share.
cos::Dictionary resolved_copy(const cos::Document& document, const cos::Object* value) {
    if (!value) return {};
    return cos::resolve_dict(document, *value).value_or(cos::Dictionary{});
}

// Searches the raw bytes without parsing, so a longer name with the same beginning also matches.
// That merely adds a font the content does not use.
bool names_resource(std::span<const std::uint8_t> content, std::string_view name) {
    const std::string needle = fmt::format("/{}", name);
    return std::search(content.begin(), content.end(), needle.begin(), needle.end()) !=
           content.end();
}

// Stores a copy of the page object with /Resources set.
EditResult<void> store_resources(cos::Document& document, cos::Reference page,
                                 cos::Dictionary resources) {
    // The object from get_object is shared, so the change goes into a clone that set_object then
    // stores.
    cos::Object copy = cos::clone_object(*cos::get_object(document, page.number));
    cos::Dictionary* dict = copy.as_stream() ? &copy.as_stream()->dict : copy.as_dict();
    // Number 0 marks a page without an object of its own, which leaves nothing to store under.
    if (!dict || page.number == 0) {
        return std::unexpected(EditError::pdf(cos::PdfError::not_dictionary(page)));
    }
    cos::dict_set(*dict, "Resources", cos::Object(std::move(resources)));
    cos::set_object(document, page.number, page.generation, std::move(copy));
    return {};
}

}  // namespace

// Rounding matters because 0.29 * 100 is slightly below 29 in binary and a plain cast would give
// 28. The result becomes part of a resource name, so content that selects the state must use the
// same number.
int opacity_percent(double opacity) { return static_cast<int>(std::lround(opacity * 100)); }

EditResult<void> add_decoration_resources(cos::Document& document, const cos::PageEntry& page,
                                          bool with_opacity_state, double opacity,
                                          std::optional<std::span<const std::uint8_t>> content) {
    cos::Dictionary resources = resolved_copy(document, cos::dict_get(page.dict, "Resources"));
    cos::Dictionary fonts = resolved_copy(document, cos::dict_get(resources, "Font"));
    cos::dict_set(fonts, "TSHelv", cos::Object(fonts::standard_font_dictionary("Helvetica")));
    if (content && names_resource(*content, "TSTimes")) {
        cos::dict_set(fonts, "TSTimes", cos::Object(fonts::standard_font_dictionary("Times-Roman")));
    }
    if (content && names_resource(*content, "TSCour")) {
        cos::dict_set(fonts, "TSCour", cos::Object(fonts::standard_font_dictionary("Courier")));
    }
    cos::dict_set(resources, "Font", cos::Object(std::move(fonts)));
    if (with_opacity_state) {
        cos::Dictionary states = resolved_copy(document, cos::dict_get(resources, "ExtGState"));
        cos::Dictionary state;
        cos::dict_set(state, "Type", cos::Object::name("ExtGState"));
        cos::dict_set(state, "CA", cos::Object::real(opacity));
        // CA applies to strokes and ca to fills, so both are set to make the whole layer equally
        // transparent.
        cos::dict_set(state, "ca", cos::Object::real(opacity));
        cos::dict_set(states, fmt::format("TSGS{}", opacity_percent(opacity)),
                      cos::Object(std::move(state)));
        cos::dict_set(resources, "ExtGState", cos::Object(std::move(states)));
    }
    return store_resources(document, {page.number, page.generation}, std::move(resources));
}

EditResult<void> add_image_resource(cos::Document& document, cos::Reference page,
                                    cos::Reference graphic) {
    // Reads the page from the document again instead of using an entry, so resources stored just
    // before are seen. Only the page's own dictionary is read here; inherited resources must
    // already have been copied into it.
    const cos::SharedObject page_object = cos::get_object(document, page.number);
    const std::optional<cos::Dictionary> page_dict = cos::resolve_dict(document, *page_object);
    if (!page_dict) return std::unexpected(EditError::pdf(cos::PdfError::not_dictionary(page)));
    cos::Dictionary resources = resolved_copy(document, cos::dict_get(*page_dict, "Resources"));
    cos::Dictionary xobjects = resolved_copy(document, cos::dict_get(resources, "XObject"));
    cos::dict_set(xobjects, fmt::format("TSPic{}", graphic.number), cos::Object(graphic));
    cos::dict_set(resources, "XObject", cos::Object(std::move(xobjects)));
    return store_resources(document, page, std::move(resources));
}

}  // namespace ts::edit
