#pragma once
// The installed face fontconfig matches for a family, weight and posture:
// what a document that names a typeface is drawn with when the font layer
// may embed it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ts::fonts {

struct SystemFace {
    std::shared_ptr<const std::vector<std::uint8_t>> program;
    std::string family;      // the face's own family name
    std::string postscript;  // its PostScript name
};

// fontconfig's best match, read and checked by the font layer's gate for
// embedding (load_font_file); nothing when there is none, when the match is
// one face of a collection, or when the gate refuses it. Reads at most
// kMaxFontProgramSize bytes.
std::optional<SystemFace> match_system_font(std::string_view family, bool bold, bool italic);

// The same for drawing on the screen only: any single-face program of at
// most kMaxFontProgramSize bytes whose names read (a CFF OpenType face the
// gate for embedding refuses among them); the caller opens it to check it.
std::optional<SystemFace> match_system_font_for_drawing(std::string_view family, bool bold,
                                                        bool italic);

}  // namespace ts::fonts
