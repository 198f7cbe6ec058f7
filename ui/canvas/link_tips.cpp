/*
 * Finds the link or comment under the pointer and gives the page area one hover tip at a time. The
 * order of the steps sets the precedence: link_hover writes the tip first, comment_tips fills it
 * while it is still empty, and tip_merge_step uses the waiting tooltip slot last. A clicked link
 * is not followed here; its action is left in followed_link.
 */
#include "ui/canvas/link_tips.hpp"

#include <imgui.h>

#include "ui/canvas/page_painting.hpp"
#include "ui/canvas/page_steps.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/toolkit/pointer.hpp"

namespace ts::ui {

namespace {

// Relies on the caller having checked that view_session is set.
void link_hover(PageStepContext& step, ViewPoint pointer) {
    PagePaintInputs& in = step.inputs;
    const ViewSession& session = *in.tools.view_session;
    const LinkArea* link = link_at(session, step.page, step.geometry, pointer);
    if (!link) return;
    set_pointer_shape(ImGui::GetCurrentContext(), PointerShape::PointingHand);
    PageOverlayState& state = in.area.overlays;
    state.hover_tip = {pointer, shown_text(link_tip(link->action, session.pages))};
    // The hand tool gets the pointing hand and the tip too, but a click follows the link just with
    // the select tool, and not when comment_taken is set.
    if (state.pointer.clicked && in.tools.tool == PageTool::Select && !step.facts.comment_taken)
        state.followed_link = link->action;
}

void comment_tips(PageStepContext& step, ViewPoint pointer) {
    PagePaintInputs& in = step.inputs;
    const ViewSession& session = *in.tools.view_session;
    // Guards the indexing of session.pages further down.
    if (step.page >= session.pages.size()) return;
    HoverTip& tip = in.area.overlays.hover_tip;
    for (const std::size_t i : areas_on_page(session.comment_areas, session.comment_index,
                                              session.pages.size(), step.page)) {
        const CommentArea& comment = session.comment_areas[i];
        if (tip.text) return;  // a link, or an earlier comment, was first
        // The finite check stands first, so an area with broken coordinates is dropped before it
        // is converted.
        if (!finite_area(comment.area) ||
            !to_page_fraction(step.geometry, session.pages[step.page], comment.area)
                 .contains(pointer))
            continue;
        // A comment that yields no text, such as a reply, does not end the search; the next one
        // under the pointer gets its turn.
        if (auto text = comment_tip(comment, in.tools.hide_empty_highlight_hover))
            tip = {pointer, std::move(text)};
    }
}

}  // namespace

std::string shown_text(const DisplayText& text) {
    if (!text.translate) return text.text;
    std::vector<PlaceholderValue> values;
    for (const auto& [name, value] : text.values) values.emplace_back(name, value);
    // Translation comes before filling, because the text is looked up with its placeholders still
    // in it.
    return fill_placeholders(tr(text.text), values);
}

std::optional<std::string> comment_tip(const CommentArea& comment, bool hide_empty_highlights) {
    const bool has_contents = comment.contents && !comment.contents->empty();
    if (hide_empty_highlights && comment.subtype == "Highlight" && !has_contents)
        return std::nullopt;
    if (comment.reply_to || comment.hidden) return std::nullopt;
    std::string tip = comment.author ? *comment.author : comment.subtype;
    if (has_contents) tip += "\n" + *comment.contents;
    return tip;
}

void link_and_comment_tips_step(PageStepContext& step) {
    PagePaintInputs& in = step.inputs;
    const std::optional<ViewPoint> pointer = in.area.overlays.pointer.latest;
    // Not under a menu or window that covers the page.
    const bool over_pages = in.area.overlays.pointer.hovered;
    // Both helpers below use the session, and the pointer is dereferenced, without a further
    // check.
    if (!in.tools.view_session || !pointer || !over_pages || !in.tools.takes_input) return;
    // Fill & Sign makes links inert.
    if (in.tools.tool.kind != PageToolKind::FillSign && !in.tools.links_blocked)
        link_hover(step, *pointer);
    // Comment tips do not depend on the link conditions above, so they also appear under Fill &
    // Sign.
    if (!in.tools.comment_drawing) comment_tips(step, *pointer);
}

void tip_merge_step(PageStepContext& step) {
    PagePaintInputs& in = step.inputs;
    HoverTip& tip = in.area.overlays.hover_tip;
    if (tip.text || !in.area.tooltip_slot) return;
    // The exchange empties the slot as it is read, so the same text is not used a second time.
    tip = {in.area.overlays.pointer.latest.value_or(ViewPoint{}),
           std::exchange(in.area.tooltip_slot, std::nullopt)};
}

}  // namespace ts::ui
