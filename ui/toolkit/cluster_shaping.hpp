#pragma once
// Interface text of the scripts whose letters change shape and place with
// their neighbours (Devanagari, Telugu, Tamil and the other Indic scripts,
// Thai, Lao, Tibetan, Myanmar, Khmer) and letters with combining marks:
// HarfBuzz cuts such text into clusters in the face the font family picks,
// and each cluster that is more than one plain glyph becomes one glyph of
// the font atlas (drawn by FreeType at HarfBuzz's positions in every bake)
// under a private-use code point, so ImGui draws it whole. Other text
// keeps its code points.
#include <imgui.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/toolkit/cluster_face.hpp"
#include "ui/toolkit/cluster_table.hpp"
#include "ui/toolkit/font_definitions.hpp"

namespace ts::ui {

// A letter of the scripts above.
bool is_shaped_script_char(char32_t c);
// A combining mark of the blocks that combine with any script (accents on
// Latin, Greek and Cyrillic letters).
bool is_combining_mark(char32_t c);

// The longest cluster drawn as one glyph; longer ones keep their code points.
inline constexpr std::size_t kMaxClusterBytes = 64;

struct ShapedBake {
    ImFont* font = nullptr;
    FontFamily family = FontFamily::Proportional;
    float pixels = 0.0f;  // the bake's size in pixels
};

class ClusterShaper {
  public:
    // Appends a run of one shaped script (with its marks and joiners) as
    // clusters; false when a cluster kept its code points because every
    // cluster code point was taken.
    bool append_run(std::string& out, std::string_view run, const FontDefinitions& fonts,
                    std::uint64_t frame);
    // Appends a letter with its combining marks as one precomposed
    // character when Unicode has one, else as one cluster.
    bool append_marked(std::string& out, std::string_view letter, const FontDefinitions& fonts,
                       std::uint64_t frame);

    ClusterTable& table() { return table_; }
    // Faces and clusters go: the definitions changed.
    void reset();
    // The drawn bitmaps go (kept for the next rebuild otherwise): the
    // pixel density changed, so every bake has another size.
    void forget_drawings();

    // Adds a custom glyph for every cluster to every bake (before the
    // atlas is built), then fills their pixels (after).
    struct PendingGlyph {
        ImFont* font = nullptr;
        int rect = -1;
        char32_t code = 0;
        const ClusterBitmap* bitmap = nullptr;
    };
    std::vector<PendingGlyph> add_to_atlas(ImFontAtlas& atlas, const std::vector<ShapedBake>& bakes,
                                           const FontDefinitions& fonts);
    static void finish_atlas(ImFontAtlas& atlas, const std::vector<PendingGlyph>& pending);

  private:
    ClusterFace* face(const std::string& name, const FontDefinitions& fonts);
    // The first font of the family with a glyph for `c`; nullptr when none.
    const std::string* font_for_char(FontFamily family, char32_t c, const FontDefinitions& fonts);
    bool append_cluster(std::string& out, std::string_view text, const std::string& face,
                        std::uint64_t frame);

    FreeTypeLibrary library_;
    std::map<std::string, std::unique_ptr<ClusterFace>, std::less<>> faces_;
    ClusterTable table_;
};

}  // namespace ts::ui
