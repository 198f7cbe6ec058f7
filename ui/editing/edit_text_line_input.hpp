#pragma once
// The field in which a paragraph of page text is typed in place: the text
// laid out in its own size, colour and style over the field's hidden text, the
// selection kept in byte offsets, the context menu, and the answer for the
// document view (commit, cancel or nothing).
#include <imgui.h>

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/editing/text_edit_session.hpp"
#include "ui/toolkit/color.hpp"
#include "ui/toolkit/font_id.hpp"
#include "ui/toolkit/sized_font.hpp"

namespace ts::ui {

// What the layouter reads of a session: a few numbers instead of a copy of
// every text region of the page.
struct LayoutSnapshot {
    double size = 12;  // page units
    std::array<double, 3> colour{0, 0, 0};
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool monospace = false;
    double line_pitch = 0;  // page units from one baseline to the next; 0: the font's own
    // The paragraph's own face among the page faces (empty: the interface's)
    // and its ascender to descender over its em.
    std::string face_key;
    float face_line_per_em = 0;
    // How far, in ems, the first baseline lies below where the face puts
    // it at the field's top: the page's, not the face's, ascent.
    float baseline_shift = 0;
};
LayoutSnapshot layout_snapshot(const TextEditSession& session);

// The distance from one line's top to the next in the region as the page
// shows it, in page units: the mean over its lines; 0 for one line.
double region_line_pitch(const edit::TextRegion& region);

// The word around byte `at` of the text (the run of characters other than
// white space it lies in or ends); an empty range at `at` between spaces.
std::pair<std::size_t, std::size_t> word_around(std::string_view text, std::size_t at);

// The screen sizes the text is laid out within, whatever the paragraph's
// size and the zoom.
struct DisplaySizeRange {
    float min = 4.0f;
    float max = 200.0f;
};

// One laid-out line: its byte range in the text and its offset from the
// field's text origin.
struct LaidOutRun {
    std::size_t start = 0;
    std::size_t end = 0;
    ImVec2 offset;
};
struct LaidOutText {
    FontId font;
    ImU32 colour = 0;
    bool italic = false;
    bool underline = false;
    float line_height = 0;
    std::vector<LaidOutRun> runs;
};

// The font the text is laid out in at the layout scale.
FontId line_input_font(const LayoutSnapshot& snapshot, float layout_scale,
                       DisplaySizeRange range = {});

// Lines at line feeds, in the snapshot's size, colour and style; `wrap_width`
// is kept for wrapping fields (this one grows with its lines instead).
LaidOutText line_input_layouter(const LayoutSnapshot& snapshot, float layout_scale,
                                std::string_view text, float wrap_width,
                                DisplaySizeRange range = {});

// The width of the widest laid-out line of the text, in the font of the
// layout (pushed here).
float laid_out_width(const LayoutSnapshot& snapshot, float layout_scale, std::string_view text,
                     DisplaySizeRange range = {});

// The character boundary of the laid-out text nearest `point` (an offset
// from the text origin), measured in the current font: the line under it,
// then the boundary nearest along that line.
std::size_t laid_out_offset_at(const LaidOutText& laid, std::string_view text, ImVec2 point);

// Opaque black or white for a caret over the text or its backing.
Color32 caret_colour(bool no_backing, Color32 text_colour, Color32 backing);

// The snapshot drawn in the paragraph's face when that face is baked (or
// being baked beside another size of it) and has every character of the
// text; else as it was, in the interface's.
LayoutSnapshot with_paragraph_face(LayoutSnapshot snapshot, std::string key, float line_per_em,
                                   float baseline_shift, float layout_scale,
                                   std::string_view text, DisplaySizeRange range = {});

// The font the line input's text is drawn in made current at its size
// (the paragraph's face when the snapshot names it) until the scope ends.
class LineInputFont {
  public:
    LineInputFont(const LayoutSnapshot& snapshot, float layout_scale, DisplaySizeRange range);
    ~LineInputFont();
    LineInputFont(const LineInputFont&) = delete;
    LineInputFont& operator=(const LineInputFont&) = delete;

  private:
    ImFont* face_ = nullptr;
    float kept_scale_ = 1.0f;
    std::optional<SizedFont> interface_;
};

struct LineInputValues {
    std::optional<LayoutSnapshot> snapshot;  // the session's own when none
    bool no_backing = false;
    Color32 text_colour{0, 0, 0, 255};
    Color32 backing{255, 255, 255, 255};
    TextEditSession& session;
    float layout_scale = 1;
    DisplaySizeRange display_size{};
    float box_width = 1;
    bool copy_allowed = true;
    bool move_cursor = false;
    std::optional<bool>& answer;  // true commit, false cancel
    bool hold_outside = false;    // the pointer is over a tool bar or panel
    bool hold_painting = false;   // the page painting holds the focus this frame
    bool repaint = false;         // written: the text changed
};

// The field's toolkit id; the document view asks whether it has the keyboard.
inline constexpr const char* kLineInputId = "##edit-text-line-input";

void edit_text_line_input(LineInputValues& values);

// The context menu's body; `paste` is set when "Paste and match
// formatting" was chosen.
struct LineInputMenuResult {
    bool close = false;
    bool paste = false;
};
LineInputMenuResult line_input_menu(TextEditSession& session, bool copy_allowed);

}  // namespace ts::ui
