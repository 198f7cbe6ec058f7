/*
 * Drops optional parts of a document, namely thumbnails, alternate images, structure tags and
 * print settings, and rewrites streams that can be stored in fewer bytes. The public functions are
 * separate passes that need no fixed order; they report how much they changed, or for tags whether
 * there was a tree to remove. A pass reads a shared object, edits a clone or builds a new stream,
 * and stores the result under the same number. The only error raised here comes from a
 * /ViewerPreferences reference that does not lead to a dictionary.
 */
#include "optimize/discard.hpp"

#include <zlib.h>

#include <vector>

#include "cos/stream.hpp"
#include "optimize/object_lookup.hpp"
#include "optimize/stream_size.hpp"
#include "organize/dictionary_like.hpp"

namespace ts::optimize {
namespace {


std::unexpected<OptimizeError> not_dictionary(cos::Reference id) {
    return std::unexpected(OptimizeError(cos::PdfError::not_dictionary(id)));
}

// A copy of object `id` with the first `key` removed, stored again when the
// object has such an entry. False when it had none (nothing is written).
bool remove_entry(cos::Document& document, cos::Reference id, std::string_view key) {
    const cos::SharedObject object = cos::get_object(document, id.number);
    const cos::Dictionary* dict = dictionary_of(*object);
    if (!dict || !cos::dict_contains(*dict, key)) return false;
    cos::Object copy = cos::clone_object(*object);
    cos::dict_remove(*dictionary_of(copy), key);
    cos::set_object(document, id.number, id.generation, std::move(copy));
    return true;
}

// Drops the catalog's structure tree and then its /MarkInfo.
void remove_structure_tree_entries(cos::Document& document, cos::Reference catalog,
                                   const cos::Object& object) {
    // The caller has already made sure that the object has a dictionary; the pointer is used below
    // without a test.
    cos::Object copy = cos::clone_object(object);
    cos::Dictionary& dict = *dictionary_of(copy);
    cos::dict_remove(dict, "StructTreeRoot");
    cos::dict_remove(dict, "MarkInfo");
    cos::set_object(document, catalog.number, catalog.generation, std::move(copy));
}

// Returns how many of the listed keys were present and removed; the other viewer preferences stay.
std::uint64_t remove_print_keys(cos::Dictionary& dict) {
    std::uint64_t removed = 0;
    for (std::string_view key : kPrintSettingKeys) {
        if (cos::dict_remove(dict, key)) ++removed;
    }
    return removed;
}

// A copy of the catalog's first /ViewerPreferences value, when it has one.
std::optional<cos::Object> viewer_preferences_value(const cos::Object& catalog) {
    const cos::Dictionary* dict = dictionary_of(catalog);
    if (!dict) return std::nullopt;
    const cos::Object* value = cos::dict_get(*dict, "ViewerPreferences");
    if (!value) return std::nullopt;
    return cos::clone_object(*value);
}

// Expects a catalog whose /ViewerPreferences is a direct dictionary, which remove_print_settings
// checks beforehand. Neither pointer is tested again here.
std::uint64_t remove_inline_print_settings(cos::Document& document, cos::Reference catalog,
                                           const cos::Object& object) {
    cos::Object copy = cos::clone_object(object);
    cos::Object* preferences = cos::dict_get_mut(*dictionary_of(copy), "ViewerPreferences");
    const std::uint64_t removed = remove_print_keys(*preferences->as_dict());
    cos::set_object(document, catalog.number, catalog.generation, std::move(copy));
    return removed;
}

// Changes the preferences where they are stored, so the catalog and its reference stay as they
// are.
OptimizeResult<std::uint64_t> remove_print_settings_object(cos::Document& document,
                                                           cos::Reference preferences) {
    const cos::SharedObject object = cos::get_object(document, preferences.number);
    if (!dictionary_of(*object)) return not_dictionary(preferences);
    cos::Object copy = cos::clone_object(*object);
    const std::uint64_t removed = remove_print_keys(*dictionary_of(copy));
    cos::set_object(document, preferences.number, preferences.generation, std::move(copy));
    return removed;
}

// Both rewrites change the data, so the old length no longer fits and must not be carried into the
// new dictionary.
cos::Dictionary without_length(const cos::Dictionary& dict) {
    cos::Dictionary copy = dict;
    cos::dict_remove(copy, "Length");
    return copy;
}

// The names of a /Filter array of two or more names that starts with an
// ASCII filter and holds no encryption filter.
std::optional<std::vector<std::string>> ascii_led_chain(const cos::Dictionary& dict) {
    const cos::Object* filter = cos::dict_get(dict, "Filter");
    const cos::Array* array = filter ? filter->as_array() : nullptr;
    // With two names or more, at least one filter is left after the first is taken off. A single
    // filter name or a one-element array is therefore not handled.
    if (!array || array->size() < 2) return std::nullopt;
    std::vector<std::string> names;
    for (const cos::Object& element : *array) {
        const cos::Name* name = element.as_name();
        if (!name) return std::nullopt;
        names.push_back(name->bytes);
    }
    if (names[0] != "ASCII85Decode" && names[0] != "ASCIIHexDecode") return std::nullopt;
    // Starts at 1 because the first name is already known to be an ASCII filter.
    for (std::size_t i = 1; i < names.size(); ++i) {
        if (names[i] == "Crypt") return std::nullopt;
    }
    return names;
}

// The unfiltered stream compressed, kept only when its data is shorter.
// zlib is called here because the object layer writes small inputs as
// stored blocks, which never come out shorter.
std::optional<cos::Stream> flate_encoded(const cos::Stream& stream) {
    const auto data = stream.raw_bytes();
    // The largest size the packed data can reach. compress2 takes it as the room available and
    // overwrites it with the size really used, which is why the buffer is cut down afterwards.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    cos::Bytes packed(size);
    if (compress2(packed.data(), &size, data.data(), static_cast<uLong>(data.size()),
                  Z_DEFAULT_COMPRESSION) != Z_OK ||
        size >= data.size()) {
        return std::nullopt;
    }
    packed.resize(size);
    cos::Dictionary dict = without_length(stream.dict);
    cos::dict_set(dict, "Filter", cos::name_object("FlateDecode"));
    // Parameters without a filter had no effect, but left in place they would now apply to the new
    // /FlateDecode.
    cos::dict_remove(dict, "DecodeParms");
    return cos::new_stream(std::move(dict), std::move(packed));
}

// The stream with its leading ASCII filter undone, kept only when it is
// written smaller.
std::optional<cos::Stream> ascii_stripped(const cos::Stream& stream) {
    // The entries of a /DecodeParms array line up with the filters one by one, so taking off the
    // first filter alone would shift them. Streams that have the key are left as they are, as are
    // object streams and images.
    if (cos::dict_contains(stream.dict, "DecodeParms") ||
        first_name_is(stream.dict, "Type", "ObjStm") ||
        first_name_is(stream.dict, "Subtype", "Image")) {
        return std::nullopt;
    }
    const auto chain = ascii_led_chain(stream.dict);
    if (!chain) return std::nullopt;
    // Undoes only the first filter; the result is still encoded by the others. Data that cannot be
    // decoded leaves the stream unchanged.
    auto decoded = cos::decode_first_filter(stream, stream.raw_bytes().size());
    if (!decoded) return std::nullopt;
    cos::Dictionary dict = without_length(stream.dict);
    cos::Array rest;
    // For [/ASCII85Decode /FlateDecode] this leaves [/FlateDecode]. The entry stays an array even
    // with one name in it.
    for (std::size_t i = 1; i < chain->size(); ++i) rest.push_back(cos::name_object((*chain)[i]));
    cos::dict_set(dict, "Filter", cos::Object(std::move(rest)));
    cos::Stream stripped = cos::new_stream(std::move(dict), std::move(*decoded));
    const auto before = written_stream_size(stream);
    const auto after = written_stream_size(stripped);
    // An equal size is refused too, and so is a stream whose size cannot be determined, so a
    // replacement is a proven gain.
    if (!before || !after || *after >= *before) return std::nullopt;
    return stripped;
}

// Chooses the rewrite for one stream, or none. Metadata and cross-reference streams and those
// below the size limit are passed over before any work is done.
std::optional<cos::Stream> flate_replacement(const cos::Stream& stream) {
    const cos::Object* type = cos::dict_get(stream.dict, "Type");
    if (type && (type->is_name("Metadata") || type->is_name("XRef"))) return std::nullopt;
    if (stream.raw_bytes().size() < kMinFlateStreamBytes) return std::nullopt;
    // The mere presence of /Filter decides. Data that already has a filter is never packed a
    // second time; at most its leading ASCII filter comes off.
    if (!cos::dict_contains(stream.dict, "Filter")) return flate_encoded(stream);
    return ascii_stripped(stream);
}

}  // namespace

// Counts the pages that had a thumbnail. Only the page's /Thumb entry goes; an image object it
// refers to stays in the document.
OptimizeResult<std::uint64_t> remove_page_thumbnails(cos::Document& document,
                                                     std::span<const cos::Reference> pages) {
    std::uint64_t removed = 0;
    for (const cos::Reference& page : pages) {
        if (remove_entry(document, page, "Thumb")) ++removed;
    }
    return removed;
}

OptimizeResult<std::uint64_t> remove_image_alternates(cos::Document& document) {
    std::uint64_t removed = 0;
    for (std::uint32_t number : cos::object_numbers(document)) {
        const cos::SharedObject object = cos::get_object(document, number);
        const cos::Stream* stream = object->as_stream();
        if (!stream || !first_name_is(stream->dict, "Subtype", "Image") ||
            !cos::dict_contains(stream->dict, "Alternates")) {
            continue;
        }
        cos::Object copy = cos::clone_object(*object);
        cos::dict_remove(copy.as_stream()->dict, "Alternates");
        // The loop yields bare object numbers, while storing the copy also takes the generation.
        const cos::Reference id = id_of(document, number);
        cos::set_object(document, id.number, id.generation, std::move(copy));
        ++removed;
    }
    return removed;
}

OptimizeResult<bool> remove_document_tags(cos::Document& document, cos::Reference catalog,
                                          std::span<const cos::Reference> pages) {
    const cos::SharedObject object = cos::get_object(document, catalog.number);
    const cos::Dictionary* dict = dictionary_of(*object);
    // Without a structure tree nothing is touched, not even a /MarkInfo or the pages'
    // /StructParents.
    if (!dict || !cos::dict_contains(*dict, "StructTreeRoot")) return false;
    remove_structure_tree_entries(document, catalog, *object);
    // /StructParents is a key into the parent tree, which hangs from the structure tree root, so
    // it means nothing once that root is gone. Pages without the entry are not written.
    for (const cos::Reference& page : pages) remove_entry(document, page, "StructParents");
    return true;
}

OptimizeResult<std::uint64_t> remove_print_settings(cos::Document& document,
                                                    cos::Reference catalog) {
    const cos::SharedObject object = cos::get_object(document, catalog.number);
    const auto value = viewer_preferences_value(*object);
    if (!value) return 0;
    // A direct dictionary is part of the catalog and means rewriting the catalog, while a
    // reference means rewriting only the object behind it. A value of another type counts as no
    // settings.
    if (value->as_dict()) return remove_inline_print_settings(document, catalog, *object);
    if (const cos::Reference* ref = value->as_ref()) {
        return remove_print_settings_object(document, *ref);
    }
    return 0;
}

OptimizeResult<std::uint64_t> flate_encode_streams(cos::Document& document) {
    std::uint64_t replaced = 0;
    for (std::uint32_t number : cos::object_numbers(document)) {
        const cos::SharedObject object = cos::get_object(document, number);
        const cos::Stream* stream = object->as_stream();
        if (!stream) continue;
        // Empty when the stream is exempt, too small, or would not shrink. The stored object then
        // stays as it is and is not counted.
        auto replacement = flate_replacement(*stream);
        if (!replacement) continue;
        const cos::Reference id = id_of(document, number);
        cos::set_object(document, id.number, id.generation, cos::Object(std::move(*replacement)));
        ++replaced;
    }
    return replaced;
}

}  // namespace ts::optimize
