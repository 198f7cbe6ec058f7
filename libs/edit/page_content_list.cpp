/*
 * Gives a page's /Contents as one flat list, whether the entry is absent, a single value, an array
 * or a reference to an array. page_content_list also makes a lone direct value an object of its
 * own, so it can change the document.
 */
#include "edit/page_content_list.hpp"

#include "cos/object_dictionary.hpp"

namespace ts::edit {

std::vector<cos::Object> page_contents_elements(const cos::Document& document,
                                                const cos::Dictionary& page) {
    const cos::Object* contents = cos::dict_get(page, "Contents");
    if (!contents || contents->is_null()) return {};
    if (const cos::Array* array = contents->as_array()) return *array;
    if (const cos::Reference* ref = contents->as_ref()) {
        const cos::SharedObject target = cos::get_object(document, ref->number);
        if (const cos::Array* array = target->as_array()) return *array;
    }
    return {*contents};
}

EditResult<std::vector<cos::Object>> page_content_list(cos::Document& document,
                                                       cos::Reference page) {
    const cos::SharedObject page_object = cos::get_object(document, page.number);
    const cos::Dictionary* dict = dictionary_of(*page_object);
    if (!dict) return std::vector<cos::Object>{};
    std::vector<cos::Object> elements = page_contents_elements(document, *dict);
    // An array with one element also gives a list of one, so the entry itself is looked at again.
    // It can't be absent here, as that gives an empty list.
    if (elements.size() == 1 && !elements.front().as_ref() &&
        !cos::dict_get(*dict, "Contents")->as_array()) {
        const std::uint32_t number = cos::add_object(document, std::move(elements.front()));
        elements.front() = cos::Object(cos::Reference{number, 0});
    }
    return elements;
}

}  // namespace ts::edit
