/*
 * Turns the look of an existing comment into the default for new comments of its kind, and opens
 * the properties dialog for a comment. Comments are addressed by page and index in the active
 * document. For a default, the style is read from the document, checked and clamped against the
 * current tool style, written into the tool state, and announced in a status message. Each step
 * that finds nothing to work on returns early and leaves the state as it was.
 */
#include "ui/comments/default_style.hpp"

#include <algorithm>
#include <cmath>

#include "ui/command_rules/availability.hpp"
#include "ui/comments/comment_records.hpp"
#include "ui/files/file_picks.hpp"
#include "ui/i18n/composed_labels.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

constexpr double kMinOpacity = 0.1;
constexpr double kMaxWidth = 12.0;

// One arrow among the endings is enough, and the reversed arrows count too; a style without
// endings has none.
bool has_arrow_ending(const annot::CommentStyle& style) {
    if (!style.line_endings) return false;
    return std::ranges::any_of(*style.line_endings, [](annot::LineEnding ending) {
        return ending == annot::LineEnding::OpenArrow || ending == annot::LineEnding::ClosedArrow ||
               ending == annot::LineEnding::ROpenArrow || ending == annot::LineEnding::RClosedArrow;
    });
}

// The active tab's session when it has an editable document.
const engine::Session* editable_session(Documents& documents) {
    const engine::Session* session = active_session(documents);
    return session && session->document ? session : nullptr;
}

}  // namespace

std::optional<DefaultStyle> default_style_from_comment(const CommentToolState& state,
                                                       const annot::CommentRecord& comment,
                                                       const annot::CommentStyle& style) {
    std::optional<CommentKind> kind = comment_kind(comment);
    if (!kind) return std::nullopt;
    // A line with an arrow ending sets the Arrow tool's default, leaving the Line tool's own
    // default alone.
    if (*kind == CommentKind::Line && has_arrow_ending(style)) kind = CommentKind::Arrow;

    // The result starts from the tool's present look, so whatever the comment does not supply
    // keeps its current value.
    ToolStyle look = tool_style(state, *kind);
    if (style.colour) look.color = *style.colour;
    // The fill is taken over only if both the comment's style and the kind allow one.
    if (style.takes_fill && kind_takes_fill(*kind)) look.fill = style.fill;
    // An opacity of 0.05 is raised to 0.1 and 1.5 is lowered to 1.0. One that is not finite
    // becomes fully opaque, since clamping would let a NaN through.
    look.opacity = std::isfinite(style.opacity) ? std::clamp(style.opacity, kMinOpacity, 1.0) : 1.0;
    // A width that is not finite would be clamped to itself and stored.
    if (style.width && std::isfinite(*style.width)) {
        // The lower bound depends on the kind, while the upper one is shared: a width of 20
        // becomes 12.
        look.width = std::clamp(*style.width, kind_min_width(*kind), kMaxWidth);
    }
    return DefaultStyle{*kind, look};
}

// The style comes from the caller, so an open session is enough here and its document is not read
// for it. The record is still looked up, because the kind is derived from it.
void set_default_comment_style(Documents& documents, CommentToolState& comment_tools,
                               NoticeState& notice, std::uint64_t page, std::uint64_t index,
                               const annot::CommentStyle& style) {
    const engine::Session* session = active_session(documents);
    if (!session) return;
    const std::vector<annot::CommentRecord> records = session_comment_records(*session);
    const annot::CommentRecord* comment = find_top_level_comment(records, page, index);
    if (!comment) return;
    const auto chosen = default_style_from_comment(comment_tools, *comment, style);
    if (!chosen) return;
    if (ToolStyle* entry = tool_style_entry(comment_tools, chosen->kind)) *entry = chosen->style;
    const std::string tool = lower_for_language(tr(comment_kind_label(chosen->kind)));
    set_status_message(notice, "New {tool} comments will look like this one", {{"tool", tool}});
}

void use_comment_style_as_default(Documents& documents, CommentToolState& comment_tools,
                                  NoticeState& notice, std::uint64_t page, std::uint64_t index) {
    const engine::Session* session = editable_session(documents);
    if (!session) return;
    // This reads from the document itself, hence the stricter session check above; a failed read
    // changes no default.
    const auto style = annot::read_comment_style(*session->document, page, index);
    if (style) set_default_comment_style(documents, comment_tools, notice, page, index, *style);
}

void open_comment_properties(Documents& documents, std::optional<CommentPropsState>& comment_props,
                             Requests& requests, std::uint64_t page, std::uint64_t index) {
    const engine::Session* session = editable_session(documents);
    if (!session) return;
    const auto style = annot::read_comment_style(*session->document, page, index);
    // Returning here leaves any earlier dialog state and request untouched.
    if (!style) return;
    // The state is filled before the dialog is requested and is bound to the document active at
    // this moment.
    comment_props = CommentPropsState{
        *style, *style, page, index, false, 0, binding_for_active_document(documents)};
    requests.dialog = DialogKind{Dialog::CommentProps, 0};
}

}  // namespace ts::ui
