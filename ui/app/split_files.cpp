/*
 * Cuts the active document into parts and hands their bytes, each part under its own file name, to
 * a folder picker. run_split turns the request into an engine call; split_part_names then names
 * the page ranges that came back, after bookmark titles for a bookmark split and after page
 * numbers otherwise. Names and parts are matched by index, so both lists must keep the engine's
 * order. Bookmark pages count from 0, while the ranges of the parts count from 1.
 */
#include "ui/app/split_files.hpp"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <set>

#include "base/utf8.hpp"
#include "engine/derived_documents.hpp"
#include "ui/app/app.hpp"
#include "ui/app/workspace_mode.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/dialogs/extract_dialog.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/files/result_files.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

// Names are compared in this form, so that "A.pdf" and "a.pdf" count as one name, as they do in a
// folder that ignores case. ICU lowers letters beyond ASCII too, which a change byte by byte would
// not.
std::string lower_case(const std::string& text) {
    std::string out;
    icu::UnicodeString::fromUTF8(text).toLower().toUTF8String(out);
    return out;
}

std::string page_name(const std::string& base, std::uint64_t first, std::uint64_t last) {
    if (first == last) return fitted_file_name(base, " (page " + std::to_string(first) + ").pdf");
    return fitted_file_name(
        base, " (pages " + std::to_string(first) + "-" + std::to_string(last) + ").pdf");
}

// "{stem} ({k}).pdf" for the first k from 2 whose lower-cased form is new.
std::string unique_name(std::string name, std::set<std::string>& taken) {
    // With "a.pdf" taken, "A.pdf" becomes "A (2).pdf"; a further "a.pdf" then finds "a (2).pdf"
    // taken as well and becomes "a (3).pdf".
    if (taken.contains(lower_case(name))) {
        std::string stem = name;
        while (stem.ends_with(".pdf")) stem.resize(stem.size() - 4);
        // Ends because each k gives a different name and the set is finite.
        for (std::uint64_t k = 2;; ++k) {
            name = stem + " (" + std::to_string(k) + ").pdf";
            if (!taken.contains(lower_case(name))) break;
        }
    }
    taken.insert(lower_case(name));
    return name;
}

engine::SplitSpec::Starts bookmark_starts(
    const std::vector<std::pair<std::uint64_t, std::string>>& bookmarks) {
    engine::SplitSpec::Starts starts;
    // The titles are left out here; they matter only for the names.
    for (const auto& [page, title] : bookmarks) starts.starts.push_back(page);
    return starts;
}

}  // namespace

std::string file_name_title(std::string_view title) {
    std::string out;
    std::size_t pos = 0;
    while (pos < title.size()) {
        // Moves pos past the code point it returns, which is what ends the loop.
        const char32_t c = base::next_code_point(title, pos);
        // u_isalnum accepts letters and digits of other scripts, so "Café" stays whole. Each code
        // point that is not kept becomes one underscore: "A/B: C" gives "A_B_ C".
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
    for (const auto& [first, last] : parts) {
        std::string name;
        if (at_bookmarks) {
            for (const auto& [page, title] : bookmarks) {
                // A bookmark at page index 4 names the part that starts at page 5. When several
                // bookmarks share that page, the first in the list gives the name.
                if (page + 1 != first) continue;
                name = fitted_file_name(base + " - " + file_name_title(title), ".pdf");
                break;
            }
        }
        // Reached by splits without bookmarks, and by a part that no bookmark starts, such as the
        // pages before the first one.
        if (name.empty()) name = page_name(base, first, last);
        names.push_back(unique_name(std::move(name), taken));
    }
    return names;
}

void run_split(App& app, const SplitRequest& request) {
    // Text still being edited goes into the document before the engine reads it; if it can't be
    // committed, nothing is split.
    if (!commit_pending_text_edit(app)) return;
    const DocumentTab* tab = active_document_tab(app.documents);
    if (!tab) return;
    const engine::DocumentId id = tab->document_id;
    const engine::Session* session = session_of(app.documents, id);
    const std::string base = session ? extract_base_name(session->file_name) : "document";
    // Stays empty for the other rules, so the names then come from the page numbers.
    std::vector<std::pair<std::uint64_t, std::string>> bookmarks;
    std::expected<std::vector<engine::SplitPart>, engine::EngineError> parts;
    if (const auto* every = std::get_if<split_request::EveryNPages>(&request)) {
        parts = engine::split_by_rule(app.documents.engine, id,
                                      {engine::SplitSpec::Every{every->pages}});
    } else if (const auto* before = std::get_if<split_request::AtPages>(&request)) {
        parts = engine::split_by_rule(app.documents.engine, id,
                                      {engine::SplitSpec::Starts{before->indices}});
    } else if (const auto* size = std::get_if<split_request::MaxFileSize>(&request)) {
        parts = engine::split_by_size(app.documents.engine, id, size->bytes);
    } else {
        // Read once and used for both the split and the names, so the two can't disagree.
        bookmarks = engine::outline_entries(app.documents.engine, id);
        parts = engine::split_by_rule(app.documents.engine, id, {bookmark_starts(bookmarks)});
    }
    if (!parts) {
        set_status_message(app.notice, "Couldn't split: {e}", {{"e", parts.error().message()}});
        return;
    }
    std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges;
    for (const engine::SplitPart& part : *parts)
        ranges.emplace_back(part.first_page, part.last_page);
    const std::vector<std::string> names = split_part_names(
        base, ranges, bookmarks, std::holds_alternative<split_request::AtBookmarks>(request));
    std::vector<ResultFile> files;
    // split_part_names returns one name for each range, so i is valid in both lists.
    for (std::size_t i = 0; i < names.size(); ++i) files.push_back({names[i], (*parts)[i].bytes});
    save_files_to_folder(app.transfers, app.notice, app.gui_context, std::move(files),
                         "Choose a folder for the split files");
}

}  // namespace ts::ui
