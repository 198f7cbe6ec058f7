/*
 * Opens font programs through FreeType and reads glyph counts, em size and unscaled advances from
 * them. Opening a face first creates the calling thread's library object on demand, and the
 * resulting face is owned by a unique_ptr whose deleter hands it back to FreeType.
 */
#include "fonts/freetype_face.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

namespace ts::fonts {

namespace {

// One FreeType library per thread: FreeType serialises nothing itself.
class ThreadLibrary {
  public:
    ThreadLibrary() {
        if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
    }
    ~ThreadLibrary() {
        // FT_Done_FreeType also destroys the faces still open in the library, so a face must be
        // released before the thread that opened it ends.
        if (library_) FT_Done_FreeType(library_);
    }
    ThreadLibrary(const ThreadLibrary&) = delete;
    ThreadLibrary& operator=(const ThreadLibrary&) = delete;
    FT_Library get() const { return library_; }

  private:
    FT_Library library_ = nullptr;
};

FT_Library thread_library() {
    thread_local ThreadLibrary library;
    return library.get();
}

}  // namespace

void FreetypeFace::Deleter::operator()(FT_FaceRec_* face) const { FT_Done_Face(face); }

std::optional<FreetypeFace> FreetypeFace::open(FontProgram program) {
    FT_Library library = thread_library();
    if (!library) return std::nullopt;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, program.data(), static_cast<FT_Long>(program.size()), 0,
                           &face) != 0) {
        return std::nullopt;
    }
    return FreetypeFace(face);
}

std::uint32_t FreetypeFace::glyph_count() const {
    return static_cast<std::uint32_t>(face_->num_glyphs);
}

std::uint32_t FreetypeFace::units_per_em() const { return face_->units_per_EM; }

std::optional<std::int64_t> FreetypeFace::advance(std::uint32_t glyph) const {
    if (glyph >= glyph_count()) return std::nullopt;
    FT_Fixed advance = 0;
    // With FT_LOAD_NO_SCALE the advance arrives in plain font units, not as a 16.16 pixel value.
    if (FT_Get_Advance(face_.get(), glyph, FT_LOAD_NO_SCALE, &advance) != 0) return std::nullopt;
    return advance;
}

}  // namespace ts::fonts
