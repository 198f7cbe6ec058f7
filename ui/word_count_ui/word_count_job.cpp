/*
 * Counts words and characters page by page and hands the outcome back as a result or an error
 * text. run_word_count takes the job over, calls count_words and sends what it returns.
 * count_words checks the page list, builds the map of tagged content if an exclusion is set, then
 * extracts, counts and sums the distinct pages in list order. The progress counter and the cancel
 * flag are shared through pointers that must be set beforehand, since they are dereferenced
 * without a check. An error or a cancel drops the partial sums.
 */
#include "ui/word_count_ui/word_count_job.hpp"

#include <fmt/format.h>

#include <limits>
#include <map>
#include <set>

#include "base/white_space.hpp"
#include "engine/tagged_content_map.hpp"
#include "render/page_renderer.hpp"
#include "text/count_text.hpp"
#include "text/text_queries.hpp"
#include "text/word_count.hpp"

namespace ts::ui {

namespace {

constexpr const char* kCancelled = "word count cancelled";

// Compares b with the room left above a, because a + b itself would wrap. With a one below the
// maximum and b = 2 the room is 1, so the maximum comes back.
std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
    return b > std::numeric_limits<std::uint64_t>::max() - a
               ? std::numeric_limits<std::uint64_t>::max()
               : a + b;
}

void report_progress(const WordCountJob& job, std::uint64_t pages_read) {
    job.progress->store(pages_read, std::memory_order_relaxed);
    if (job.repaint) job.repaint();
}

bool cancelled(const WordCountJob& job) { return job.cancel->load(std::memory_order_relaxed); }

bool is_blank(std::string_view text) { return base::trim_white_space(text).empty(); }

}  // namespace

void add_page_count(WordCountResult& result, const PageWordCount& page) {
    result.words = saturating_add(result.words, page.words);
    result.characters = saturating_add(result.characters, page.characters);
    result.characters_without_spaces =
        saturating_add(result.characters_without_spaces, page.characters_without_spaces);
    result.pages.push_back(page);
}

WordCountAnswer count_words(const WordCountJob& job) {
    // Checked before any progress report, so a bad list fails as a whole: {0, 3} with page_count 3
    // reads no page.
    for (const std::uint64_t page : job.pages) {
        if (page >= job.page_count)
            return std::unexpected("the word-count page range is out of bounds");
    }
    report_progress(job, 0);
    if (cancelled(job)) return std::unexpected(kCancelled);

    WordCountResult result;
    engine::TaggedContentMap tagged;
    if (job.exclude_tables || job.exclude_code || job.exclude_images) {
        const std::optional<std::string> password =
            job.options.password ? std::optional<std::string>(*job.options.password) : std::nullopt;
        auto map = engine::tagged_content_map(
            job.document, password, {job.exclude_tables, job.exclude_code, job.exclude_images});
        if (!map) return std::unexpected(std::move(map.error()));
        tagged = std::move(*map);
        // A file without a structure tree has nothing tagged to leave out:
        // all of it counts, and nothing is kept for want of a class.
        result.unclassified = tagged.structure_tree && tagged.incomplete;
    }

    render::PageRenderer renderer = render::new_page_renderer(job.document, job.options);
    std::set<std::uint64_t> counted;
    for (const std::uint64_t page : job.pages) {
        // Skipping comes before the report, so progress counts distinct pages: {0, 0, 1, 0} ends
        // at 2, not 4.
        if (counted.contains(page)) continue;
        report_progress(job, counted.size());
        if (cancelled(job)) return std::unexpected(kCancelled);
        text::TextExclusions exclusions;
        if (const auto found = tagged.excluded_by_page.find(page);
            found != tagged.excluded_by_page.end())
            exclusions.excluded_mcids.insert(found->second.begin(), found->second.end());
        exclusions.exclude_tables = job.exclude_tables;
        exclusions.exclude_code = job.exclude_code;
        exclusions.exclude_image_text = job.exclude_images;
        const auto text = text::extract_word_count_page(renderer, page, std::move(exclusions));
        if (!text) return std::unexpected(fmt::format("page {}: {}", page + 1, text.error()));
        const std::string joined = text::join_text_runs(*text, 0, text->size());
        const text::TextCounts counts = text::count_text(joined);
        if (is_blank(joined)) result.empty_pages = saturating_add(result.empty_pages, 1);
        add_page_count(result,
                       {page, counts.words, counts.characters, counts.characters_without_spaces});
        counted.insert(page);
    }
    report_progress(job, counted.size());
    // Catches a cancel that arrived while the last page was being read, which the loop's own check
    // can no longer see.
    if (cancelled(job)) return std::unexpected(kCancelled);
    return result;
}

void run_word_count(WordCountJob job) {
    WordCountAnswer answer = count_words(job);
    // Nothing of the document outlives the answer: the interface joins this
    // thread as soon as it has the answer.
    job.document.reset();
    job.result.send(std::move(answer));
}

}  // namespace ts::ui
