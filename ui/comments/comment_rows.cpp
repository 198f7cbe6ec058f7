/*
 * Keeps the list's rows and their heights in step with the comments, the panel state and the
 * selection. update_comment_rows compares the stored source, look and card states with the current
 * ones and redoes only what differs: the rows, then the heights, then single cards. Drawn heights
 * come in through record_row_height and replace the estimates. rows.rows and rows.column.heights
 * run in parallel, one height a row, so a change to one must keep the other matched. Across
 * rebuilds a row is recognised by kind and key, since positions shift.
 */
#include "ui/comments/comment_rows.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "ui/canvas/comment_selection.hpp"
#include "ui/canvas/comment_threads.hpp"
#include "ui/comments/comment_card.hpp"
#include "ui/comments/comment_names.hpp"
#include "ui/comments/comments_panel.hpp"
#include "ui/comments/comments_panel_state.hpp"

namespace ts::ui {

namespace {

// Heights for rows not drawn yet, near those of a one-line card, a reply
// under it and a group header at the usual text size.
constexpr float kCardEstimate = 80.0f;
constexpr float kReplyEstimate = 44.0f;
constexpr float kHeaderEstimate = 30.0f;

float estimated_height(const CommentRow& row, const CommentsDocument& document) {
    if (row.kind != CommentRowKind::Card) return kHeaderEstimate;
    // Replies that carry a state are left out: with three replies, one of them with a state, the
    // estimate is 80 + 44 * 2 = 168.
    const auto replies = comment_replies(document, document.records[row.record]);
    const auto shown = std::ranges::count_if(
        replies, [&](std::size_t at) { return !document.records[at].state.has_value(); });
    return kCardEstimate + kReplyEstimate * static_cast<float>(shown);
}

// A header has the same key as its first card, so the kind is needed to tell the two apart.
struct RowIdentity {
    CommentRowKind kind;
    CommentKey key;
    bool operator==(const RowIdentity&) const = default;
};
struct RowIdentityHash {
    std::size_t operator()(const RowIdentity& id) const {
        // The product keeps swapped keys such as (1, 2) and (2, 1) apart, which XOR alone would
        // merge.
        return std::hash<std::uint64_t>()(id.key.first * 0x9E3779B97F4A7C15ull ^ id.key.second) ^
               static_cast<std::size_t>(id.kind);
    }
};

void build_rows(CommentRows& rows, const CommentsDocument& document,
                const CommentsPanelState& state) {
    // Heights measured before are kept for rows that are still there, so
    // that a change of the list does not move the rows above the view.
    std::unordered_map<RowIdentity, float, RowIdentityHash> known;
    // Must run before the rows are cleared, while the heights still line up with the old rows.
    for (std::size_t i = 0; i < rows.rows.size(); ++i)
        known.emplace(RowIdentity{rows.rows[i].kind, rows.rows[i].key}, rows.column.heights[i]);

    rows.listed = listed_comments(document, state);
    rows.page_counts.clear();
    // Goes through the whole list, not just the listed comments, so a search or filter leaves
    // these counts as they are.
    for (const annot::CommentRecord& record : document.records) {
        if (!record.in_reply_to) ++rows.page_counts[record.page];
    }
    rows.rows.clear();
    const CommentSortMode mode = state.sort_mode;
    std::optional<std::string> previous_key;
    std::optional<std::uint64_t> previous_page;
    for (const std::size_t at : rows.listed) {
        const annot::CommentRecord& record = document.records[at];
        const CommentKey key = card_key(record);
        if (mode == CommentSortMode::Page) {
            // An empty previous_page differs from page 0 too, so the first comment gets its
            // header. This counts on the listed order keeping a page's comments together; a page
            // met again later would get a second header.
            if (previous_page != record.page) {
                previous_page = record.page;
                rows.rows.push_back({CommentRowKind::PageHeader, at, key});
            }
            // The header is already in by now, so a collapsed page keeps it and loses only its
            // cards.
            if (std::ranges::find(state.collapsed_pages, record.page) !=
                state.collapsed_pages.end())
                continue;
        } else if (mode != CommentSortMode::Date) {
            std::string group = comment_group_key(record, mode);
            // Authors Ann, Ann, Bob give header, card, card, header, card.
            if (previous_key != group) {
                rows.rows.push_back({CommentRowKind::GroupHeader, at, key});
                previous_key = std::move(group);
            }
        }
        rows.rows.push_back({CommentRowKind::Card, at, key});
    }
    std::vector<float> heights;
    heights.reserve(rows.rows.size());
    for (const CommentRow& row : rows.rows) {
        const auto found = known.find(RowIdentity{row.kind, row.key});
        heights.push_back(found != known.end() ? found->second : estimated_height(row, document));
    }
    rows.column = stacked_rows(std::move(heights), 0.0f);
}

void forget_card_height(CommentRows& rows, const CommentsDocument& document,
                        std::optional<CommentKey> key) {
    if (!key) return;
    // A card that is filtered out or on a collapsed page has no row, and then there is no height
    // to reset.
    if (const auto row = card_row(rows, *key))
        rows.column.heights[*row] = estimated_height(rows.rows[*row], document);
}

}  // namespace

CommentRowsCache::CommentRowsCache() : rows_(std::make_unique<CommentRows>()) {}
CommentRowsCache::~CommentRowsCache() = default;
// A copy takes none of the other's rows; it starts with an empty set of its own.
CommentRowsCache::CommentRowsCache(const CommentRowsCache&) : CommentRowsCache() {}
CommentRowsCache& CommentRowsCache::operator=(const CommentRowsCache& other) {
    if (this != &other) rows_ = std::make_unique<CommentRows>();
    return *this;
}
// The moved-from cache gets a fresh empty set, so its rows_ is not left null.
CommentRowsCache::CommentRowsCache(CommentRowsCache&& other) noexcept
    : rows_(std::exchange(other.rows_, std::make_unique<CommentRows>())) {}
CommentRowsCache& CommentRowsCache::operator=(CommentRowsCache&& other) noexcept {
    std::swap(rows_, other.rows_);
    return *this;
}

std::string comment_group_key(const annot::CommentRecord& record, CommentSortMode mode) {
    switch (mode) {
        case CommentSortMode::Author:
            return record.author.value_or("Unknown author");
        case CommentSortMode::Type:
            return std::string(comment_kind_name(record));
        case CommentSortMode::Colour:
            return record.colour ? fmt::format("#{}", colour_key(record.colour)) : "No colour";
        default:
            return {};
    }
}

CommentRowsSource comment_rows_source(const CommentsDocument& document,
                                      const CommentsPanelState& state) {
    // Without threads the generation is 0 whatever the list, so the data pointer and the size have
    // to tell lists apart.
    return CommentRowsSource{document.threads ? document.threads->generation : 0,
                             document.records.data(),
                             document.records.size(),
                             state.search,
                             state.hidden_types,
                             state.hidden_authors,
                             state.hidden_statuses,
                             state.hidden_colours,
                             state.hidden_checkmarks,
                             state.collapsed_pages,
                             state.sort_mode};
}

bool update_comment_rows(CommentRows& rows, const CommentsDocument& document,
                         const CommentsPanelState& state, const CommentSelection& selection,
                         const CommentRowsLook& look) {
    CommentRowsSource source = comment_rows_source(document, state);
    const std::optional<CommentEditTarget>& edited = selection.edit_target;
    const CommentCardStates cards{selection.selected,
                                  edited && edited->text
                                      ? std::optional(CommentKey{edited->page, edited->index})
                                      : std::nullopt};
    bool changed = false;
    if (source != rows.source) {
        rows.source = std::move(source);
        build_rows(rows, document, state);
        changed = true;
    }
    if (look != rows.look) {
        rows.look = look;
        for (std::size_t i = 0; i < rows.rows.size(); ++i)
            rows.column.heights[i] = estimated_height(rows.rows[i], document);
        changed = true;
    }
    if (cards != rows.cards) {
        // Reads the old states before they are overwritten, so that both the card that lost a
        // state and the one that gained it go back to an estimate: selecting B after A resets A
        // and B.
        for (const std::optional<CommentKey>& key :
             {rows.cards.selected, rows.cards.edited, cards.selected, cards.edited})
            forget_card_height(rows, document, key);
        rows.cards = cards;
        changed = true;
    }
    if (changed) restack_rows(rows.column, 0.0f);
    return changed;
}

bool record_row_height(CommentRows& rows, std::size_t row, float height) {
    float& kept = rows.column.heights[row];
    // A difference under 0.01 is dropped and the old value stays, so tiny steps add up against it
    // until they count. The row must be an index into the current rows.
    if (std::abs(kept - height) < 0.01f) return false;
    kept = height;
    return true;
}

std::optional<std::size_t> find_comment_row(const CommentRows& rows, const CommentRow& like) {
    for (std::size_t i = 0; i < rows.rows.size(); ++i) {
        // The record index is left out of the match, so a row saved before a rebuild can still be
        // found after it.
        if (rows.rows[i].kind == like.kind && rows.rows[i].key == like.key) return i;
    }
    return std::nullopt;
}

std::optional<std::size_t> card_row(const CommentRows& rows, CommentKey key) {
    return find_comment_row(rows, CommentRow{CommentRowKind::Card, 0, key});
}

}  // namespace ts::ui
