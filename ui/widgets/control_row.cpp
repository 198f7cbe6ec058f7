/*
 * Lays controls out in a row that runs from the left or, in a right-to-left language, from the
 * right, and wraps it when asked. ControlRow::place sets the cursor for the next control, so it is
 * called just before that control is drawn and reads the previous one's rectangle from ImGui.
 * sentence_controls turns a translated sentence with named fields into a list of controls, and
 * wrapping_row measures such a list and draws it through ControlRow.
 */
#include "ui/widgets/control_row.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "ui/i18n/languages.hpp"
#include "ui/toolkit/text.hpp"

namespace ts::ui {

namespace {

float row_width_or_available(float width) {
    return width < 0.0f ? ImGui::GetContentRegionAvail().x : width;
}

}  // namespace

// The near edge is where the row starts, the far edge where it runs out. Starting at x 8 with a
// width of 300, they are 8 and 308, or 308 and 8 from right to left. The edges are computed from
// start_, so it must be declared before them in the class.
ControlRow::ControlRow(float width, RowWrap wrap)
    : right_to_left_(current_language().right_to_left),
      wrap_(wrap),
      start_(ImGui::GetCursorScreenPos()),
      near_edge_(right_to_left_ ? start_.x + row_width_or_available(width) : start_.x),
      far_edge_(right_to_left_ ? start_.x : start_.x + row_width_or_available(width)),
      left_(near_edge_) {}

void ControlRow::place(float width, float height, float spacing) {
    const float frame = ImGui::GetFrameHeight();
    // Centres a lower control on the frame height: 18 high in a frame of 24 moves down by 3. A
    // height of 0 stands for a full frame, and a taller control is not moved.
    const float lower = std::max(0.0f, (frame - (height > 0.0f ? height : frame)) * 0.5f);
    const float gap = spacing < 0.0f ? ImGui::GetStyle().ItemSpacing.x : spacing;
    // Tracks the lowest control so far, so a wrapped line clears a tall one earlier in the row.
    if (placed_ > 0) line_bottom_ = std::max(line_bottom_, ImGui::GetItemRectMax().y);
    // Half a point of slack keeps rounding from wrapping a control that just fits.
    const bool passes_far_edge = right_to_left_
                                     ? left_ - gap - width < far_edge_ - 0.5f
                                     : ImGui::GetItemRectMax().x + gap + width > far_edge_ + 0.5f;
    // With AtStart, lines wrap under the first control. Otherwise they align under the second,
    // which itself must stay on the first line because its position sets that edge.
    const int first_to_wrap = wrap_ == RowWrap::AtStart ? 1 : 2;
    if (wrap_ != RowWrap::No && placed_ >= first_to_wrap && passes_far_edge) {
        start_.y = line_bottom_ + ImGui::GetStyle().ItemSpacing.y;
        const float x = right_to_left_ ? wrap_edge_ - width : wrap_edge_;
        left_ = x;
        ImGui::SetCursorScreenPos(ImVec2(x, start_.y + lower));
        ++placed_;
        return;
    }
    // SameLine keeps the line's text offset; the position is then set anew,
    // since the line's top would follow a lowered control.
    if (placed_ > 0) ImGui::SameLine(0.0f, spacing);
    float x = ImGui::GetCursorScreenPos().x;
    if (right_to_left_) {
        // From right to left the position comes from the width: after a control whose left edge is
        // 208, one 60 wide with a gap of 8 starts at 140. A wrong width would shift the controls
        // after it.
        x = left_ - (placed_ > 0 ? gap : 0.0f) - width;
        left_ = x;
    }
    if (placed_ == (wrap_ == RowWrap::AtStart ? 0 : 1)) wrap_edge_ = right_to_left_ ? x + width : x;
    ImGui::SetCursorScreenPos(ImVec2(x, start_.y + lower));
    // The row's text sits at the frame padding, so labels and themed
    // controls line up with its fields.
    if (placed_ == 0) ImGui::AlignTextToFramePadding();
    ++placed_;
}

// Reads the last item's rectangle when running left to right, so ask before drawing anything else.
float ControlRow::room(float spacing) const {
    const float gap = placed_ == 0     ? 0.0f
                      : spacing < 0.0f ? ImGui::GetStyle().ItemSpacing.x
                                       : spacing;
    if (right_to_left_) return left_ - gap - far_edge_;
    const float next = placed_ == 0 ? start_.x : ImGui::GetItemRectMax().x + gap;
    return far_edge_ - next;
}

float label_width(std::string_view text) {
    std::string storage;
    const std::string shown(text_for_imgui(text, storage));
    return ImGui::CalcTextSize(shown.c_str(), nullptr, true).x;
}

float toolkit_button_width(std::string_view label) {
    return label_width(label) + ImGui::GetStyle().FramePadding.x * 2.0f;
}

// "Every {n} days" with a field n gives the label "Every", the field's control and the label
// "days". The labels keep views into `sentence`, which must outlive the drawing of the row.
std::vector<RowControl> sentence_controls(std::string_view sentence,
                                          std::span<const SentenceField> fields,
                                          const std::function<RowControl(std::string_view)>& lead) {
    std::vector<RowControl> row;
    const auto add_text = [&](std::string_view piece) {
        // The row's spacing stands for the spaces around a field.
        const std::size_t first = piece.find_first_not_of(' ');
        piece = first == std::string_view::npos
                    ? std::string_view{}
                    : piece.substr(first, piece.find_last_not_of(' ') - first + 1);
        // `lead` gets the first piece even if it is empty, as when the sentence opens with a
        // field.
        if (row.empty() && lead) {
            row.push_back(lead(piece));
        } else if (!piece.empty()) {
            row.push_back(label_control(piece));
        }
    };
    std::size_t at = 0;
    while (at < sentence.size()) {
        const std::size_t open = sentence.find('{', at);
        const std::size_t close =
            open == std::string_view::npos ? open : sentence.find('}', open + 1);
        // Without a complete pair of braces, the rest is plain text, added after the loop.
        if (close == std::string_view::npos) break;
        const std::string_view name = sentence.substr(open + 1, close - open - 1);
        const auto field = std::find_if(fields.begin(), fields.end(),
                                        [&](const SentenceField& f) { return f.name == name; });
        // A name that is no field stays in the text, as fill_placeholders leaves it.
        if (field == fields.end()) {
            add_text(sentence.substr(at, close + 1 - at));
        } else {
            add_text(sentence.substr(at, open - at));
            row.push_back(field->control);
        }
        at = close + 1;
    }
    add_text(sentence.substr(std::min(at, sentence.size())));
    return row;
}

RowControl label_control(std::string_view text) {
    return {label_width(text), [text] {
                std::string storage;
                ImGui::AlignTextToFramePadding();
                ImGui::TextUnformatted(std::string(text_for_imgui(text, storage)).c_str());
            }};
}

RowControl label_control(std::string_view text, ImU32 colour) {
    RowControl control = label_control(text);
    // The old draw is moved into the new closure before being replaced, so the closure doesn't
    // call itself.
    control.draw = [plain = std::move(control.draw), colour] {
        ImGui::PushStyleColor(ImGuiCol_Text, colour);
        plain();
        ImGui::PopStyleColor();
    };
    return control;
}

namespace {

// Leaves out the first control's spacing, as place does.
float row_width(std::span<const RowControl> row) {
    float width = 0.0f;
    for (std::size_t i = 0; i < row.size(); ++i) {
        const float spacing =
            row[i].spacing < 0.0f ? ImGui::GetStyle().ItemSpacing.x : row[i].spacing;
        width += row[i].width + (i > 0 ? spacing : 0.0f);
    }
    return width;
}

}  // namespace

void wrapping_row(std::span<const RowControl> row, std::size_t wrap_at, float width) {
    width = row_width_or_available(width);
    const bool wrap = row_width(row) > width;
    std::optional<ControlRow> line;
    for (std::size_t i = 0; i < row.size(); ++i) {
        // A new ControlRow starts at the cursor, which is below the finished line. The row breaks
        // at `wrap_at` alone, and only when its whole width doesn't fit.
        if (!line || (wrap && i == wrap_at)) line.emplace(width);
        line->place(row[i].width, 0.0f, row[i].spacing);
        row[i].draw();
    }
}

}  // namespace ts::ui
