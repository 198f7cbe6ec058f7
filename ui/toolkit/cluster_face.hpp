#pragma once
// One interface face opened for shaped clusters: HarfBuzz shapes text in it
// (positions in font units) and FreeType draws the shaped glyphs of a
// cluster into one bitmap at a bake's pixel height, sized as ImGui's
// FreeType builder sizes the face's single glyphs.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "fonts/hb_shaper.hpp"
#include "ui/toolkit/font_definitions.hpp"

struct FT_FaceRec_;
struct FT_LibraryRec_;

namespace ts::ui {

// A cluster drawn in coverage (0 to 255), placed from the pen on the
// baseline: `left` pixels to the right, `top` pixels down (negative above).
struct ClusterBitmap {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    float advance = 0.0f;
    std::vector<std::uint8_t> alpha;  // width * height, rows top down
};

class FreeTypeLibrary {
  public:
    FreeTypeLibrary();
    ~FreeTypeLibrary();
    FreeTypeLibrary(const FreeTypeLibrary&) = delete;
    FreeTypeLibrary& operator=(const FreeTypeLibrary&) = delete;
    FT_LibraryRec_* get() const { return library_; }

  private:
    FT_LibraryRec_* library_ = nullptr;
};

class ClusterFace {
  public:
    // A face without bytes (ImGui's built-in font) or that FreeType cannot
    // open is not usable. The library and the bytes outlive the face.
    ClusterFace(const FreeTypeLibrary& library, const FontData& data);
    ~ClusterFace();
    ClusterFace(const ClusterFace&) = delete;
    ClusterFace& operator=(const ClusterFace&) = delete;

    bool usable() const { return face_ != nullptr; }
    // The face's own glyph for the character, 0 when it has none.
    std::uint32_t glyph_of(char32_t c) const;
    // Left to right, the script taken from the text.
    std::vector<fonts::HbGlyph> shape(std::string_view text);
    // The glyphs at their shaped positions; an empty bitmap when nothing is
    // inked or the cluster would be larger than any interface text.
    ClusterBitmap draw(const std::vector<fonts::HbGlyph>& glyphs, unsigned pixel_height);
    float offset_factor() const { return offset_factor_; }

  private:
    FT_FaceRec_* face_ = nullptr;
    float offset_factor_ = 0.0f;
    std::unique_ptr<fonts::HbShaper> shaper_;
};

}  // namespace ts::ui
