/*
 * Walks an object's nested values to list its references or to build a renumbered copy. Both walks
 * recurse through arrays, dictionaries and stream dictionaries but never load what a reference
 * points at, so cycles between objects cannot trap them. Remapping sends each dictionary through
 * one helper, which gives content arrays their own treatment.
 */
#include "cos/object_references.hpp"

namespace ts::cos {

namespace {

void collect_in_dictionary(const Dictionary& dict, std::vector<Reference>& out) {
    for (const DictEntry& entry : dict.entries) collect_references(entry.value, out);
}

// A content array names streams only: a missing one draws nothing, and a
// null in its place would make readers refuse the page.
Object remap_content_array(const Array& contents, const ObjectNumbering& numbering) {
    Array copy;
    copy.reserve(contents.size());
    for (const Object& element : contents) {
        Object remapped = remap_references(element, numbering);
        // Only a reference that found no new number is dropped; a null written directly in the
        // array is kept. With only object 5 mapped, to 2, the references 5 and 6 become a single
        // reference to 2.
        if (element.as_ref() != nullptr && remapped.is_null()) continue;
        copy.push_back(std::move(remapped));
    }
    return Object(std::move(copy));
}

Dictionary remap_dictionary(const Dictionary& dict, const ObjectNumbering& numbering) {
    Dictionary copy;
    copy.entries.reserve(dict.entries.size());
    for (const DictEntry& entry : dict.entries) {
        // The key alone decides, in any dictionary. A value that is not a direct array, such as a
        // text string or a single reference, takes the ordinary path, where an unmapped reference
        // becomes null.
        const Array* contents = entry.key == "Contents" ? entry.value.as_array() : nullptr;
        copy.entries.push_back(
            DictEntry{entry.key, contents != nullptr ? remap_content_array(*contents, numbering)
                                                     : remap_references(entry.value, numbering)});
    }
    return copy;
}

}  // namespace

// Appends without clearing `out` or removing duplicates: an object named twice is listed twice.
void collect_references(const Object& object, std::vector<Reference>& out) {
    switch (object.kind()) {
        case ObjectKind::Reference:
            out.push_back(*object.as_ref());
            break;
        case ObjectKind::Array:
            for (const Object& element : *object.as_array()) collect_references(element, out);
            break;
        case ObjectKind::Dictionary:
            collect_in_dictionary(*object.as_dict(), out);
            break;
        case ObjectKind::Stream:
            collect_in_dictionary(object.as_stream()->dict, out);
            break;
        default:
            break;
    }
}

Object remap_references(const Object& object, const ObjectNumbering& numbering) {
    switch (object.kind()) {
        case ObjectKind::Reference: {
            // The generation is part of the key, so a reference whose number is mapped under
            // another generation is not found and becomes null.
            auto found = numbering.find(reference_key(*object.as_ref()));
            if (found == numbering.end()) return Object::null();
            return Object(Reference{found->second, 0});
        }
        case ObjectKind::Array: {
            Array copy;
            copy.reserve(object.as_array()->size());
            for (const Object& element : *object.as_array()) {
                copy.push_back(remap_references(element, numbering));
            }
            return Object(std::move(copy));
        }
        case ObjectKind::Dictionary:
            return Object(remap_dictionary(*object.as_dict(), numbering));
        case ObjectKind::Stream: {
            const Stream& stream = *object.as_stream();
            // Renumbered filter entries no longer match what was resolved.
            return Object(Stream{remap_dictionary(stream.dict, numbering), stream.data,
                                 stream.start, stream.end, nullptr});
        }
        default:
            return object;
    }
}

}  // namespace ts::cos
