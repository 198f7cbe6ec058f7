/*
 * Turns the text typed for a requested comment into one pending document edit. The open request
 * lives in the layer state together with the quadrilaterals of a replacement; comment_composer
 * draws the window over it each frame and writes the typed text straight into it. Confirming
 * builds the edit through replacement_edit or composed_edit and places it in the caller's slot,
 * while cancelling builds nothing. Both ways end in close_request, which clears the request and
 * the quadrilaterals together so that neither outlives the other.
 */
#include "ui/comments/comment_composer.hpp"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "base/white_space.hpp"
#include "ui/canvas/tab_state.hpp"
#include "ui/comments/comment_drawing.hpp"
#include "ui/comments/comment_layer_state.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/toolkit/named_keys.hpp"
#include "ui/widgets/fitted_buttons.hpp"

namespace ts::ui {

namespace {

// Indexed by the value of CommentTextKind in composer_title, so the order here must follow that
// enum.
constexpr std::array<std::string_view, 6> kTitles = {
    "Sticky note", "Text box", "Callout", "Inserted text", "Replacement text", "Edit comment"};
constexpr float kTextWidth = 280.0f;
constexpr float kTextHeight = 72.0f;
// Points between a callout's box and the bend of its line.
constexpr double kCalloutKnee = 12.0;

void close_request(CommentLayerState& state) {
    state.text_request.reset();
    state.replace_quads.clear();
}

// A new comment needs some text; clearing a comment's text is an edit too.
bool can_confirm(const CommentTextRequest& request) {
    return request.kind == CommentTextKind::EditText ||
           !base::trim_white_space(request.text).empty();
}

// The edited comment's text as the tab last read it; none when the tab's
// reading holds no such comment.
std::optional<std::string> edited_comment_text(const CommentTextRequest& request,
                                               std::span<const annot::CommentRecord> records) {
    // A comment without contents reads as an empty string, so an untouched empty edit box compares
    // equal to it and is not taken for a change.
    for (const annot::CommentRecord& record : records)
        if (record.page == request.page && record.index == request.index)
            return record.contents.value_or("");
    return std::nullopt;
}

// The box's corners as the new comment's two points.
std::pair<annot::Point, annot::Point> corners(const std::array<double, 4>& box) {
    return {{box[0], box[1]}, {box[2], box[3]}};
}

// The bend of a callout's line: outside the box's side that faces the tip,
// at most halfway from that side to the tip.
annot::Point callout_knee(const std::array<double, 4>& box, annot::Point tip) {
    // Left and right are tried before above and below, so a tip lying diagonally off the box gets
    // its bend beside it at mid height. With x0 = 100, a tip at x = 40 gives min(12, 30) and a
    // bend at x = 88; a tip at x = 90 gives min(12, 5) and a bend at x = 95.
    const auto [x0, y0, x1, y1] = box;
    const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    if (tip.x < x0) return {x0 - std::min(kCalloutKnee, (x0 - tip.x) / 2), cy};
    if (tip.x > x1) return {x1 + std::min(kCalloutKnee, (tip.x - x1) / 2), cy};
    if (tip.y > y1) return {cx, y1 + std::min(kCalloutKnee, (tip.y - y1) / 2)};
    // Also reached when the tip lies inside the box. The distance is then negative, and the clamp
    // to zero puts the bend on the lower edge instead of inside.
    return {cx, y0 - std::max(std::min(kCalloutKnee, (y0 - tip.y) / 2), 0.0)};
}

// A new comment's kind from its request; none for the other requests.
std::optional<std::pair<CommentKind, annot::NewCommentKind>> new_comment_kind(
    const CommentTextRequest& request, std::uint16_t rotation) {
    switch (request.kind) {
        case CommentTextKind::Note: {
            annot::kinds::StickyNote note;
            note.position = annot_point_of(request.point);
            return std::pair{CommentKind::Note, annot::NewCommentKind{note}};
        }
        case CommentTextKind::TextBox: {
            annot::kinds::TextBox box;
            // The box is fitted with the font size the new comment itself carries, so the two have
            // to stay the same value for the text to fit.
            std::tie(box.a, box.b) =
                corners(fit_text_box(request.point, request.text, box.font_size, rotation));
            return std::pair{CommentKind::TextBox, annot::NewCommentKind{box}};
        }
        case CommentTextKind::Callout: {
            annot::kinds::Callout callout;
            const auto box = fit_text_box(request.point, request.text, callout.font_size, rotation);
            std::tie(callout.a, callout.b) = corners(box);
            // The line points at `first`, while the box was placed from `point`. The knee is
            // computed after the tip because it depends on it.
            callout.tip = annot_point_of(request.first);
            callout.knee = callout_knee(box, callout.tip);
            return std::pair{CommentKind::Callout, annot::NewCommentKind{callout}};
        }
        case CommentTextKind::Caret: {
            // As tall as the request's height, centred on its point and
            // reaching a little further below it than above.
            const double h = std::clamp(request.first.x, 4.0, 36.0);
            // For this kind `first.x` carries a height, not a position, held between 4 and 36. A
            // height of 10 at (50, 60) gives a box from (45, 54) to (55, 64).
            const PdfPoint p = request.point;
            annot::kinds::InsertedText caret{{p.x - h / 2, p.y - 0.6 * h},
                                             {p.x + h / 2, p.y + 0.4 * h}};
            return std::pair{CommentKind::InsertText, annot::NewCommentKind{caret}};
        }
        // Replacement and EditText end here: neither is built from a NewCommentKind.
        default:
            return std::nullopt;
    }
}

}  // namespace

std::string_view composer_title(CommentTextKind kind) {
    const auto index = static_cast<std::size_t>(kind);
    // A value beyond the table falls back to the first title instead of reading past the end.
    return kTitles[index < kTitles.size() ? index : 0];
}

engine::DocumentEdit replacement_edit(const CommentTextRequest& request,
                                      std::vector<annot::Quad> quads,
                                      const CommentToolState& tools) {
    // One look serves both the strike and the caret, so the two parts of a replacement match.
    const ToolStyle look = tool_style(tools, CommentKind::ReplaceText);
    const engine::CommentStyle style{look.color, look.opacity, look.width};
    engine::edits::ReplaceText edit;
    edit.strike_style = style;
    edit.caret_style = style;
    edit.quads = std::move(quads);
    edit.new_text = request.text;
    edit.author = tools.author;
    edit.page = request.page;
    return edit;
}

std::optional<engine::DocumentEdit> composed_edit(const CommentTextRequest& request,
                                                  const CommentToolState& tools,
                                                  std::uint16_t rotation) {
    if (request.kind == CommentTextKind::EditText)
        return engine::edits::EditComment{request.text, request.page, request.index};
    auto kind = new_comment_kind(request, rotation);
    if (!kind) return std::nullopt;
    return new_comment_edit(request.page, tools, kind->first, std::move(kind->second),
                            request.text);
}

std::uint16_t composer_rotation(const DocumentTab& tab) {
    const auto& request = tool_record<CommentLayerState>(tab).text_request;
    // A request whose page is no longer among the tab's pages counts as unrotated, which keeps the
    // index in range.
    return request && request->page < tab.pages.size() ? tab.pages[request->page].rotation : 0;
}

bool composer_holds_input(const DocumentTab& tab) {
    const std::optional<CommentTextRequest>& request =
        tool_record<CommentLayerState>(tab).text_request;
    if (!request || !can_confirm(*request)) return false;
    // When the edited comment is not found in the reading, the missing text compares unequal to
    // any string, so the request counts as holding input.
    return request->kind != CommentTextKind::EditText ||
           edited_comment_text(*request, tab.comment_reading.records) != request->text;
}

void confirm_composer(const ComposerInputs& in) {
    CommentLayerState& state = in.state;
    if (!state.text_request) return;
    // This refers into the state, so close_request has to come last. Whether the text may be
    // confirmed is not checked here; comment_composer does that before calling. If composed_edit
    // gives none, the pending edit stays as it was but the request still closes.
    const CommentTextRequest& request = *state.text_request;
    if (request.kind == CommentTextKind::Replacement)
        in.pending_edit = replacement_edit(request, std::move(state.replace_quads), in.tools);
    else if (auto edit = composed_edit(request, in.tools, in.rotation))
        in.pending_edit = std::move(*edit);
    close_request(state);
}

void comment_composer(ComposerInputs in) {
    CommentLayerState& state = in.state;
    if (!state.text_request || !state.text_request->editor_open) return;
    CommentTextRequest& request = *state.text_request;
    // Placed only as the window appears, so that it can be dragged away afterwards.
    if (in.anchor) ImGui::SetNextWindowPos({in.anchor->x, in.anchor->y}, ImGuiCond_Appearing);
    // The id after "###" is all that ImGui hashes, so the window keeps its identity when the title
    // changes with the kind or the language.
    const std::string title = std::string(tr(composer_title(request.kind))) + kComposerId;
    bool open = true;
    const bool shown =
        ImGui::Begin(title.c_str(), &open,
                     ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoCollapse |
                         ImGuiWindowFlags_NoSavedSettings);
    bool confirmed = false;
    if (shown) {
        // Focus goes to the next widget submitted, so this must stand directly before the text
        // field.
        if (ImGui::IsWindowAppearing()) ImGui::SetKeyboardFocusHere();
        ImGui::InputTextMultiline("##composer-text", &request.text, {kTextWidth, kTextHeight});
        // Ctrl+Enter in the text confirms, as in the comments panel.
        const bool submitted =
            ImGui::IsItemDeactivated() && ImGui::GetIO().KeyCtrl && enter_pressed();
        // Evaluated after the text field has run, so it sees the text as typed in this very frame.
        const bool typed = can_confirm(request);
        ImGui::BeginDisabled(!typed);
        // The button comes first in the condition so that it is drawn even on the frame of the key
        // press. Disabling it does not stop Ctrl+Enter, hence the separate test of `typed`.
        confirmed = fitted_button(tr("OK")) || (submitted && typed);
        ImGui::EndDisabled();
        ImGui::SameLine();
        if (fitted_button(tr("Cancel"))) open = false;
        if (ImGui::IsWindowFocused(ImGuiFocusedFlags_RootAndChildWindows) &&
            named_key_pressed(ImGuiKey_Escape))
            open = false;
    }
    // ImGui wants End after each Begin, even one that returned false.
    ImGui::End();
    // Confirming wins over closing in the same frame. Either branch destroys the request, so
    // `request` must not be used after this.
    if (confirmed) {
        confirm_composer(in);
    } else if (!open) {
        close_request(state);
    }
}

}  // namespace ts::ui
