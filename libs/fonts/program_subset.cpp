/*
 * Cuts a font program down with HarfBuzz's subsetter: the bytes become a blob, the blob a face,
 * and the shown glyphs and characters fill a subset input that drives the cut. The blob only
 * borrows the caller's bytes, which must stay valid for the whole call, while the result is an
 * independent copy. Owning pointers release the HarfBuzz objects on each early return.
 */
#include "fonts/program_subset.hpp"

#include <hb-subset.h>
#include <hb.h>

#include <memory>

#include "base/utf8.hpp"

namespace ts::fonts {
namespace {

struct BlobDeleter {
    void operator()(hb_blob_t* blob) const { hb_blob_destroy(blob); }
};
struct FaceDeleter {
    void operator()(hb_face_t* face) const { hb_face_destroy(face); }
};
struct InputDeleter {
    void operator()(hb_subset_input_t* input) const { hb_subset_input_destroy(input); }
};

}  // namespace

std::expected<std::vector<std::uint8_t>, std::string> subset_program(
    FontProgram program, std::span<const ShapedGlyph> glyphs) {
    // HarfBuzz takes the length as an unsigned int, so a larger size would be truncated by the
    // cast below.
    if (program.size() > UINT32_MAX) return std::unexpected("the font program is too large");
    const std::unique_ptr<hb_blob_t, BlobDeleter> blob(hb_blob_create_or_fail(
        reinterpret_cast<const char*>(program.data()), static_cast<unsigned>(program.size()),
        HB_MEMORY_MODE_READONLY, nullptr, nullptr));
    if (!blob) return std::unexpected("the font program cannot be read");
    const std::unique_ptr<hb_face_t, FaceDeleter> face(hb_face_create(blob.get(), 0));
    // `hb_face_create` gives an empty face rather than null for unreadable data, so bad input
    // shows up as a glyph count of 0.
    const unsigned count = hb_face_get_glyph_count(face.get());
    if (count == 0) return std::unexpected("the font program has no glyphs");
    const std::unique_ptr<hb_subset_input_t, InputDeleter> input(hb_subset_input_create_or_fail());
    if (!input) return std::unexpected("the font program cannot be cut down");
    // Both sets belong to `input` and must not be destroyed separately.
    hb_set_t* kept = hb_subset_input_glyph_set(input.get());
    hb_set_t* characters = hb_subset_input_unicode_set(input.get());
    hb_set_add(kept, 0);
    for (const ShapedGlyph& glyph : glyphs) {
        // Ids run from 0 to count - 1; with 100 glyphs, id 120 is skipped, though its text still
        // adds characters.
        if (glyph.glyph < count) hb_set_add(kept, glyph.glyph);
        for (const char32_t c : base::code_points(glyph.text)) hb_set_add(characters, c);
    }
    // The document shows glyphs by index: no substitutions take more in.
    hb_set_t* dropped = hb_subset_input_set(input.get(), HB_SUBSET_SETS_DROP_TABLE_TAG);
    for (const char* tag : {"GSUB", "GPOS", "GDEF", "morx", "kerx"})
        hb_set_add(dropped, hb_tag_from_string(tag, 4));
    // Without this flag the kept glyphs would be renumbered: with 0 and 40 kept, 40 would become
    // 1.
    hb_subset_input_set_flags(input.get(), HB_SUBSET_FLAGS_RETAIN_GIDS);
    const std::unique_ptr<hb_face_t, FaceDeleter> cut(hb_subset_or_fail(face.get(), input.get()));
    if (!cut) return std::unexpected("the font program cannot be cut down");
    const std::unique_ptr<hb_blob_t, BlobDeleter> bytes(hb_face_reference_blob(cut.get()));
    unsigned length = 0;
    const char* data = hb_blob_get_data(bytes.get(), &length);
    if (data == nullptr || length == 0)
        return std::unexpected("the font program cannot be cut down");
    return std::vector<std::uint8_t>(data, data + length);
}

}  // namespace ts::fonts
