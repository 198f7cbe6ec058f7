/*
 * Looks in a document for a font or font program equal to one about to be embedded. Candidates
 * come from font resources with the embedded-font prefix, followed down to their font file by
 * read_embedded_font_chain, or from a scan over the document's objects. A program match in any of
 * the searches goes through full_font_stream_matches, which compares the decoded bytes in full. A
 * candidate that is malformed or cannot be decoded counts as different, and the search goes on.
 */
#include "fonts/embedded_font_reuse.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

namespace ts::fonts {

namespace {

bool bytes_equal(const cos::Bytes& bytes, std::span<const std::uint8_t> expected) {
    return std::ranges::equal(bytes, expected);
}

bool length1_matches(const cos::Dictionary& dict, std::size_t length) {
    const cos::Object* value = cos::dict_get(dict, "Length1");
    if (!value) return false;
    // The sign is tested before the cast, which would turn a negative number into a huge length.
    if (const std::int64_t* i = value->as_int())
        return *i >= 0 && static_cast<std::uint64_t>(*i) == length;
    if (const double* r = value->as_real()) {
        return std::trunc(*r) == *r && *r == static_cast<double>(length);
    }
    return false;
}

bool stream_decodes_to(const cos::Document& document, const cos::Object* object,
                       std::span<const std::uint8_t> expected) {
    // A null object stands for a missing dictionary entry, so callers can pass the result of
    // dict_get unchecked.
    if (!object) return false;
    const auto data = decode_font_stream(document, *object);
    return data && bytes_equal(*data, expected);
}

// Calls `visit` with the value of each "TSFull" entry, at most 256 of them,
// until it returns true.
void for_each_embedded_font(
    const cos::Dictionary& resources,
    const std::function<bool(const std::string&, const cos::Object&)>& visit) {
    std::size_t examined = 0;
    for (const cos::DictEntry& entry : resources.entries) {
        if (!entry.key.starts_with(kEmbeddedFontPrefix)) continue;
        // Counts entries with the prefix, whether or not they turn out to be usable fonts. The
        // counter reaches the limit after 256 visits, so the 257th such entry ends the walk
        // unvisited.
        if (examined++ == kMaxReuseCandidates) return;
        if (visit(entry.key, entry.value)) return;
    }
}

}  // namespace

// Follows the font dictionary to its descendant, the descriptor and the font file, and gives
// nothing as soon as a link is missing.
std::optional<EmbeddedFontChain> read_embedded_font_chain(const cos::Document& document,
                                                          const cos::Object& value) {
    auto type0 = resolve_dictionary(document, &value);
    if (!type0) return std::nullopt;
    auto cid_font = descendant_font(document, **type0, type0->holder());
    if (!cid_font) return std::nullopt;
    const auto descriptor = cid_font->dictionary(document, "FontDescriptor");
    if (!descriptor) return std::nullopt;
    const cos::Object* file = cos::dict_get(**descriptor, "FontFile2");
    // FontFile3 is consulted when FontFile2 is absent, not when FontFile2 is present but unusable.
    if (!file) file = cos::dict_get(**descriptor, "FontFile3");
    const cos::Reference* ref = file ? file->as_ref() : nullptr;
    // The chain hands out a reference for others to share, so a font file that is not given as a
    // reference cannot be used.
    if (!ref) return std::nullopt;
    return EmbeddedFontChain{std::move(*type0), std::move(*cid_font), *ref};
}

std::optional<cos::Bytes> decode_font_stream(const cos::Document& document,
                                             const cos::Object& object) {
    return decode_stream_object(*fetch_value(document, &object), kCompareDecodeLimit);
}

bool full_font_stream_matches(const cos::Document& document, const cos::Object& object,
                              FontProgram program) {
    const FetchedObject fetched = fetch_value(document, &object);
    const cos::Stream* stream = fetched->as_stream();
    // The marker and the length are read from the dictionary first, so that unrelated streams are
    // turned away without being decoded. This matters most in the document scan, which runs this
    // test on thousands of objects.
    if (!stream || !cos::dict_contains(stream->dict, "TSFullFont") ||
        !length1_matches(stream->dict, program.size())) {
        return false;
    }
    // A matching Length1 is just a claim of the file, so the content decides. A program larger
    // than the decode limit finds no match.
    const auto data = decode_stream_object(*fetched, kCompareDecodeLimit);
    return data && bytes_equal(*data, program);
}

bool font_file_matches_program(const cos::Document& document, cos::Reference font_file,
                               FontProgram program) {
    return full_font_stream_matches(document, cos::Object(font_file), program);
}

// Tests run from cheap to costly: the name, the two small streams, then the whole program. All
// must agree, because the caller reuses the complete font under the returned name and not just its
// program.
std::optional<std::string> find_identical_embedded_font(const cos::Document& document,
                                                        const cos::Dictionary& resources,
                                                        const EmbeddedFontParts& parts) {
    std::optional<std::string> found;
    for_each_embedded_font(resources, [&](const std::string& key, const cos::Object& value) {
        const auto chain = read_embedded_font_chain(document, value);
        if (!chain) return false;
        if (cos::dict_get_name(*chain->type0, "BaseFont") != parts.base_name) return false;
        if (!stream_decodes_to(document, cos::dict_get(*chain->type0, "ToUnicode"),
                               text_bytes(parts.unicode_cmap))) {
            return false;
        }
        // A TrueType font keeps its glyph map on the descendant, a CFF font as the Encoding of the
        // Type0 dictionary; `parts.glyph_map` must hold the matching kind.
        const cos::Object* glyph_map = cos::dict_get(*chain->cid_font, "CIDToGIDMap");
        if (!glyph_map) glyph_map = cos::dict_get(*chain->type0, "Encoding");
        if (!stream_decodes_to(document, glyph_map, parts.glyph_map)) return false;
        if (!font_file_matches_program(document, chain->font_file, parts.program)) return false;
        // Returning true ends the walk, so the first identical font in resource order is the
        // answer.
        found = key;
        return true;
    });
    return found;
}

// Asks less than find_identical_embedded_font: names and maps may differ, since just the font file
// is to be shared by a new font.
std::optional<cos::Reference> find_font_file_in_resources(const cos::Document& document,
                                                          const cos::Dictionary& resources,
                                                          FontProgram program) {
    std::optional<cos::Reference> found;
    for_each_embedded_font(resources, [&](const std::string&, const cos::Object& value) {
        const auto chain = read_embedded_font_chain(document, value);
        if (!chain || !font_file_matches_program(document, chain->font_file, program)) return false;
        found = chain->font_file;
        return true;
    });
    return found;
}

std::optional<cos::Reference> find_font_file_in_document(const cos::Document& document,
                                                         FontProgram program) {
    cos::DocumentCopy copy = cos::clone_document(document);
    const std::vector<std::uint32_t> numbers = cos::object_numbers(document);
    // Objects beyond the limit are not looked at, so an empty result does not prove that the
    // document lacks the program.
    const std::size_t count = std::min(numbers.size(), kMaxScannedObjects);
    for (std::size_t i = 0; i < count; ++i) {
        const cos::SharedObject object = cos::get_object_trimming_cache(copy, numbers[i]);
        if (full_font_stream_matches(copy.document, *object, program)) {
            // The copy serves for reading alone; number and generation are those of the original
            // document, where the reference will be used.
            return cos::Reference{numbers[i], cos::object_generation(document, numbers[i])};
        }
    }
    return std::nullopt;
}

}  // namespace ts::fonts
