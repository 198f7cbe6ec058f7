/*
 * Finds the text to redact in a document, page by page, and turns each match into a mark with its
 * quads and text. find_redaction_marks renders a page for its text, asks redaction_match_runs for
 * run ranges and maps their rectangles to page space. Words are searched by the text module, while
 * patterns run over a flat character string built by pattern_chars and are mapped back to runs.
 * The caller shares only the progress counter and the cancel flag with a run in progress.
 */
#include "ui/redact_ui/redaction_search.hpp"

#include <limits>

#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "redact/text_search.hpp"
#include "render/page_renderer.hpp"
#include "text/page_text_extraction.hpp"
#include "text/text_queries.hpp"
#include "ui/canvas/page_selection.hpp"

namespace ts::ui {

namespace {

constexpr std::size_t kNoRun = std::numeric_limits<std::size_t>::max();

// The page's characters as the pattern finders read them, each with its run
// (kNoRun for a space put between runs).
struct PatternChars {
    // Both vectors grow together in add, so chars[i] came from runs[i].
    std::u32string chars;
    std::vector<std::size_t> runs;
    void add(char32_t c, std::size_t run) {
        chars.push_back(c);
        runs.push_back(run);
    }
};

PatternChars pattern_chars(const text::PageText& text) {
    PatternChars out;
    const auto& runs = text.runs();
    const auto& lines = text.line_ids();
    const auto& spaces = text.space_before();
    // Set once the runs outnumber the line ids. The first run without an id counts as a new line,
    // later ones don't: with 5 runs and 3 ids, run 3 gets a break and run 4 only a space its own
    // flag asks for.
    bool past_lines = false;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        if (r > 0) {
            bool new_line = false;
            if (r < lines.size()) {
                new_line = r - 1 < lines.size() && lines[r] != lines[r - 1];
            } else if (!past_lines) {
                new_line = past_lines = true;
            }
            const bool spaced = r < spaces.size() && spaces[r];
            // No second space after one already there, so a run ending in white space and a line
            // break read as a single gap.
            if ((spaced || new_line) && (out.chars.empty() || out.chars.back() != U' '))
                out.add(U' ', kNoRun);
        }
        const std::string& run = runs[r].text;
        for (std::size_t pos = 0; pos < run.size();) {
            const char32_t c = base::next_code_point(run, pos);
            // Every kind of white space becomes a plain space but keeps its run, unlike the spaces
            // put in between.
            out.add(base::is_white_space(c) ? U' ' : c, r);
        }
    }
    return out;
}

std::vector<std::pair<std::size_t, std::size_t>> pattern_runs(const text::PageText& text,
                                                              redact::PatternKind kind) {
    const PatternChars chars = pattern_chars(text);
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    for (const redact::MatchRange& match : redact::find_pattern_matches(kind, chars.chars)) {
        std::size_t first = kNoRun, last = kNoRun;
        for (std::size_t i = match.start; i < match.end && i < chars.runs.size(); ++i) {
            // Inserted spaces belong to no run and can't bound a range. For "+1" and "555" the
            // characters carry runs 0, 0, none, 1, 1, 1, so a match over all six gives {0, 1}.
            if (chars.runs[i] == kNoRun) continue;
            if (first == kNoRun) first = chars.runs[i];
            last = chars.runs[i];
        }
        if (first != kNoRun) ranges.emplace_back(first, last);
    }
    return ranges;
}

void report_read(const RedactSearchJob& job, std::uint64_t pages_read) {
    // Relaxed order is enough for a plain counter that publishes no other data.
    job.progress->store(pages_read, std::memory_order_relaxed);
    if (job.repaint) job.repaint();
}

}  // namespace

std::vector<std::pair<std::size_t, std::size_t>> redaction_match_runs(
    const text::PageText& text, const RedactSearchQuery& query) {
    if (query.pattern) return pattern_runs(text, *query.pattern);
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    for (const std::string& word : query.words) {
        for (const auto& [start, end] :
             text::search_page_text(text, word, query.case_sensitive, query.whole_words,
                                    std::numeric_limits<std::size_t>::max())) {
            // The search gives a half-open range and the result is inclusive; the test drops empty
            // ranges, where end - 1 could wrap below zero. Ranges of different words may overlap
            // and are not merged.
            if (end > start) ranges.emplace_back(start, end - 1);
        }
    }
    return ranges;
}

RedactSearchFindings find_redaction_marks(const RedactSearchJob& job) {
    RedactSearchFindings findings;
    render::PageRenderer renderer =
        render::new_page_renderer(job.document, job.options, text::read_request_text);
    for (std::uint64_t page = 0; page < job.pages.size(); ++page) {
        // Looked at between pages only, so a page already begun is finished first. The marks found
        // up to then are returned with the flag.
        if (job.cancel->load(std::memory_order_relaxed)) {
            findings.cancelled = true;
            return findings;
        }
        report_read(job, page);
        render::RenderRequest request;
        request.page = page;
        request.want_text = true;
        const render::RenderResult result = render::run_render_request(renderer, request);
        if (result.error || !result.page_text) {
            // A page that fails is counted and the run goes on with the next one.
            ++findings.unsearched_pages;
            continue;
        }
        const text::PageText& text = *result.page_text;
        for (const auto& [first, last] : redaction_match_runs(text, job.query)) {
            // Back to a half-open range for the text functions, hence last + 1.
            FoundMark mark{page, {}, text::join_text_runs(text, first, last + 1)};
            for (const text::TextRect& rect : text::text_range_rects(text, first, last + 1))
                mark.quads.push_back(view_rect_to_quad(job.pages[page], rect));
            // A match without any rectangle has nothing to cover and is left out.
            if (!mark.quads.empty()) findings.marks.push_back(std::move(mark));
        }
    }
    report_read(job, job.pages.size());
    return findings;
}

}  // namespace ts::ui
