#pragma once
// A FreeType face over a borrowed font program, for outlines and advances.
// A face belongs to one thread at a time; FreeType's library object is kept
// per thread so that faces may be opened on any thread at once.
#include <cstdint>
#include <memory>
#include <optional>

#include "fonts/sfnt_tables.hpp"

struct FT_FaceRec_;

namespace ts::fonts {

class FreetypeFace {
  public:
    // The first face of the program; nothing when FreeType cannot open it.
    // The program must outlive the face.
    static std::optional<FreetypeFace> open(FontProgram program);

    FT_FaceRec_* get() const { return face_.get(); }
    std::uint32_t glyph_count() const;
    // Units per em as FreeType reads them from `head` (FreeType refuses faces
    // below 16).
    std::uint32_t units_per_em() const;
    // Horizontal advance in font units; nothing for a glyph the font lacks.
    std::optional<std::int64_t> advance(std::uint32_t glyph) const;

  private:
    struct Deleter {
        void operator()(FT_FaceRec_* face) const;
    };
    explicit FreetypeFace(FT_FaceRec_* face) : face_(face) {}

    std::unique_ptr<FT_FaceRec_, Deleter> face_;
};

}  // namespace ts::fonts
