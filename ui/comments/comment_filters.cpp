/*
 * Decides which comments the panel lists and in what order, and collects the values its filter
 * menu offers. A comment has to pass the search and then each hidden list in turn; the survivors
 * are sorted as positions into the records, which are themselves never moved or changed. Filtering
 * and collecting derive types, authors and colours in the same way, and they must go on doing so,
 * because a hidden value works by exact text comparison. Nothing is kept between calls.
 */
#include "ui/comments/comment_filters.hpp"

#include <algorithm>
#include <ranges>

#include "text/text_queries.hpp"
#include "ui/comments/comment_names.hpp"
#include "ui/i18n/composed_labels.hpp"

namespace ts::ui {

namespace {

bool contains(const std::vector<std::string>& list, std::string_view value) {
    return std::ranges::find(list, value) != list.end();
}

// Folds the text but expects the query folded already, so that a caller can fold it once for many
// texts. An empty query is found in any text.
bool folded_contains(std::string_view text, std::string_view folded_query) {
    return text::fold_case(text).find(folded_query) != std::string::npos;
}

// A missing author or missing contents is skipped, not treated as empty text. The kind name is the
// untranslated one that the type filter also uses.
bool record_matches(const annot::CommentRecord& record, std::string_view folded_query) {
    return (record.author && folded_contains(*record.author, folded_query)) ||
           (record.contents && folded_contains(*record.contents, folded_query)) ||
           folded_contains(comment_kind_name(record), folded_query);
}

// Lower case as the Author order compares it; plain ASCII without ICU.
std::string author_key(const annot::CommentRecord& record) {
    // An empty key sorts before all others, so comments without an author come first.
    if (!record.author) return {};
    const std::string& author = *record.author;
    if (std::ranges::all_of(author, [](char c) { return (c & 0x80) == 0; })) {
        std::string lower = author;
        for (char& c : lower) {
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        }
        return lower;
    }
    // Names with other letters keep UTF-8 bytes above the ASCII range, so "émile" sorts after
    // "bob".
    return root_lower(author);
}

template <typename Key>
void sort_by_key(std::vector<std::size_t>& listed, std::span<const annot::CommentRecord> records,
                 Key key) {
    using Value = decltype(key(records[0]));
    // Each key is computed once here and not again at every comparison, which matters for author
    // names that need full lower-casing.
    std::vector<std::pair<Value, std::size_t>> keyed;
    keyed.reserve(listed.size());
    for (const std::size_t at : listed) keyed.emplace_back(key(records[at]), at);
    // Compares the keys alone. Equal keys keep the order they came in; comparing whole pairs would
    // order them by position instead.
    std::ranges::stable_sort(keyed, {}, &std::pair<Value, std::size_t>::first);
    for (std::size_t i = 0; i < keyed.size(); ++i) listed[i] = keyed[i].second;
}

// Sorted byte for byte, stably, each value once (the first one kept).
template <typename T, typename Key>
void sort_unique(std::vector<T>& values, Key key) {
    // std::unique drops equal neighbours only, so the sort has to come first. Because the sort is
    // stable, the survivor is the value that was met first.
    std::ranges::stable_sort(values, {}, key);
    const auto same = [&](const T& a, const T& b) { return key(a) == key(b); };
    values.erase(std::unique(values.begin(), values.end(), same), values.end());
}

}  // namespace

bool comment_matches_search(const annot::CommentRecord& record, std::string_view query) {
    return record_matches(record, text::fold_case(query));
}

bool comment_passes_filters(const annot::CommentRecord& record,
                            std::optional<std::string_view> query, const CommentsPanelState& state,
                            const CommentsDocument& document) {
    // Replies are not listed on their own; they count through the comment they answer, in the
    // search, the status and the checkmark.
    if (record.in_reply_to) return false;
    // The replies are looked up once for the query, the status and the
    // checkmark.
    const std::span<const std::size_t> replies =
        query || !state.hidden_statuses.empty() || !state.hidden_checkmarks.empty()
            ? comment_replies(document, record)
            : std::span<const std::size_t>();
    // The query is folded once for the comment and its replies. A match in a reply lists the
    // parent, even when the parent's own text does not match.
    if (query) {
        const std::string folded = text::fold_case(*query);
        if (!record_matches(record, folded) && std::ranges::none_of(replies, [&](std::size_t at) {
                return record_matches(document.records[at], folded);
            }))
            return false;
    }
    if (contains(state.hidden_types, comment_kind_name(record))) return false;
    // A comment without an author counts as "", the value that the "Unknown author" row stores.
    if (contains(state.hidden_authors, record.author.value_or(""))) return false;
    // The replies may not have been looked up while this list is empty, so that is tested first. A
    // comment without a review status counts as "None".
    if (!state.hidden_statuses.empty() &&
        contains(state.hidden_statuses,
                 review_status_of(document.records, replies).value_or("None")))
        return false;
    if (!state.hidden_colours.empty() && contains(state.hidden_colours, colour_key(record.colour)))
        return false;
    if (!state.hidden_checkmarks.empty() &&
        contains(state.hidden_checkmarks, checkmark_text(checked_of(document.records, replies))))
        return false;
    return true;
}

// Builds both keys on each call, which suits single comparisons; the Author sort uses the same
// keys but computes them in advance.
bool author_sort_less(const annot::CommentRecord& a, const annot::CommentRecord& b) {
    return author_key(a) < author_key(b);
}

bool type_sort_less(const annot::CommentRecord& a, const annot::CommentRecord& b) {
    return comment_kind_name(a) < comment_kind_name(b);
}

bool colour_sort_less(const annot::CommentRecord& a, const annot::CommentRecord& b) {
    return colour_key(a.colour) < colour_key(b.colour);
}

bool date_sort_less(const annot::CommentRecord& a, const annot::CommentRecord& b) {
    // True only when `a` has a date and `b` has none. Two undated comments are equal, which a
    // strict order requires.
    if (!a.modified || !b.modified) return a.modified && !b.modified;
    // The dates are compared as text, the larger one first: "D:20240301" comes before
    // "D:20240105".
    return *a.modified > *b.modified;
}

void sort_listed_comments(std::vector<std::size_t>& listed,
                          std::span<const annot::CommentRecord> records, CommentSortMode mode) {
    switch (mode) {
        case CommentSortMode::Page:
            // Page order is whatever order the caller supplied.
            return;
        case CommentSortMode::Author:
            return sort_by_key(listed, records, author_key);
        case CommentSortMode::Date:
            // Sorted with a comparison and not by key, because the order is descending and missing
            // dates must still come last.
            std::ranges::stable_sort(listed, [&](std::size_t a, std::size_t b) {
                return date_sort_less(records[a], records[b]);
            });
            return;
        case CommentSortMode::Type:
            return sort_by_key(listed, records, comment_kind_name);
        case CommentSortMode::Colour:
            return sort_by_key(listed, records,
                               [](const annot::CommentRecord& r) { return colour_key(r.colour); });
    }
}

CommentChoices comment_filter_choices(std::span<const annot::CommentRecord> records) {
    CommentChoices choices;
    for (const annot::CommentRecord& record : records) {
        // Leaves out replies just as the filter does, so a reply's author or colour gets no row of
        // its own.
        if (record.in_reply_to) continue;
        choices.types.emplace_back(comment_kind_name(record));
        choices.authors.push_back(record.author.value_or(""));
        choices.colours.push_back({colour_key(record.colour), record.colour});
    }
    // The return type is spelled out so that a reference comes back; otherwise each comparison
    // would copy the string.
    const auto itself = [](const std::string& s) -> const std::string& { return s; };
    sort_unique(choices.types, itself);
    sort_unique(choices.authors, itself);
    // Colours that differ slightly can share a key: (1, 0, 0) and (1, 0.001, 0) are both FF0000
    // and become one entry with the first one's colour.
    sort_unique(choices.colours, [](const ColourChoice& c) -> const std::string& { return c.key; });
    return choices;
}

bool any_comment_filter(const CommentsPanelState& state) {
    return !state.hidden_types.empty() || !state.hidden_authors.empty() ||
           !state.hidden_statuses.empty() || !state.hidden_colours.empty() ||
           !state.hidden_checkmarks.empty();
}

}  // namespace ts::ui
