#pragma once
// Interface text over ImGui's font atlas: fonts by size and family, the
// atlas rebuilt between frames when fonts, glyphs, shaped clusters or the
// alpha gamma change, and text prepared for ImGui's left-to-right,
// glyph-per-code-point drawing.
#include <imgui.h>

#include <string>
#include <string_view>

#include "ui/toolkit/font_definitions.hpp"
#include "ui/toolkit/font_id.hpp"

namespace ts::ui {

// Hands new definitions to the context; the atlas follows at the next
// rebuild_fonts_if_needed.
void set_font_definitions(ImGuiContext* context, FontDefinitions definitions);

// Physical pixels per point of the window (its framebuffer scale): glyphs
// are baked at that density and drawn at their size in points.
void set_font_pixels_per_point(ImGuiContext* context, float pixels_per_point);

// Makes sure the text's code points are baked (from the next rebuild on).
void add_glyphs(ImGuiContext* context, std::string_view text);

// Rebuilds io.Fonts when the definitions, glyphs or pixel density changed
// or the style's font alpha gamma differs from the one baked. Call between frames; true
// when rebuilt, and the renderer must upload the font texture again.
bool rebuild_fonts_if_needed(ImGuiContext* context);

// The baked font for an id: the exact size when baked, else the nearest
// larger bake (or the largest) drawn at the asked size. font is nullptr
// before the first rebuild.
struct FontRef {
    ImFont* font = nullptr;
    float size = 13.0f;
};
FontRef font_for(ImGuiContext* context, FontId id);

// The size of a font id of the family whose em square is `em` pixels: a
// font's size is its line (ascender to descender), which is larger than
// its em. The size itself when the family's face can't be read.
float font_size_for_em(ImGuiContext* context, FontFamily family, float em);

// The font of an id made current for ImGui's own widgets at the asked size,
// as draw_text and text_size have it (a bake of another size is scaled),
// until the scope ends; nothing changes before the first rebuild.
class ScopedFont {
  public:
    explicit ScopedFont(FontId id);
    ~ScopedFont();
    ScopedFont(const ScopedFont&) = delete;
    ScopedFont& operator=(const ScopedFont&) = delete;

  private:
    bool pushed_ = false;
};

// Whether the text goes to ImGui as it is written: nothing right to left,
// no letter of a shaped script (ui/toolkit/cluster_shaping.hpp), no
// combining mark.
bool drawn_as_written(std::string_view text);

// Display-order text (right-to-left letter runs still logical, as the bidi
// module leaves them) turned into drawing order: each such run reversed,
// Arabic letters in their presentation forms; runs of the shaped scripts
// and letters with combining marks as the current context's clusters (a
// cluster's glyph is baked at the next rebuild; without a context nothing
// is shaped). The same text gives the same result until clusters are
// dropped or the fonts change.
std::string prepare_for_drawing(std::string_view display_text);

// The characters a cluster code point of prepared text stands for in the
// context; empty for any other code point.
std::string_view shaped_cluster_text(ImGuiContext* context, char32_t code);

// Prepared text with each cluster code point of the context written back
// as the characters it stands for: what a label says, for the widget tree
// (right-to-left runs stay as drawn).
std::string unshaped_text(ImGuiContext* context, std::string_view prepared);

// For text handed to ImGui's own widgets: the drawing form of display-order
// text (the text itself when drawn_as_written, else written into
// `storage`), with its code points registered for the atlas. Measure what
// is drawn: the prepared text.
std::string_view text_for_imgui(std::string_view display_text, std::string& storage);

// text_for_imgui as an owned string: for ImGui's text calls, tooltips and
// combo previews (as the "%s" argument where ImGui formats).
std::string imgui_text(std::string_view display_text);

// A widget label ("shown", "shown##id" or "shown###id") with its shown part
// prepared. The id must not follow the drawing form, whose cluster code
// points change when fonts do: a label drawn as written stays as it is,
// any other gets "###" and its source (or keeps its own "###id").
std::string imgui_label(std::string_view label);

// Draws display-order text; letter_spacing is added after every glyph.
void draw_text(ImDrawList* list, FontId id, ImVec2 pos, ImU32 color, std::string_view text,
               float letter_spacing = 0.0f);
ImVec2 text_size(FontId id, std::string_view text, float letter_spacing = 0.0f);

}  // namespace ts::ui
