/*
 * Reads the comments of a whole document into plain records. Pages are walked in order, each
 * page's annotations are resolved and filtered by subtype, and make_record copies the entries of
 * those that remain. The caller then adds page and index, and a final sort puts the records in
 * reading order from the top of each page down. Damaged or missing entries tend to leave a field
 * at its default rather than drop the record.
 */
#include "annot/comment_list.hpp"

#include <algorithm>
#include <charconv>
#include <compare>

#include "annot/comment_model.hpp"
#include "base/utf8.hpp"
#include "base/white_space.hpp"

namespace ts::annot {
namespace {

float parse_float(std::string_view token) {
    // std::from_chars does not accept a leading plus sign, so it is removed first.
    if (!token.empty() && token.front() == '+') token.remove_prefix(1);
    float value = 0;
    const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
    // The whole token has to be a number: "0.5" is read as 0.5, but "0.5x" becomes 0 and not 0.5.
    if (ec != std::errc() || end != token.data() + token.size()) return 0;
    return value;
}

// The "r g b rg" colour of a default-appearance string.
std::optional<std::array<float, 3>> da_colour(std::string_view da) {
    const std::vector<std::string_view> tokens = base::split_white_space(da);
    const auto rg = std::find(tokens.begin(), tokens.end(), "rg");
    // The three operands must precede the operator. In "/Helv 12 Tf 1 0 0 rg" the operator is
    // token 6 and tokens 3 to 5 are the colour; in "0 0 rg" it is token 2, so there is no colour.
    // Only the first "rg" is considered.
    if (rg == tokens.end() || rg - tokens.begin() < 3) return std::nullopt;
    return std::array<float, 3>{parse_float(rg[-3]), parse_float(rg[-2]), parse_float(rg[-1])};
}

std::string unify_line_ends(std::string text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out.push_back('\n');
            // Skips the second half of a CR LF pair, so "a\r\nb\rc" becomes "a\nb\nc" with one
            // break for each line end.
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

CommentRecord make_record(const cos::Document& document, const cos::Dictionary& annot,
                          std::string_view subtype) {
    CommentRecord record;
    record.subtype = base::utf8_lossy(subtype);
    const std::vector<float> rect = dict_numbers(document, annot, "Rect");
    if (rect.size() == 4) {
        // The corners may be stored in any order; 100 700 50 650 becomes 50 650 100 700. The sort
        // by top edge relies on rect[3] being the larger y.
        record.rect = {std::min(rect[0], rect[2]), std::min(rect[1], rect[3]),
                       std::max(rect[0], rect[2]), std::max(rect[1], rect[3])};
    }
    const std::vector<float> colour = dict_numbers(document, annot, "C");
    if (colour.size() == 3) record.colour = std::array<float, 3>{colour[0], colour[1], colour[2]};
    if (subtype == "FreeText") {
        if (const auto da = dict_text(document, annot, "DA")) {
            // For a text box the colour in /DA takes precedence, and the one from /C stays when
            // /DA has no usable "rg".
            if (const auto from_da = da_colour(*da)) record.colour = from_da;
        }
    }
    const std::vector<float> quads = dict_numbers(document, annot, "QuadPoints");
    // Eight numbers make one quad and an incomplete rest is ignored: 19 numbers give two quads and
    // leave three unused. Adding to i instead of subtracting from the size avoids unsigned
    // wrap-around on short arrays.
    for (std::size_t i = 0; i + 8 <= quads.size(); i += 8) {
        std::array<float, 8> quad;
        std::copy_n(quads.begin() + static_cast<std::ptrdiff_t>(i), 8, quad.begin());
        record.quads.push_back(quad);
    }
    record.author = dict_text(document, annot, "T");
    record.subject = dict_text(document, annot, "Subj");
    if (auto contents = dict_text(document, annot, "Contents")) {
        record.contents = unify_line_ends(std::move(*contents));
    }
    record.modified = dict_text(document, annot, "M");
    record.name = dict_text(document, annot, "NM");
    if (const cos::Object* irt = cos::dict_get(annot, "IRT")) {
        const cos::SharedObject target = cos::resolve_object(document, *irt);
        if (const cos::Dictionary* parent = dictionary_of(*target)) {
            // A reply is linked by its parent's /NM and not by object number, so the link is
            // matched against the name field of other records.
            record.in_reply_to = dict_text(document, *parent, "NM");
        }
    }
    record.state = dict_text(document, annot, "State");
    if (const cos::Object* it = cos::dict_get(annot, "IT")) {
        const cos::SharedObject value = cos::resolve_object(document, *it);
        if (const cos::Name* name = value->as_name()) {
            record.intent = base::utf8_lossy(name->bytes);
        }
    }
    const cos::Object* flags = cos::dict_get(annot, "F");
    // A missing or non-integer /F counts as 0, which reads as not locked.
    const std::int64_t f =
        flags ? cos::object_to_int(*cos::resolve_object(document, *flags)).value_or(0) : 0;
    record.locked = (f & kFlagLocked) != 0;
    record.fill_sign = is_fill_sign_item(document, annot);
    return record;
}

}  // namespace

std::vector<CommentRecord> read_comment_list(const cos::Document& document) {
    std::vector<CommentRecord> records;
    const auto pages = page_entries(document);
    // An unreadable page list gives an empty result, which the caller can't tell from a document
    // without comments.
    if (!pages) return records;
    for (std::size_t page = 0; page < (*pages)->size(); ++page) {
        const PageAnnots annots = page_annots(document, (**pages)[page].dict);
        for (std::size_t index = 0; index < annots.size(); ++index) {
            const cos::SharedObject annot = cos::resolve_object(document, annots[index]);
            const cos::Dictionary* dict = dictionary_of(*annot);
            if (!dict) continue;
            const std::optional<std::string_view> subtype = cos::dict_get_name(*dict, "Subtype");
            if (!subtype || !is_comment_subtype(*subtype)) continue;
            CommentRecord record = make_record(document, *dict, *subtype);
            record.page = page;
            // The position among all of the page's annotations, including the skipped ones, so the
            // indexes in the result may have gaps.
            record.index = index;
            records.push_back(std::move(record));
        }
    }
    // Stable, so comments with the same top edge keep their order on the page.
    std::stable_sort(records.begin(), records.end(),
                     [](const CommentRecord& a, const CommentRecord& b) {
                         if (a.page != b.page) return a.page < b.page;
                         // The operands are swapped to sort descending: tops of 700 and 300 come
                         // out as 700, 300. std::strong_order also ranks NaN, which a plain <
                         // would not, and the sort needs a consistent ordering.
                         return std::strong_order(b.rect[3], a.rect[3]) < 0;
                     });
    return records;
}

}  // namespace ts::annot
