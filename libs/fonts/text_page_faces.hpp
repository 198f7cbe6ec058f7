#pragma once
// The faces new text draws with (text pages, comment and field appearances):
// Helvetica with WinAnsi codes, or a face the caller draws with, for what it
// encodes, else the first built-in fallback face that maps the character,
// embedded as a composite font with a Unicode map.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cos/document.hpp"
#include "fonts/char_map.hpp"
#include "fonts/sfnt_tables.hpp"

namespace ts::fonts {

// A face of the caller's, whose font resource it names, that text tries
// before the fallback faces.
struct FirstFace {
    // The string bytes that show the character; nothing when the face lacks it.
    std::function<std::optional<std::string>(char32_t)> codes;
    // Thousandths of an em.
    std::function<std::uint16_t(char32_t)> units;
};

class TextPageFaces {
  public:
    // The face index Helvetica, or the first face given in its place,
    // answers with.
    static constexpr int kHelvetica = -1;

    // Helvetica alone, or Helvetica (or `first`) and the built-in fallback
    // faces; `helvetica_resource` is the resource name the caller gives
    // Helvetica or its own first face.
    static TextPageFaces helvetica_only();
    static TextPageFaces with_fallbacks(std::string helvetica_resource = "F1",
                                        std::optional<FirstFace> first = std::nullopt);

    // How a face's program is stored: cut down to the glyphs the text shows
    // (a page written once), or whole and shared by every font of the
    // document that embeds it (appearances, redrawn with new text as the
    // user edits them).
    enum class Programs { subset, whole_shared };

    // Embeds into the document each face that draws characters of `text`,
    // entering its font into `fonts`; a face the document refuses draws
    // nothing after.
    void embed(cos::Document& document, std::string_view text, cos::Dictionary& fonts,
               Programs programs);

    // The face that draws `c`: kHelvetica, a face index, or nothing. Before
    // embed, any face that maps it; after, only embedded faces.
    std::optional<int> face_of(char32_t c) const;

    // Thousandths of an em, in the face that draws `c`.
    std::uint16_t units(char32_t c) const;
    // The advance of `line` at `size`, in the faces that draw it.
    double width(std::string_view line, double size) const;

    // The text-showing operators of one line at `size`, its right-to-left
    // runs in visual order; `current` is the face the text state holds,
    // updated.
    std::string show_line(std::string_view line, double size, int& current) const;

  private:
    struct Face {
        FontProgram program;
        std::string postscript;
        CharMap map;
        double units_per_em = 1000;
        std::map<char32_t, std::uint16_t> codes;  // filled by embed
        std::string resource;                     // empty until embedded
    };
    std::vector<Face> faces_;
    std::optional<FirstFace> first_;
    std::string helvetica_resource_ = "F1";
    bool embedded_ = false;
};

}  // namespace ts::fonts
