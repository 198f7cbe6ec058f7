/*
 * Finds web addresses in the text of a document's pages and gives the rectangles where links could
 * be added. web_link_job gathers the input from a session, and find_web_links works from that job
 * alone. For each page it extracts the text runs, joins them into one character sequence, searches
 * that, and maps each match back to runs and then to boxes in page space. Boxes that overlap an
 * existing link are left out.
 */
#include "engine/web_links.hpp"

#include <algorithm>
#include <optional>

#include "annot/web_addresses.hpp"
#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "inspect/value_readers.hpp"
#include "render/page_renderer.hpp"
#include "text/page_text_extraction.hpp"
#include "text/text_queries.hpp"

namespace ts::engine {
namespace {

// The page's runs as one character sequence, each character with its run;
// the spaces put between runs belong to none.
struct JoinedText {
    // The two vectors run in parallel, one entry each per character. Characters are added through
    // push, which keeps them the same length.
    std::vector<char32_t> chars;
    std::vector<std::optional<std::size_t>> runs;

    void push(char32_t c, std::optional<std::size_t> run) {
        chars.push_back(c);
        runs.push_back(run);
    }
};

JoinedText join_runs(const text::PageText& page) {
    JoinedText joined;
    for (std::size_t i = 0; i < page.size(); ++i) {
        const bool apart =
            i > 0 && (page.space_before()[i] || page.line_ids()[i] != page.line_ids()[i - 1]);
        // No space is added at the very start or after another space, so a gap between runs does
        // not double one the text already has.
        if (apart && (joined.chars.empty() || joined.chars.back() != U' '))
            joined.push(U' ', std::nullopt);
        for (char32_t c : base::code_points(page.runs()[i].text)) {
            // Each white space character is replaced by one space and never dropped, so a position
            // in a match still finds its run.
            joined.push(base::is_white_space(c) ? U' ' : c, i);
        }
    }
    return joined;
}

// The runs [first, last] a match covers, if any.
std::optional<std::pair<std::size_t, std::size_t>> run_range(const JoinedText& joined,
                                                             const annot::WebAddressMatch& match) {
    std::optional<std::size_t> first;
    std::optional<std::size_t> last;
    for (std::size_t k = match.start; k < match.end && k < joined.runs.size(); ++k) {
        // Spaces put between runs have no run, so a match made only of them gives no range.
        if (!joined.runs[k]) continue;
        if (!first) first = joined.runs[k];
        last = joined.runs[k];
    }
    if (!first || *first > *last) return std::nullopt;
    return std::pair{*first, *last};
}

// Takes the extremes of all four corners, so their order in the quad does not matter, as when a
// page is turned.
Rect bounding_box(const inspect::Quad& quad) {
    Rect box{quad[0], quad[1], quad[0], quad[1]};
    for (std::size_t k = 2; k < 8; k += 2) {
        box.x0 = std::min(box.x0, quad[k]);
        box.x1 = std::max(box.x1, quad[k]);
        box.y0 = std::min(box.y0, quad[k + 1]);
        box.y1 = std::max(box.y1, quad[k + 1]);
    }
    return box;
}

bool overlaps_link(const Rect& box, const std::vector<annot::LinkInfo>& links, std::size_t page) {
    return std::any_of(links.begin(), links.end(), [&](const annot::LinkInfo& link) {
        // The comparisons are strict: a box that only touches the edge of a link does not overlap
        // it.
        return link.page == page && box.x1 > link.rect[0] && box.x0 < link.rect[2] &&
               box.y1 > link.rect[1] && box.y0 < link.rect[3];
    });
}

}  // namespace

const std::vector<annot::LinkInfo>& session_links(Session& session) {
    // The links are read once and then served from the session until cached_links is reset. A
    // session without a document caches an empty list.
    if (!session.cached_links) {
        session.cached_links = session.document ? annot::read_links(*session.document)
                                                : std::vector<annot::LinkInfo>{};
    }
    return *session.cached_links;
}

WebLinkJob web_link_job(Session& session) {
    return {session.file_bytes, session.password, session.structure.inspected.pages,
            session_links(session)};
}

std::vector<WebLinkCandidate> find_web_links(const WebLinkJob& job,
                                             const WebLinkProgress& progress) {
    std::vector<WebLinkCandidate> candidates;
    render::RenderOptions options;
    if (job.password) options.password = std::make_shared<const std::string>(*job.password);
    render::PageRenderer renderer =
        render::new_page_renderer(job.file_bytes, std::move(options), &text::read_request_text);
    const std::vector<inspect::SummaryPage>& pages = job.pages;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        // A progress call that returns false stops the search, and the candidates found so far are
        // returned.
        if (progress && !progress(p, pages.size())) return candidates;
        render::RenderRequest request;
        request.page = p;
        request.want_text = true;
        const render::RenderResult result = render::run_render_request(renderer, request);
        if (!result.page_text || result.page_text->empty()) continue;
        const text::PageText& page_text = *result.page_text;
        const JoinedText joined = join_runs(page_text);
        for (const annot::WebAddressMatch& match : annot::find_web_addresses(joined.chars)) {
            const auto range = run_range(joined, match);
            if (!range) continue;
            WebLinkCandidate candidate{{}, p, match.target};
            for (const text::TextRect& r :
                 text::text_range_rects(page_text, range->first, range->second + 1)) {
                // Each rectangle is judged by itself. An address over two lines with a link on the
                // first keeps the box of the second, and is dropped only when no box remains.
                const Rect box = bounding_box(inspect::view_rect_to_quad(pages[p], r));
                if (!overlaps_link(box, job.links, p)) candidate.rects.push_back(box);
            }
            if (!candidate.rects.empty()) candidates.push_back(std::move(candidate));
        }
    }
    // The closing call reports all pages done; its answer is ignored, as nothing is left to stop.
    if (progress) progress(pages.size(), pages.size());
    return candidates;
}

std::vector<WebLinkCandidate> detect_web_links(Engine& engine, DocumentId id) {
    // An unknown id gives an empty list, the same result as a document without web addresses.
    Session* session = find_session(engine, id);
    if (!session) return {};
    return find_web_links(web_link_job(*session));
}

}  // namespace ts::engine
