/*
 * Turns a split request into named PDF parts. run_split collects on the calling thread what the
 * job needs, namely the source, the base name and, for a split at bookmarks, the outline, and
 * moves or copies it into a worker job. There named_parts has the engine cut the parts and
 * split_part_names name them. The job refers to no tab or session, and the finished run is handed
 * to track_split, which makes it the current one.
 */
#include "ui/organize/split_files.hpp"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <set>

#include "base/utf8.hpp"
#include "engine/derived_documents.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/chrome/workspace_mode.hpp"
#include "ui/dialogs/extract_dialog.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/files/result_files.hpp"
#include "ui/organize/split_run.hpp"
#include "ui/requests/area_scope.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

using Bookmarks = std::vector<std::pair<std::uint64_t, std::string>>;
using SplitReporter = ToolRunReporter<SplitCount, SplitOutcome>;

// Lower-cases through ICU rather than byte by byte, so names that differ only in the case of
// non-ASCII letters also compare equal.
std::string lower_case(const std::string& text) {
    std::string out;
    icu::UnicodeString::fromUTF8(text).toLower().toUTF8String(out);
    return out;
}

// Takes page numbers from 1, both ends included: 3 to 3 gives the ending " (page 3).pdf", 4 to 6
// gives " (pages 4-6).pdf".
std::string page_name(const std::string& base, std::uint64_t first, std::uint64_t last) {
    if (first == last) return fitted_file_name(base, " (page " + std::to_string(first) + ").pdf");
    return fitted_file_name(
        base, " (pages " + std::to_string(first) + "-" + std::to_string(last) + ").pdf");
}

// "{stem} ({k}).pdf" for the first k from 2 whose lower-cased form is new.
std::string unique_name(std::string name, std::set<std::string>& taken) {
    // With "Report.pdf" taken, "report.pdf" becomes "report (2).pdf". A following "REPORT.pdf"
    // finds number 2 taken in lower case and becomes "REPORT (3).pdf".
    if (taken.contains(lower_case(name))) {
        std::string stem = name;
        while (stem.ends_with(".pdf")) stem.resize(stem.size() - 4);
        // The loop ends because `taken` is finite, and each k gives a different name.
        for (std::uint64_t k = 2;; ++k) {
            name = stem + " (" + std::to_string(k) + ").pdf";
            if (!taken.contains(lower_case(name))) break;
        }
    }
    // The final name is recorded, not the one asked for, so later parts also avoid the numbered
    // forms.
    taken.insert(lower_case(name));
    return name;
}

// Passes on the 0-based pages in outline order, neither sorted nor freed of duplicates.
engine::SplitSpec::Starts bookmark_starts(const Bookmarks& bookmarks) {
    engine::SplitSpec::Starts starts;
    for (const auto& [page, title] : bookmarks) starts.starts.push_back(page);
    return starts;
}

}  // namespace

std::string file_name_title(std::string_view title) {
    std::string out;
    std::size_t pos = 0;
    while (pos < title.size()) {
        // Moves `pos` past one whole code point, so a rejected multi-byte character gives a single
        // "_" and not one for each byte. "Q1: Plan/Budget" becomes "Q1_ Plan_Budget".
        const char32_t c = base::next_code_point(title, pos);
        const bool kept = u_isalnum(static_cast<UChar32>(c)) ||
                          std::u32string_view(U" -_.,()").find(c) != std::u32string_view::npos;
        if (kept)
            base::append_utf8(out, c);
        else
            out += '_';
    }
    return out;
}

std::vector<std::string> split_part_names(
    const std::string& base, const std::vector<std::pair<std::uint64_t, std::uint64_t>>& parts,
    const std::vector<std::pair<std::uint64_t, std::string>>& bookmarks, bool at_bookmarks) {
    std::vector<std::string> names;
    std::set<std::string> taken;
    // Pushes exactly one name per part, in the order of the parts; named_parts pairs names with
    // bytes by index and relies on this.
    for (const auto& [first, last] : parts) {
        std::string name;
        if (at_bookmarks) {
            for (const auto& [page, title] : bookmarks) {
                // Bookmark pages count from 0 and parts from 1: a bookmark on page 4 names the
                // part that starts at 5. When several bookmarks share that page, the first in the
                // outline wins.
                if (page + 1 != first) continue;
                name = fitted_file_name(base + " - " + file_name_title(title), ".pdf");
                break;
            }
        }
        // Reached with no name when the split is not at bookmarks, or when no bookmark points to
        // the part's first page, as for pages ahead of the first bookmark.
        if (name.empty()) name = page_name(base, first, last);
        names.push_back(unique_name(std::move(name), taken));
    }
    return names;
}

namespace {

// The parts the engine cuts from `source` as the request says, named.
SplitOutcome named_parts(const engine::SplitSource& source, const SplitRequest& request,
                         const std::string& base, const Bookmarks& bookmarks,
                         const engine::SplitProgress& progress) {
    // Each branch below assigns this before it is read.
    std::expected<std::vector<engine::SplitPart>, engine::EngineError> parts;
    if (const auto* every = std::get_if<split_request::EveryNPages>(&request)) {
        parts = engine::split_by_rule(source, {engine::SplitSpec::Every{every->pages}}, progress);
    } else if (const auto* before = std::get_if<split_request::AtPages>(&request)) {
        parts =
            engine::split_by_rule(source, {engine::SplitSpec::Starts{before->indices}}, progress);
    } else if (const auto* size = std::get_if<split_request::MaxFileSize>(&request)) {
        parts = engine::split_by_size(source, size->bytes, progress);
    } else {
        // What remains is the split at bookmarks, the one request for which run_split fills
        // `bookmarks`.
        parts = engine::split_by_rule(source, {bookmark_starts(bookmarks)}, progress);
    }
    // An engine error, a cancel included, passes through unchanged; poll_split tells them apart by
    // kind.
    if (!parts) return std::unexpected(parts.error());
    std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges;
    for (const engine::SplitPart& part : *parts)
        ranges.emplace_back(part.first_page, part.last_page);
    const std::vector<std::string> names = split_part_names(
        base, ranges, bookmarks, std::holds_alternative<split_request::AtBookmarks>(request));
    std::vector<ResultFile> files;
    for (std::size_t i = 0; i < names.size(); ++i) files.push_back({names[i], (*parts)[i].bytes});
    return files;
}

}  // namespace

void run_split(SplitRuns& runs, const AreaScope& scope, const SplitRequest& request) {
    // Comes first so that a text edit still open is committed before the document is taken for
    // cutting. If that does not succeed, nothing starts.
    if (!commit_pending_text_edit(scope.edit_scope())) return;
    // Looked up only after the commit, since an applied edit may change the tab.
    const DocumentTab* tab = active_document_tab(scope.documents);
    if (!tab) return;
    const engine::DocumentId id = tab->document_id;
    const engine::Session* session = session_of(scope.documents, id);
    const std::string base = session ? extract_base_name(session->file_name) : "document";
    auto source = engine::split_source(scope.documents.engine, id);
    if (!source) {
        set_status_message(scope.notice, "Couldn't split: {e}", {{"e", source.error().message()}});
        return;
    }
    Bookmarks bookmarks;
    if (std::holds_alternative<split_request::AtBookmarks>(request))
        bookmarks = engine::outline_entries(scope.documents.engine, id);
    // The captures are values, so the job does not depend on the tab or session outliving it. The
    // first function does the work, and the second turns an error text into an outcome of kind
    // Message, which poll_split shows like other failures.
    SplitRun run = start_tool_run<SplitCount, SplitOutcome>(
        "tessolan-split",
        [source = std::move(*source), request, base,
         bookmarks = std::move(bookmarks)](const SplitReporter& report) {
            return named_parts(source, request, base, bookmarks,
                               [&report](std::uint64_t done, std::uint64_t total) {
                                   return report({done, total});
                               });
        },
        [](std::string e) {
            return SplitOutcome(std::unexpected(
                engine::EngineError::with_text(engine::EngineError::Kind::Message, std::move(e))));
        },
        repaint_from_worker(scope.shell));
    // A split still running is dropped with its parts: only the latest
    // asks for a folder.
    track_split(runs, std::move(run));
}

}  // namespace ts::ui
