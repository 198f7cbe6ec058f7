/*
 * Turns a document's comments into plain text and gives the display names used in it. A summary
 * takes the comments that answer nothing, numbers them page by page in list order, sorts them by
 * the chosen order and writes each with its replies beneath it. The replies come from an index
 * keyed by the id they answer, which is walked recursively down to a fixed depth. That index holds
 * views into the comment list, so the list must stay alive and unchanged while the index is in
 * use.
 */
#include "engine/comment_summary.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "inspect/value_readers.hpp"

namespace ts::engine {
namespace {

// Depth starts at 0 and only a depth above this is refused, so levels 0 to 64 are written. That is
// 65 levels, hence the + 1 wherever this value sizes or packs something.
constexpr std::uint32_t kMaxReplyDepth = 64;

// Replies by the id they answer, in list order; status replies never appear.
class ReplyIndex {
  public:
    explicit ReplyIndex(const std::vector<annot::CommentRecord>& comments) : comments_(comments) {
        for (std::size_t i = 0; i < comments.size(); ++i) {
            const annot::CommentRecord& c = comments[i];
            if (c.in_reply_to && !c.state) by_parent_[*c.in_reply_to].push_back(i);
        }
    }

    // Writes one top-level comment's replies. Comments may share an id and
    // answer it, so the same reply can be reached along many paths: each
    // (reply, depth) pair is written once per block, which keeps the text of
    // a hostile list linear in its size instead of exponential. A parent id
    // met again at the same depth has had all its replies written there, so
    // it is not looked at again: the work stays linear too.
    void write_block(std::string& out, std::string_view parent_id, std::uint32_t depth) {
        // Both records cover one block only. Without the reset, a second top-level comment with
        // the same id would lose its replies.
        written_.clear();
        for (auto& parents : expanded_) parents.clear();
        write(out, parent_id, depth);
    }

  private:
    void write(std::string& out, std::string_view parent_id, std::uint32_t depth) {
        // The depth test must come first, because expanded_ has just 65 slots. A failed insert
        // means the id was already expanded at this depth; the same id one level deeper is still
        // new, so a reply that answers itself is written once per level until the limit ends it.
        if (depth > kMaxReplyDepth || !expanded_[depth].insert(parent_id).second) return;
        auto found = by_parent_.find(parent_id);
        if (found == by_parent_.end()) return;
        const std::string indent(4 * (depth + 1), ' ');
        for (std::size_t index : found->second) {
            // Packs reply and depth into one number. Depth is below 65 here, so no two pairs
            // collide: reply 2 at depth 3 gives 2 * 65 + 3 = 133.
            if (!written_.insert(index * (kMaxReplyDepth + 1) + depth).second) continue;
            const annot::CommentRecord& reply = comments_[index];
            out += fmt::format("{}Author: {}  Subject: Reply  Date: {}\n", indent,
                               reply.author.value_or(""), reply.modified.value_or(""));
            write_contents(out, indent, reply.contents.value_or(""));
            // A reply without a name has no id that others could answer, so its branch ends here.
            if (reply.name) write(out, *reply.name, depth + 1);
        }
    }

    // Indents each line of a text. "one\r\ntwo\n" gives two lines: the '\r' before a newline is
    // dropped, and a final newline adds no empty line. Empty contents write nothing.
    static void write_contents(std::string& out, const std::string& indent,
                               std::string_view contents) {
        while (!contents.empty()) {
            const std::size_t end = contents.find('\n');
            std::string_view line = contents.substr(0, end);
            if (end != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
            out += indent;
            out += line;
            out += '\n';
            contents =
                end == std::string_view::npos ? std::string_view() : contents.substr(end + 1);
        }
    }

    const std::vector<annot::CommentRecord>& comments_;
    std::unordered_map<std::string_view, std::vector<std::size_t>> by_parent_;
    std::unordered_set<std::uint64_t> written_;
    // The parent ids whose replies were written, by depth; the views point
    // into the comment list or at the caller's id, both alive for the block.
    std::array<std::unordered_set<std::string_view>, kMaxReplyDepth + 1> expanded_;
};

// The number is fixed before sorting, so a comment keeps its per-page number in every order.
struct Numbered {
    const annot::CommentRecord* comment;
    std::uint64_t number;
};

}  // namespace

// The match is exact and case-sensitive; a subtype that is not in the table is returned unchanged.
std::string annotation_kind_name(std::string_view subtype) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 17> kNames = {{
        {"Text", "Sticky Note"},
        {"FreeText", "Text Box"},
        {"Ink", "Pencil"},
        {"Square", "Rectangle"},
        {"Circle", "Oval"},
        {"Line", "Line"},
        {"Polygon", "Polygon"},
        {"PolyLine", "Polygonal Line"},
        {"Highlight", "Highlight"},
        {"Underline", "Underline"},
        {"Squiggly", "Squiggly"},
        {"StrikeOut", "Strikethrough"},
        {"Caret", "Inserted Text"},
        {"Stamp", "Stamp"},
        {"Sound", "Sound"},
        {"FileAttachment", "File Attachment"},
        {"Redact", "Redaction"},
    }};
    for (const auto& [name, label] : kNames) {
        if (name == subtype) return std::string(label);
    }
    return std::string(subtype);
}

std::string comment_kind_label(const annot::CommentRecord& comment) {
    // The intent decides whatever the subtype is; an absent or unlisted intent falls through to
    // the subtype.
    if (comment.intent == "FreeTextTypeWriter") return "Typewriter";
    if (comment.intent == "FreeTextCallout") return "Callout";
    if (comment.intent == "PolygonCloud") return "Cloud";
    return annotation_kind_name(comment.subtype);
}

std::string comment_summary_text(std::string_view title, const std::vector<annot::CommentRecord>& comments,
                                 CommentSummaryOrder order) {
    std::vector<Numbered> top;
    for (const annot::CommentRecord& c : comments) {
        if (c.in_reply_to || c.state) continue;
        // Compares with the previous top-level comment only: pages 0, 0, 2 give the numbers 1, 2,
        // 1. Numbers are unique within a page only if the list keeps each page's comments
        // together.
        const bool same_page = !top.empty() && top.back().comment->page == c.page;
        top.push_back({&c, same_page ? top.back().number + 1 : 1});
    }
    switch (order) {
        case CommentSummaryOrder::Page:
            break;
        case CommentSummaryOrder::Date:
            // Dates are compared as text and missing ones come first, so the order is
            // chronological only for forms that put the year first. Equal keys keep their list
            // order.
            std::ranges::stable_sort(top, {}, [](const Numbered& n) { return n.comment->modified; });
            break;
        case CommentSummaryOrder::Type:
            std::ranges::stable_sort(
                top, {}, [](const Numbered& n) { return comment_kind_label(*n.comment); });
            break;
        // Takes Author and any value outside the enum. Names compare by byte, with missing authors
        // first.
        default:
            order = CommentSummaryOrder::Author;
            std::ranges::stable_sort(top, {}, [](const Numbered& n) { return n.comment->author; });
            break;
    }

    std::string out = fmt::format("Summary of Comments on {}\n\n", title);
    if (top.empty()) return out + "This document has no comments.\n";
    ReplyIndex replies(comments);
    const annot::CommentRecord* previous = nullptr;
    for (const auto& [comment, number] : top) {
        // Only page order has headings, one each time the page changes. Pages are stored from 0
        // and printed from 1.
        if (order == CommentSummaryOrder::Page && (!previous || previous->page != comment->page)) {
            out += fmt::format("Page: {}\n", comment->page + 1);
        }
        previous = comment;
        out += fmt::format("Number: {}  Author: {}  Subject: {}", number,
                           comment->author.value_or(""), comment_kind_label(*comment));
        if (order != CommentSummaryOrder::Page) out += fmt::format("  Page: {}", comment->page + 1);
        out += fmt::format("  Date: {}\n", comment->modified.value_or(""));
        if (comment->contents && !comment->contents->empty()) out += *comment->contents + "\n";
        if (comment->name) replies.write_block(out, *comment->name, 0);
        out += "\n";
    }
    return out;
}

void write_comment_replies(std::string& out, const std::vector<annot::CommentRecord>& comments,
                           std::string_view parent_id, std::uint32_t depth) {
    if (comments.empty()) return;
    // The index lasts for this one call, so every call goes through the whole list again.
    ReplyIndex(comments).write_block(out, parent_id, depth);
}

std::vector<annot::CommentRecord> read_comments_for_display(const cos::Document& document) {
    std::vector<annot::CommentRecord> comments = annot::read_comment_list(document);
    for (annot::CommentRecord& comment : comments) {
        // A comment without a date stays without one, which the summary prints as an empty date.
        if (comment.modified) comment.modified = inspect::format_pdf_date(*comment.modified);
    }
    return comments;
}

}  // namespace ts::engine
