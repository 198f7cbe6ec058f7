#pragma once
// One line of controls in the interface's reading direction: left to right,
// or in a right-to-left interface from the row's right edge leftwards, so the
// first control stands at the right.
#include <imgui.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace ts::ui {

// Whether a row's controls take further lines where they would pass its
// far edge, and where such a line starts: under the row's second control
// (the first choice after a label), or at the row's start (a sentence with
// fields in it). Only a row of a fixed width wraps: in a table column or a
// window that fits its content, the width follows the row instead.
enum class RowWrap : std::uint8_t { No, UnderSecond, AtStart };

class ControlRow {
  public:
    // The row starts at the cursor and is `width` wide (the available width
    // where negative).
    explicit ControlRow(float width = -1.0f, RowWrap wrap = RowWrap::No);

    // Puts the cursor where the next control, `width` wide and `height`
    // high, goes: on the row's line, `spacing` after the control before it
    // (the item spacing where negative), and vertically centred on its
    // controls' height (a height of 0 is the frame height). In a wrapping
    // row, a control that would pass the far edge starts a line below (from
    // the third on under the second, or from the second on at the start),
    // so that a longer translation wraps instead of running out of the
    // dialog.
    void place(float width, float height = 0.0f, float spacing = -1.0f);
    // The width left on the current line for the next control, after
    // `spacing` (the item spacing where negative): what a field that may be
    // narrower than it would like can take.
    float room(float spacing = -1.0f) const;

  private:
    bool right_to_left_;
    RowWrap wrap_;
    ImVec2 start_;
    float near_edge_;  // where the row starts: its left, or in right to left its right edge
    float far_edge_;
    float left_;  // the left edge of the controls placed so far
    float line_bottom_ = 0.0f;
    float wrap_edge_ = 0.0f;  // the second control's near edge, where a wrapped line starts
    int placed_ = 0;
};

// The width of a one-line label of display text (nothing after "##").
float label_width(std::string_view text);

// One control of a row: the width it takes, how it draws itself where the
// cursor stands, and the space before it on its line (the item spacing where
// negative).
struct RowControl {
    float width;
    std::function<void()> draw;
    float spacing = -1.0f;
};

// A label of display text, aligned to the frames beside it.
RowControl label_control(std::string_view text);
// The same in a colour of its own (a page count in a sentence's secondary colour).
RowControl label_control(std::string_view text, ImU32 colour);

// Draws the controls on one line; where they would pass the row's width (the
// available width where negative), those from `wrap_at` on take a line of
// their own below, so that none is cut off at the edge (a narrow dialog, or
// another language's longer labels).
void wrapping_row(std::span<const RowControl> row, std::size_t wrap_at, float width = -1.0f);

// A sentence with fields in it ("From {from} to {to} of 12") as the controls
// of a row: its text between the fields as labels and each "{name}" as the
// field of that name, in the order of the sentence, so that a translation
// puts the fields where its grammar has them. With a `lead`, the text
// before the first field is that control's label (the radio button the
// sentence belongs to). The labels point into `sentence`, which must
// outlive the row.
struct SentenceField {
    std::string_view name;
    RowControl control;
};
std::vector<RowControl> sentence_controls(
    std::string_view sentence, std::span<const SentenceField> fields,
    const std::function<RowControl(std::string_view)>& lead = {});

// The width of a toolkit button showing `label`.
float toolkit_button_width(std::string_view label);

}  // namespace ts::ui
