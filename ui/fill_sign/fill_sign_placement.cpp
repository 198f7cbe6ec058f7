/*
 * Turns a click with a Fill & Sign tool into a change on the tab. Marks, dates and saved graphics
 * become the tab's `pending_edit`, while the text tool opens an input box and turns the text of
 * the previous box into the edit. What the tab cannot hold goes back in the outcome: a notice when
 * the date text fails, or a request to capture a signature or initials when none is saved.
 */
#include "ui/fill_sign/fill_sign_placement.hpp"

#include "ui/editing/apply_edit.hpp"

namespace ts::ui {

namespace {

annot::Point as_annot_point(PdfPoint p) { return {p.x, p.y}; }

}  // namespace

// Moves the point 0.6 of the text size towards the top of the page as displayed, so size 10 moves
// it by 6. User space does not turn with the page: at rotation 90 the displayed top lies towards
// smaller x, at 180 towards smaller y, at 270 towards larger x.
PdfPoint fill_text_anchor(PdfPoint at, double size, std::uint16_t rotation) {
    const double up = 0.6 * size;
    switch (rotation) {
        case 90:
            return {at.x - up, at.y};
        case 180:
            return {at.x, at.y - up};
        case 270:
            return {at.x + up, at.y};
        default:
            return {at.x, at.y + up};
    }
}

FillSignPlacementOutcome fill_sign_placement(
    DocumentTab& tab, FillSignTool tool, std::uint64_t page, PdfPoint at,
    const FillSignPlacementInputs& in,
    const std::function<std::expected<std::string, std::string>()>& date_text) {
    FillSignPlacementOutcome outcome;
    // Must come before the rotation is read, since `page` indexes the tab's pages. The empty
    // outcome asks the caller for nothing.
    if (page >= tab.pages.size()) return outcome;
    const std::uint16_t rotation = tab.pages[page].rotation;
    const PdfPoint anchor = fill_text_anchor(at, in.text_size, rotation);
    // Marks use the clicked point itself; the shifted anchor is for text and dates.
    const auto mark = [&](annot::FillSignSymbol symbol) {
        tab.pending_edit = fill_mark_item(page, symbol, as_annot_point(at), in.author);
    };
    switch (tool) {
        case FillSignTool::Text: {
            // The new box opens at the anchor in the same step that takes out the old one, so the
            // old text is still at hand for the check below.
            std::optional<FillSignInput> before =
                std::exchange(tab.fill_sign_input,
                              FillSignInput{{}, page, {anchor.x, anchor.y}, in.text_size, true});
            // The old box carries its own page and position, so it is committed where it was
            // opened, not where this click fell. A box with nothing but blanks is dropped without
            // an edit.
            if (before && !trimmed_fill_sign_text(*before).empty())
                tab.pending_edit = fill_item_for_page(tab.pages, in.author, *before);
            break;
        }
        case FillSignTool::Check:
            mark(annot::FillSignSymbol::Check);
            break;
        case FillSignTool::Cross:
            mark(annot::FillSignSymbol::Cross);
            break;
        case FillSignTool::Dot:
            mark(annot::FillSignSymbol::Dot);
            break;
        case FillSignTool::Line:
            mark(annot::FillSignSymbol::Line);
            break;
        case FillSignTool::Date: {
            // Called for this tool alone, so other tools cannot fail on the date. On an error the
            // tab keeps its `pending_edit` unchanged.
            auto text = date_text();
            if (!text) {
                outcome.notice = std::move(text.error());
                break;
            }
            tab.pending_edit = fill_text_item(page, as_annot_point(anchor), std::move(*text),
                                              in.text_size, rotation, in.author);
            break;
        }
        case FillSignTool::Signature:
        case FillSignTool::Initials: {
            const bool initials = tool == FillSignTool::Initials;
            const std::optional<SignGraphic>* saved = initials ? in.initials : in.signature;
            // `saved` is a pointer to an optional, so both a null pointer and an empty optional
            // mean that there is nothing to place. The capture is then asked for with the matching
            // kind, and this click places nothing.
            if (!saved || !*saved) {
                outcome.open_capture = true;
                outcome.initials = initials;
                break;
            }
            // When no edit can be made from the graphic, `pending_edit` is left as it was and the
            // outcome carries no notice.
            if (auto edit = place_signature_graphic(page, tab.pages[page], as_annot_point(at),
                                                    **saved, initials, in.author))
                tab.pending_edit = std::move(*edit);
            break;
        }
    }
    return outcome;
}

}  // namespace ts::ui
