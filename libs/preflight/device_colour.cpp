/*
 * Works out colour use in two passes over the objects. The first gathers the references of streams
 * that are content by the way they are used, namely page contents and glyph procedures. The second
 * looks for colour space entries in the dictionaries and parses the streams that count as content.
 * The first must be complete before the second starts, because a glyph procedure can come before
 * its font in the list. Findings only ever set flags in one ColourUse, so the order of the objects
 * does not change the result.
 */
#include "preflight/device_colour.hpp"

#include <array>

#include "content/content_parser.hpp"
#include "cos/page_tree.hpp"
#include "cos/stream.hpp"

namespace ts::preflight {
namespace {

// Also what ends the recursion between the two charproc functions: started at 0, the depth never
// goes past 9, well within its eight bits.
constexpr std::uint8_t kCharProcDepthLimit = 8;

void add_references(const cos::Array& array, ContentStreamSet& streams) {
    for (const cos::Object& element : array) {
        if (const cos::Reference* reference = element.as_ref()) streams.insert(*reference);
    }
}

void collect_page_contents(const cos::Document& document, ContentStreamSet& streams) {
    for (const cos::PageEntry& page : cos::collect_pages(document)) {
        const cos::Object* contents = cos::dict_get(page.dict, "Contents");
        if (contents == nullptr) continue;
        if (const cos::Array* array = contents->as_array()) {
            add_references(*array, streams);
        } else if (const cos::Reference* reference = contents->as_ref()) {
            // The reference may lead to an array of streams. Then the array's elements are added
            // and not the array itself: with /Contents 4 0 R and object 4 holding [5 0 R], the set
            // receives 5 0.
            const cos::SharedObject target = cos::get_object(document, reference->number);
            if (const cos::Array* list = target->as_array()) {
                add_references(*list, streams);
            } else {
                streams.insert(*reference);
            }
        }
    }
}

void note_default_spaces(const cos::Document& document, const cos::Dictionary& dict,
                         ColourUse& use) {
    const cos::Object* entry = cos::dict_get(dict, "ColorSpace");
    if (entry == nullptr) return;
    const std::optional<cos::Dictionary> spaces = cos::resolve_dict(document, *entry);
    if (!spaces) return;
    // The presence of the key is enough; its value is not examined. Both keys may be found in the
    // same dictionary.
    if (cos::dict_contains(*spaces, "DefaultRGB")) use.default_rgb = true;
    if (cos::dict_contains(*spaces, "DefaultCMYK")) use.default_cmyk = true;
}

bool scanned_as_content(const cos::Reference& reference, const cos::Dictionary& dict,
                        const ContentStreamSet& streams) {
    // Membership is tested first because these streams often have no Subtype or BBox to tell them
    // by.
    if (streams.contains(reference)) return true;
    if (const cos::Object* subtype = cos::dict_get(dict, "Subtype");
        subtype != nullptr && subtype->as_name() != nullptr) {
        // A Subtype given as a name settles the matter: Form is read, while Image or PS is not,
        // even with a BBox.
        return subtype->is_name("Form");
    }
    // Tiling patterns and appearance streams carry no subtype.
    return cos::dict_contains(dict, "BBox") && !cos::dict_contains(dict, "ShadingType");
}

void classify_inline_image(const content::InlineImage& image, ColourUse& use) {
    const cos::Object* space = cos::dict_get(image.dictionary, "CS");
    // The short key wins when both are present; the long one is only a fallback.
    if (space == nullptr) space = cos::dict_get(image.dictionary, "ColorSpace");
    if (space == nullptr) return;
    if (const cos::Name* name = space->as_name()) {
        classify_colour_space_name(use, name->bytes, true);
    } else if (const cos::Array* array = space->as_array();
               array != nullptr && array->size() > 1 &&
               ((*array)[0].is_name("Indexed") || (*array)[0].is_name("I"))) {
        // An indexed space counts through its base: [/I /G 1 <0000>] sets gray. The size test
        // above makes element 1 valid to read. A base that is not a name sets nothing.
        if (const cos::Name* base = (*array)[1].as_name()) {
            classify_colour_space_name(use, base->bytes, true);
        }
    }
}

void scan_content(const cos::Stream& stream, ColourUse& use) {
    const cos::PdfResult<cos::Bytes> data = cos::decode_stream(stream, cos::kMaxDecodeLimit);
    // A stream that cannot be decoded leaves the flags as they were, and the scan goes on with the
    // next object.
    if (!data) return;
    // One stream is parsed at a time, so the only end is the size of its data.
    const std::array<std::size_t, 1> ends{data->size()};
    const content::ParsedContent parsed = content::parse_content(*data, ends);
    for (const content::Operation& operation : parsed.operations) {
        const std::string_view op = operation.op;
        if (op == "g" || op == "G") {
            use.gray = true;
        } else if (op == "k" || op == "K") {
            use.cmyk = true;
        } else if (op == "rg" || op == "RG") {
            use.rgb = true;
        } else if (op == "cs" || op == "CS") {
            // The operand list can be empty in malformed content, and front() on an empty list
            // would be undefined.
            if (!operation.operands.empty()) {
                if (const cos::Name* name = operation.operands.front().as_name()) {
                    // Abbreviations are refused here because they belong to inline images: after
                    // "cs", RGB is the name of a resource.
                    classify_colour_space_name(use, name->bytes, false);
                }
            }
        } else if (op == "BI" && operation.inline_image) {
            classify_inline_image(*operation.inline_image, use);
        }
    }
}

}  // namespace

void classify_colour_space_name(ColourUse& use, std::string_view name, bool abbreviations) {
    if (name == "DeviceGray" || (abbreviations && name == "G")) use.gray = true;
    if (name == "DeviceRGB" || (abbreviations && name == "RGB")) use.rgb = true;
    if (name == "DeviceCMYK" || (abbreviations && name == "CMYK")) use.cmyk = true;
}

// Handles one dictionary and hands its values to collect_charproc_streams_in_value, which checks
// the depth and calls back for dictionaries inside. Only the CharProcs table itself is resolved
// when indirect.
void collect_charproc_streams(const cos::Document& document, const cos::Dictionary& dict,
                              std::uint8_t depth, ContentStreamSet& streams) {
    if (const cos::Object* subtype = cos::dict_get(dict, "Subtype");
        subtype != nullptr && subtype->is_name("Type3")) {
        if (const cos::Object* procs = cos::dict_get(dict, "CharProcs")) {
            if (const std::optional<cos::Dictionary> table = cos::resolve_dict(document, *procs)) {
                for (const cos::DictEntry& entry : table->entries) {
                    // Streams are always indirect objects, so an entry that is not a reference
                    // cannot be a glyph procedure.
                    if (const cos::Reference* reference = entry.value.as_ref()) {
                        streams.insert(*reference);
                    }
                }
            }
        }
    }
    for (const cos::DictEntry& entry : dict.entries) {
        collect_charproc_streams_in_value(document, entry.value, depth + 1, streams);
    }
}

void collect_charproc_streams_in_value(const cos::Document& document, const cos::Object& value,
                                       std::uint8_t depth, ContentStreamSet& streams) {
    // A dictionary at depth 8 is still examined, but its values arrive here with 9 and are
    // dropped. An array uses up a level as well.
    if (depth > kCharProcDepthLimit) return;
    if (const cos::Array* array = value.as_array()) {
        for (const cos::Object& element : *array) {
            collect_charproc_streams_in_value(document, element, depth + 1, streams);
        }
    } else if (const cos::Dictionary* dict = value.as_dict()) {
        collect_charproc_streams(document, *dict, depth, streams);
    }
}

ColourUse scan_device_colour(const cos::Document& document, const ObjectList& objects) {
    ContentStreamSet streams;
    collect_page_contents(document, streams);
    for (const auto& [reference, object] : objects) {
        if (const cos::Dictionary* dict = dictionary_of(*object)) {
            // Each object starts again at depth 0. Fonts held as objects of their own are
            // therefore found from this list, without following references, which also rules out
            // endless cycles.
            collect_charproc_streams(document, *dict, 0, streams);
        }
    }

    ColourUse use;
    for (const auto& [reference, object] : objects) {
        const cos::Dictionary* dict = dictionary_of(*object);
        if (dict == nullptr) continue;
        note_default_spaces(document, *dict, use);
        // Resources may be direct, and then they are not in the object list themselves. Indirect
        // ones are met twice, which is harmless since flags are only set.
        if (const cos::Object* resources = cos::dict_get(*dict, "Resources")) {
            if (const std::optional<cos::Dictionary> r = cos::resolve_dict(document, *resources)) {
                note_default_spaces(document, *r, use);
            }
        }
        // The same key holds a dictionary in resources and a colour space in an image. Only a name
        // is classified here, so an image counts by its dictionary without its data being decoded.
        if (const cos::Object* space = cos::dict_get(*dict, "ColorSpace")) {
            const cos::SharedObject resolved = cos::resolve_object(document, *space);
            if (const cos::Name* name = resolved->as_name()) {
                classify_colour_space_name(use, name->bytes, false);
            }
        }
        const cos::Stream* stream = object->as_stream();
        // With all three device flags set, no stream can add anything, so decoding is skipped. The
        // loop still continues, because a later dictionary can set the default_rgb and
        // default_cmyk flags.
        if (stream == nullptr || (use.gray && use.rgb && use.cmyk)) continue;
        if (scanned_as_content(reference, *dict, streams)) scan_content(*stream, use);
    }
    return use;
}

}  // namespace ts::preflight
