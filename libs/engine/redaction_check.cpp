/*
 * Checks a redaction by its result: the edited document is written out, read back through the page
 * renderer, and searched for text still lying under a mark. The marks come from the document
 * before the edit and are narrowed to the pages the edit names. Overlay streams are taken out of a
 * private copy before it is written, because an overlay may draw the marked word again and would
 * be counted as a leftover. Text runs and mark rectangles are then compared page by page in user
 * space. One run at least half covered, or one page that gives no text result, turns the whole
 * check into an error.
 */
#include "engine/redaction_check.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <tuple>
#include <utility>

#include "base/utf8.hpp"
#include "cos/incremental_save.hpp"
#include "cos/page_tree.hpp"
#include "engine/session_refresh.hpp"
#include "engine/shown_page_space.hpp"
#include "engine/text_checks.hpp"
#include "redact/redaction_marks.hpp"
#include "render/page_renderer.hpp"
#include "text/page_text_extraction.hpp"

namespace ts::engine {
namespace {

using Box = std::array<double, 4>;  // left, bottom, right, top

EngineError redaction_error(std::string text) {
    return EngineError::with_text(EngineError::Kind::Redaction, std::move(text));
}

// Orders the corners, so a rectangle given as 60 70 10 30 becomes 10 30 60 70. under_a_mark relies
// on this: with swapped corners the overlap would come out negative and be clamped to zero.
Box normalised(const Box& r) {
    return {std::fmin(r[0], r[2]), std::fmin(r[1], r[3]), std::fmax(r[0], r[2]),
            std::fmax(r[1], r[3])};
}

// An element that yields no dictionary counts as page content and is kept.
bool is_overlay(const cos::Document& document, const cos::Object& element) {
    const std::optional<cos::Dictionary> dict = cos::resolve_dict(document, element);
    return dict && cos::dict_get_name(*dict, "TSMark") == "Redaction";
}

// Leaves the redaction overlays out of each marked page's content array.
std::expected<void, EngineError> drop_overlays(cos::Document& copy,
                                               const std::vector<std::uint64_t>& pages) {
    const std::vector<cos::PageEntry> entries = cos::collect_pages(copy);
    for (std::uint64_t index : pages) {
        if (index >= entries.size()) continue;
        const cos::PageEntry& entry = entries[index];
        const cos::Object* contents = cos::dict_get(entry.dict, "Contents");
        if (!contents) continue;
        const cos::SharedObject resolved = cos::resolve_object(copy, *contents);
        const cos::Array* list = resolved->as_array();
        // Overlays are looked for only as elements of a content array; a page whose /Contents is a
        // single stream stays as it is.
        if (!list) continue;
        cos::Array kept;
        // The remaining elements keep their order, since a PDF reader joins the streams of a
        // content array in sequence.
        for (const cos::Object& element : *list) {
            if (!is_overlay(copy, element)) kept.push_back(element);
        }
        const cos::SharedObject page = cos::get_object(copy, entry.number);
        // The stored object is shared and read-only here, so a clone is changed and then put back
        // under the same number and generation.
        cos::Object changed = cos::clone_object(*page);
        cos::Dictionary* dict = changed.as_dict();
        if (!dict) {
            if (cos::Stream* stream = changed.as_stream()) dict = &stream->dict;
        }
        if (!dict) {
            return std::unexpected(write_failed_error(
                cos::PdfError::not_dictionary(cos::Reference{entry.number, entry.generation})));
        }
        cos::dict_set(*dict, "Contents", cos::Object(std::move(kept)));
        cos::set_object(copy, entry.number, entry.generation, std::move(changed));
    }
    return {};
}

// True for empty text as well. The loop has no step of its own: next_code_point moves pos forward
// past each character.
bool blank(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        if (!is_white_space(base::next_code_point(text, pos))) return false;
    }
    return true;
}

// True when a single mark covers at least half of the run. A run 40 wide and 20 high has area 800;
// a mark over its left 20 units at full height covers 400, which is just enough.
bool under_a_mark(const Box& run, const std::vector<Box>& marks) {
    const double area = (run[2] - run[0]) * (run[3] - run[1]);
    // Written as a negation so that a NaN area is turned away together with zero and negative
    // ones.
    if (!(area > 0)) return false;
    return std::any_of(marks.begin(), marks.end(), [&](const Box& mark) {
        // The clamp to zero matters when run and mark are apart in both directions: overlaps of
        // -20 and -20 would otherwise multiply to +400 and look like cover.
        const double width = std::max(0.0, std::min(run[2], mark[2]) - std::max(run[0], mark[0]));
        const double height = std::max(0.0, std::min(run[3], mark[3]) - std::max(run[1], mark[1]));
        return width * height >= area / 2;
    });
}

}  // namespace

std::expected<void, EngineError> verify_applied_redactions(const cos::Document& before,
                                                           const cos::Document& edited,
                                                           const edits::ApplyRedactions& edit,
                                                           const Session& session) {
    std::vector<redact::RedactionMark> marks = redact::read_redaction_marks(before);
    // An edit without a page list keeps the marks of the whole document.
    if (edit.pages) {
        std::erase_if(marks, [&](const redact::RedactionMark& mark) {
            return std::find(edit.pages->begin(), edit.pages->end(), mark.page) ==
                   edit.pages->end();
        });
    }
    if (marks.empty()) return {};
    std::vector<std::uint64_t> pages;
    for (const redact::RedactionMark& mark : marks) pages.push_back(mark.page);
    // std::unique drops only neighbouring duplicates, hence the sort. Marks on pages 2, 0, 2 give
    // 0, 2, so each page is rendered and counted once.
    std::sort(pages.begin(), pages.end());
    pages.erase(std::unique(pages.begin(), pages.end()), pages.end());

    cos::Document copy = cos::copy_document(edited);
    if (auto dropped = drop_overlays(copy, pages); !dropped) return dropped;
    cos::PdfResult<cos::Bytes> written = cos::save_update(copy, refresh_save_options());
    if (!written) return std::unexpected(write_failed_error(written.error()));

    render::RenderOptions options;
    if (session.password) options.password = std::make_shared<const std::string>(*session.password);
    render::PageRenderer renderer = render::new_page_renderer(
        cos::share_bytes(std::move(*written)), std::move(options), &text::read_request_text);

    const std::vector<inspect::SummaryPage>& shown = session.structure.inspected.pages;
    std::uint64_t found = 0;
    for (std::uint64_t index : pages) {
        // Page indexes start at 0, the message counts from 1. An unreadable page ends the check at
        // once, whatever was found before it.
        const auto unreadable = [&] {
            return std::unexpected(redaction_error(fmt::format(
                "page {} has content that can't be read, so it can't be redacted safely",
                index + 1)));
        };
        if (index >= shown.size()) return unreadable();
        render::RenderRequest request;
        request.page = index;
        request.want_text = true;
        const render::RenderResult result = render::run_render_request(renderer, request);
        // A missing text result is an error and not an empty page; otherwise a page that failed to
        // render would pass.
        if (!result.page_text) return unreadable();
        // One mark may bring several rectangles; each is tested as a box of its own, and a run
        // under more than one of them still counts once.
        std::vector<Box> boxes;
        for (const redact::RedactionMark& mark : marks) {
            if (mark.page != index) continue;
            for (const cos::Rect& r : mark.rects) {
                boxes.push_back(normalised({r.x0, r.y0, r.x1, r.y1}));
            }
        }
        for (const render::TextRun& run : result.page_text->runs()) {
            if (blank(run.text)) continue;
            if (under_a_mark(text_run_box(run, shown[index]), boxes)) ++found;
        }
    }
    if (found == 0) return {};
    return std::unexpected(redaction_error(fmt::format(
        "redaction could not be verified: {} item(s) were still found under the marks, so "
        "nothing was changed",
        found)));
}

}  // namespace ts::engine
