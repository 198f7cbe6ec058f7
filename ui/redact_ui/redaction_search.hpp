#pragma once
// Find text and redact: the text ranges of a page that a run marks, and the
// run over every page of a document, made on a worker from a copy of the
// document's bytes.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "annot/new_comment.hpp"
#include "cos/object.hpp"
#include "redact/patterns.hpp"
#include "render/render_request.hpp"
#include "text/page_text.hpp"
#include "ui/canvas/page_info.hpp"

namespace ts::ui {

// What one run looks for: words (each searched on its own) or a pattern.
struct RedactSearchQuery {
    std::vector<std::string> words;
    std::optional<redact::PatternKind> pattern;  // set: the words are not used
    bool case_sensitive = false;
    bool whole_words = false;
};

// Run ranges [first, last] (inclusive) of the page to mark: the words' in
// word order, each word's in page order; or the pattern's matches widened to
// whole runs.
std::vector<std::pair<std::size_t, std::size_t>> redaction_match_runs(
    const text::PageText& text, const RedactSearchQuery& query);

struct FoundMark {
    std::uint64_t page = 0;
    std::vector<annot::Quad> quads;  // PDF page space, one per line of the match
    std::string text;                // what was found, for the list to check
};

struct RedactSearchFindings {
    std::vector<FoundMark> marks;        // pages in order
    std::uint64_t unsearched_pages = 0;  // pages whose text could not be extracted
    bool cancelled = false;
};

struct RedactSearchJob {
    cos::SharedBytes document;
    render::RenderOptions options;
    std::vector<PageInfo> pages;  // the document's, for the page-space mapping
    RedactSearchQuery query;
    std::shared_ptr<std::atomic<std::uint64_t>> progress =
        std::make_shared<std::atomic<std::uint64_t>>(0);  // pages read so far
    std::shared_ptr<std::atomic<bool>> cancel = std::make_shared<std::atomic<bool>>(false);
    std::function<void()> repaint;  // any thread
};

// Reads every page in turn; stops early (cancelled) when asked to.
RedactSearchFindings find_redaction_marks(const RedactSearchJob& job);

}  // namespace ts::ui
