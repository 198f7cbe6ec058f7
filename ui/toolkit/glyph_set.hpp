#pragma once
// The code points the font atlas bakes: Latin, Greek, Cyrillic and the
// interface's symbols, plus whatever the catalog and the drawn text hold.
#include <imgui.h>

#include <bitset>
#include <string_view>
#include <vector>

namespace ts::ui {

class GlyphSet {
  public:
    GlyphSet();
    // Adds the text's code points; true when any was new. ImGui 1.86 keeps
    // 16-bit glyph codes, so code points past U+FFFF are left out.
    bool add_text(std::string_view text);
    // Sorted ranges as ImGui wants them: pairs, then a terminating 0.
    std::vector<ImWchar> ranges() const;
    bool contains(char32_t c) const { return c < kCodes && code_points_.test(c); }

  private:
    // One bit a 16-bit code: asked for every text drawn, every frame.
    static constexpr std::size_t kCodes = 0x10000;
    std::bitset<kCodes> code_points_;
};

}  // namespace ts::ui
