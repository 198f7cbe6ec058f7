/*
 * Compares two PDF documents, either by their text or by the look of their pages. The text route
 * reads both documents into tokens and diffs them; a list of such changes can then become a report
 * document or comments in the new document. The picture route pairs the pages by their text,
 * renders each pair at one scale and returns the differing areas as boxes on the new page. Both
 * routes start from a CompareSource, whose word cache, if present, spares a second reading, and
 * both end in an error once the progress callback returns false.
 */
#include "engine/compare_documents.hpp"

#include <algorithm>
#include <cstring>

#include "compare/raster_diff.hpp"
#include "compare/report_text.hpp"
#include "create/text_to_pdf.hpp"
#include "engine/derived_documents.hpp"
#include "engine/document_edit.hpp"
#include "engine/drawn_pages.hpp"
#include "engine/edit_history.hpp"
#include "engine/page_text_reader.hpp"
#include "engine/page_words.hpp"
#include "engine/shown_page_space.hpp"

namespace ts::engine {

namespace {

using Kind = EngineError::Kind;

constexpr std::uint8_t kPictureTolerance = 24;

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

struct MarkStyle {
    std::string contents;
    annot::Rgb colour;
};

// Replaced leaves the switch for the final return, which also gives any value outside the enum a
// style.
MarkStyle mark_style(const compare::TextChange& change) {
    switch (change.kind) {
        case compare::ChangeKind::Inserted:
            return {"Inserted: " + quoted(change.new_side.text), {0.2, 0.75, 0.3}};
        case compare::ChangeKind::Deleted:
            return {"Deleted: " + quoted(change.old_side.text), {0.9, 0.25, 0.25}};
        case compare::ChangeKind::Replaced:
            break;
    }
    return {"Replaced: " + quoted(change.old_side.text) + " with " + quoted(change.new_side.text),
            {0.2, 0.45, 0.95}};
}

// The comment for one change, placed from its new side; none when that side
// has neither words nor a position.
std::optional<annot::NewComment> difference_comment(const compare::TextChange& change) {
    const compare::ChangeSide& side = change.new_side;
    annot::NewComment comment;
    // Words take precedence over a bare position. Each box becomes one quad, listed as both
    // corners at b[3] and then both at b[1]: the box 10, 20, 50, 30 gives 10 30, 50 30, 10 20, 50
    // 20.
    if (!side.boxes.empty()) {
        annot::kinds::TextMarkup markup;
        for (const compare::Box& b : side.boxes)
            markup.quads.push_back({b[0], b[3], b[2], b[3], b[0], b[1], b[2], b[1]});
        comment.kind = std::move(markup);
    } else if (side.position) {
        // With no words on the new side, as when text was only deleted, a note marks the spot
        // instead.
        comment.kind = annot::kinds::StickyNote{annot::NoteIcon::Note,
                                                {(*side.position)[0], (*side.position)[3]}};
    } else {
        return std::nullopt;
    }
    MarkStyle style = mark_style(change);
    comment.contents = std::move(style.contents);
    comment.colour = style.colour;
    comment.opacity = 1.0;
    comment.author = "Compare";
    comment.page = side.page;
    return comment;
}

std::optional<render::RenderResult> page_raster(render::PageRenderer& renderer, std::uint64_t page,
                                                float scale) {
    render::RenderRequest request;
    request.page = page;
    request.scale = scale;
    render::RenderResult result = render::run_render_request(renderer, request);
    // A failed render and an empty picture are treated alike; the caller then finds no differences
    // for that pair of pages.
    if (result.error || result.width == 0 || result.height == 0) return std::nullopt;
    return result;
}

// The view borrows the pixels, so the result must outlive it. The assertion guards the factor of 4
// in the byte count.
compare::RasterView raster_view(const render::RenderResult& result) {
    static_assert(sizeof(render::Rgba) == 4);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(result.pixels.data());
    return {{bytes, result.pixels.size() * 4}, result.width, result.height};
}

EngineError stopped_comparison() {
    return EngineError::with_text(Kind::Message, "The comparison was stopped");
}

// An empty callback means that nobody can stop the work.
bool keep_going(const ComparePageProgress& progress, std::size_t done, std::size_t total) {
    return !progress || progress(done, total);
}

// One key per page for its words in order.
std::vector<std::uint64_t> page_keys(std::span<const compare::DiffToken> words, std::size_t pages) {
    std::vector<std::string> texts(pages);
    // Words on a page beyond the count are dropped, which keeps the index in range. The space
    // after each word keeps "ab c" distinct from "a bc".
    for (const compare::DiffToken& word : words)
        if (word.page < pages) (texts[word.page] += word.text) += ' ';
    std::vector<std::uint64_t> keys;
    // Pages without words all get the key of the empty text and so match each other. Standard
    // hashes need not agree between program runs, so these keys must not be stored.
    for (const std::string& text : texts) keys.push_back(std::hash<std::string>{}(text));
    return keys;
}

}  // namespace

std::vector<std::pair<std::size_t, std::size_t>> paired_pages(
    std::span<const compare::DiffToken> old_words, std::size_t old_pages,
    std::span<const compare::DiffToken> new_words, std::size_t new_pages) {
    std::vector<compare::DiffOp> script;
    compare::diff_tokens(page_keys(old_words, old_pages), page_keys(new_words, new_pages), script,
                         0);
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    // The next page not yet passed on the old and the new side. Both only grow, so the pairs come
    // out in rising order.
    std::size_t o = 0, n = 0;
    for (std::size_t i = 0; i < script.size();) {
        if (script[i] == compare::DiffOp::Equal) {
            pairs.emplace_back(o++, n++);
            ++i;
            continue;
        }
        // A stretch of pages taken out and put in: those that changed in
        // place pair up in order; the rest have no counterpart.
        std::size_t deleted = 0, inserted = 0;
        // Only the counts matter, not how deletions and insertions alternate. With old pages A B C
        // and new pages A X Y C, the stretch has one deletion and two insertions: B pairs with X,
        // Y stays alone, and C then pairs as old 2 with new 3.
        for (; i < script.size() && script[i] != compare::DiffOp::Equal; ++i)
            ++(script[i] == compare::DiffOp::Delete ? deleted : inserted);
        for (std::size_t k = 0; k < std::min(deleted, inserted); ++k)
            pairs.emplace_back(o + k, n + k);
        // Steps over the whole stretch, including the pages left without a partner; otherwise
        // later equal pages would pair with the wrong index.
        o += deleted;
        n += inserted;
    }
    return pairs;
}

// The password travels with the bytes because compare_renderer needs both to open the document
// again.
std::expected<CompareSource, EngineError> compare_source(Engine& engine, DocumentId id) {
    const Session* session = find_session(engine, id);
    if (!session) return std::unexpected(EngineError::of(Kind::NoSuchDocument));
    // The pages as shown: unsaved edits, and the appearances the open drew
    // for comments that had none.
    return CompareSource{drawn_bytes(*session), session->password,
                         session->structure.inspected.pages, session->file_name};
}

render::PageRenderer compare_renderer(const CompareSource& source) {
    return page_text_renderer(source.file_bytes, source.password);
}

// Returns nothing only when the callback stops it. A page whose text cannot be read adds no tokens
// but still counts as progress.
std::optional<std::vector<compare::DiffToken>> document_text_lines(
    const CompareSource& source, const ComparePageProgress& progress) {
    const auto& pages = source.pages;
    if (source.words && source.words->tokens) {
        // Cached words still report every page, so the caller sees the same counts as on a first
        // reading and can stop here too.
        for (std::size_t p = 0; p < pages.size(); ++p)
            if (!keep_going(progress, p + 1, pages.size())) return std::nullopt;
        return source.words->tokens;
    }
    std::vector<compare::DiffToken> tokens;
    render::PageRenderer renderer = compare_renderer(source);
    for (std::size_t p = 0; p < pages.size(); ++p) {
        if (const auto text = read_page_text(renderer, p)) {
            for (PageWord& word : page_text_lines(**text, pages[p]))
                tokens.push_back({std::move(word.text), p, word.box});
        }
        if (!keep_going(progress, p + 1, pages.size())) return std::nullopt;
    }
    // Stored only after the last page, so a stopped reading never leaves a partial list that would
    // later pass for the whole text.
    if (source.words) source.words->tokens = tokens;
    return tokens;
}

// The callback runs through two separate counts. For 3 old and 5 new pages it gets 1 to 3 of 3,
// then 1 to 5 of 5.
std::expected<compare::TextDiff, EngineError> diff_documents(const CompareSource& old_source,
                                                             const CompareSource& new_source,
                                                             const ComparePageProgress& progress) {
    const auto old_words = document_text_lines(old_source, progress);
    if (!old_words) return std::unexpected(stopped_comparison());
    const auto new_words = document_text_lines(new_source, progress);
    if (!new_words) return std::unexpected(stopped_comparison());
    return compare::diff_texts(*old_words, *new_words);
}

// The report is laid out as text first and then made into a PDF; if that fails, the file and text
// of the error are passed on.
std::expected<cos::SharedBytes, EngineError> compare_report_document(
    const std::function<std::int64_t()>& now_hook, std::span<const compare::TextChange> changes,
    const std::string& old_name, const std::string& new_name) {
    const std::string text = compare::compare_report_text(changes, old_name, new_name);
    auto made = create::text_to_pdf("Compare Report", text, 612, 792, 11);
    if (!made) return std::unexpected(EngineError::other(made.error().file, made.error().text));
    return prepare_with_clock(now_hook, made->first);
}

// Returns how many comments were added, which is lower than the number of changes when some have
// no place on the new side.
std::expected<std::uint64_t, EngineError> mark_differences(
    Engine& engine, DocumentId new_id, std::span<const compare::TextChange> changes) {
    if (!find_session(engine, new_id))
        return std::unexpected(EngineError::of(Kind::NoSuchDocument));
    edits::Batch batch{"Mark differences", {}};
    for (const compare::TextChange& change : changes) {
        if (auto comment = difference_comment(change))
            batch.edits.push_back(edits::AddComment{std::move(*comment)});
    }
    // Must be read before the batch is moved away below. With nothing to add, the document is not
    // touched at all.
    const std::uint64_t added = batch.edits.size();
    if (added == 0) return 0;
    if (auto applied = apply_to_document(engine, new_id, std::move(batch)); !applied)
        return std::unexpected(applied.error());
    return added;
}

// Pages without a counterpart yield no boxes, and a stop discards the boxes found so far. Progress
// counts page pairs; reading the text beforehand is not reported.
std::expected<std::vector<DifferenceBox>, EngineError> compare_documents(
    const CompareSource& old_source, const CompareSource& new_source, float dpi,
    const ComparePageProgress& progress) {
    // A NaN resolution takes the lowest.
    const float held = std::isnan(dpi) ? 18.0f : std::clamp(dpi, 18.0f, 150.0f);
    // Page units are 72 to the inch, so the limits of 18 and 150 give scales from 0.25 to about
    // 2.08.
    const float scale = held / 72.0f;
    // Without a callback the reading cannot be stopped, so both results hold a value and may be
    // dereferenced below.
    const auto old_words = document_text_lines(old_source);
    const auto new_words = document_text_lines(new_source);
    const auto pairs =
        paired_pages(*old_words, old_source.pages.size(), *new_words, new_source.pages.size());
    render::PageRenderer old_renderer = compare_renderer(old_source);
    render::PageRenderer new_renderer = compare_renderer(new_source);
    const auto& new_pages = new_source.pages;
    std::vector<DifferenceBox> boxes;
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        const auto [old_page, p] = pairs[k];
        const auto new_raster = page_raster(new_renderer, p, scale);
        // The old page is rendered only if the new one succeeded, as a difference needs both
        // pictures.
        const auto old_raster =
            new_raster ? page_raster(old_renderer, old_page, scale) : std::nullopt;
        if (old_raster) {
            const inspect::SummaryPage& page = new_pages[p];
            // Taken from the real picture width, so rounding by the renderer is included: 400
            // pixels for a 200 point page give 2, and pixel 100 lies at point 50. The lower bound
            // prevents division by zero.
            const double per_point =
                new_raster->width / std::max(static_cast<double>(page.size[0]), 0.001);
            for (const compare::DiffRegion& region : compare::diff_page_rasters(
                     raster_view(*new_raster), raster_view(*old_raster), kPictureTolerance)) {
                boxes.push_back(
                    {p, shown_box_to_user(page, region.x0 / per_point, region.y0 / per_point,
                                          region.x1 / per_point, region.y1 / per_point)});
            }
        }
        // Runs for pairs that could not be rendered as well, so the count still reaches the total.
        if (!keep_going(progress, k + 1, pairs.size()))
            return std::unexpected(stopped_comparison());
    }
    return boxes;
}

}  // namespace ts::engine
