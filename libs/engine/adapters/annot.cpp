/*
 * Builds the comment list by walking the pages in order and each page's /Annots array in turn,
 * copying the entries the engine reads. Broken or unsuitable entries are skipped one at a time, so
 * they do not cost the rest of the list.
 */
#include "engine/adapters/annot.hpp"

#include <algorithm>
#include <array>

#include "cos/page_tree.hpp"
#include "engine/adapters/entry_text.hpp"

namespace ts::engine {
namespace {

// Compared with the whole subtype, case included; a subtype that is not listed here counts as a
// comment.
constexpr std::array<std::string_view, 6> kNotComments = {"Link",        "Widget",  "Popup",
                                                          "PrinterMark", "TrapNet", "Watermark"};

}  // namespace

std::vector<CommentInfo> read_comment_list(const cos::Document& document) {
    std::vector<CommentInfo> comments;
    const std::vector<cos::PageEntry> pages = cos::collect_pages(document);
    for (std::size_t page = 0; page < pages.size(); ++page) {
        const cos::Object* annots = cos::dict_get(pages[page].dict, "Annots");
        if (!annots) continue;
        const cos::SharedObject list = cos::resolve_object(document, *annots);
        const cos::Array* entries = list->as_array();
        if (!entries) continue;
        for (const cos::Object& entry : *entries) {
            const std::optional<cos::Dictionary> annot = cos::resolve_dict(document, entry);
            if (!annot) continue;
            const std::optional<std::string_view> subtype = cos::dict_get_name(*annot, "Subtype");
            // An annotation without a /Subtype name is left out as well.
            if (!subtype || std::find(kNotComments.begin(), kNotComments.end(), *subtype) !=
                                kNotComments.end()) {
                continue;
            }
            CommentInfo comment;
            comment.subtype = std::string(*subtype);
            comment.author = text_or_name_entry(document, *annot, "T");
            comment.contents = text_or_name_entry(document, *annot, "Contents");
            comment.date = text_or_name_entry(document, *annot, "M");
            comment.id = text_or_name_entry(document, *annot, "NM");
            comment.state = text_or_name_entry(document, *annot, "State");
            comment.intent = text_or_name_entry(document, *annot, "IT");
            // The reply link is stored as the target's /NM, not its object number. It stays unset
            // when /IRT does not lead to a dictionary.
            if (const cos::Object* parent = cos::dict_get(*annot, "IRT")) {
                if (const auto target = cos::resolve_dict(document, *parent)) {
                    comment.in_reply_to = text_or_name_entry(document, *target, "NM");
                }
            }
            // Zero-based index into the collected pages.
            comment.page = page;
            comments.push_back(std::move(comment));
        }
    }
    return comments;
}

// Returning nothing tells the caller that the document is unchanged; the cache is not touched.
std::optional<cos::Document> draw_missing_appearances(const cos::Document&, AppearanceCache&) {
    return std::nullopt;
}

}  // namespace ts::engine
