// The XFDF route of the import: `annots` become comments with pop-ups,
// `fields` values.
#include <charconv>
#include <cmath>

#include "xfdf/comment_subtypes.hpp"
#include "xfdf/form_data_reader.hpp"
#include "xfdf/import_routes.hpp"
#include "xfdf/xfdf_annotation.hpp"
#include "xfdf/xfdf_appearance.hpp"
#include "xfdf/xml_reader.hpp"

namespace ts::xfdf::detail {
namespace {

// Text nodes and comments are passed over, and the first match wins. When nothing matches, the
// result is an empty pugi node, which tests false and has no children, so a caller may chain
// .children() on it without a check.
pugi::xml_node first_child_named(const pugi::xml_node& parent, std::string_view name) {
    for (const pugi::xml_node& child : parent.children()) {
        if (child.type() == pugi::node_element && local_name(child) == name) return child;
    }
    return {};
}

// Matching ignores ASCII case by folding a copy, so "FreeText" finds the table entry "freetext";
// this relies on the table's element names being lower case. The returned view points into the
// table, not into the argument or the local copy.
std::optional<std::string_view> subtype_of(std::string_view element) {
    std::string folded(element);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    const auto found = std::ranges::find(kCommentSubtypes, folded, &CommentSubtype::element);
    if (found == kCommentSubtypes.end()) return std::nullopt;
    return found->pdf;
}

// An unsigned decimal with an optional "+"; nothing else.
std::optional<std::uint64_t> page_index(std::optional<std::string_view> text) {
    if (!text) return std::nullopt;
    std::string_view digits = *text;
    if (digits.starts_with('+')) digits.remove_prefix(1);
    // A lone "+" leaves nothing here and is refused, as are "-1", " 1" and "1.0".
    if (digits.empty() ||
        !std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // All characters are digits by now, so this catches values too large for 64 bits:
    // "18446744073709551616" is refused rather than wrapped to 0.
    if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

// A popup that is absent, has no rect or has an unusable one counts as success with nothing added,
// so the comment itself is kept. Only a failure to link or list the popup object is returned as an
// error.
FormDataResult<void> add_popup(cos::Document& document, CommentPlacement& placement,
                               const pugi::xml_node& element, cos::Reference page,
                               cos::Reference comment) {
    const pugi::xml_node popup = first_child_named(element, "popup");
    if (!popup) return {};
    const auto rect_text = plain_attribute(popup, "rect");
    if (!rect_text) return {};
    const std::vector<double> rect = parse_number_list(*rect_text);
    if (rect.size() != 4 || !std::ranges::all_of(rect, [](double n) { return std::isfinite(n); })) {
        return {};
    }
    cos::Dictionary dict;
    cos::dict_set(dict, "Type", cos::Object::name("Annot"));
    cos::dict_set(dict, "Subtype", cos::Object::name("Popup"));
    cos::dict_set(dict, "Rect", rect_array(rect[0], rect[1], rect[2], rect[3]));
    // The popup points back at its comment here, and set_comment_popup below makes the link the
    // other way; the comment must therefore already be stored when this runs.
    cos::dict_set(dict, "Parent", cos::Object(comment));
    // A missing attribute compares unequal to "yes", so the popup is then closed.
    cos::dict_set(dict, "Open", cos::Object::boolean(plain_attribute(popup, "open") == "yes"));
    const std::uint32_t number = cos::add_object(document, std::move(dict));
    if (auto set = set_comment_popup(document, comment, number); !set) {
        return std::unexpected(set.error());
    }
    if (auto listed = placement.append_to_page(page, number); !listed) {
        return std::unexpected(listed.error());
    }
    return {};
}

// A stamp's appearance, when the element carries one that reads back.
void take_stamp_appearance(cos::Document& document, const pugi::xml_node& element,
                           cos::Dictionary& dict) {
    const pugi::xml_node appearance = first_child_named(element, "appearance");
    if (!appearance) return;
    const auto normal = read_appearance_element(document, element_text(appearance));
    // Leaving here keeps the dictionary as it was, so a stamp with an unreadable appearance is
    // still imported, just without this AP.
    if (!normal) return;
    cos::Dictionary appearances;
    cos::dict_set(appearances, "N", cos::Object(*normal));
    cos::dict_set(dict, "AP", cos::Object(std::move(appearances)));
    restore_custom_stamp_picture(document, dict, *normal);
}

}  // namespace

// Comments are stored in file order while names and reply targets are only noted down; replies are
// linked afterwards, because a reply may stand before the comment it answers. Elements that can't
// be used are skipped and not counted, whereas a failed store, link or field walk ends the import
// with that error.
FormDataResult<ImportSummary> import_xfdf(cos::Document& document, const pugi::xml_node& root) {
    ImportSummary summary;
    std::vector<cos::Reference> pages = page_references(document);
    CommentPlacement placement(document);
    std::unordered_map<std::string, cos::Reference> by_name;
    std::map<cos::Reference, std::string> reply_names;
    for (const pugi::xml_node& element : first_child_named(root, "annots").children()) {
        if (element.type() != pugi::node_element) continue;
        const auto subtype = subtype_of(local_name(element));
        if (!subtype) continue;
        const auto page = page_index(plain_attribute(element, "page"));
        // Page numbers count from 0, so in a two-page document page="2" is skipped.
        if (!page || *page >= pages.size()) continue;
        const cos::Reference page_ref = page_for_comment(document, pages, *page);
        auto dict = xfdf_annotation_dictionary(element, *subtype, page_ref);
        if (!dict) continue;
        // This has to come before the dictionary is moved into the store below.
        if (*subtype == "Stamp") take_stamp_appearance(document, element, *dict);
        auto stored = placement.store(page_ref, std::move(*dict));
        if (!stored) return std::unexpected(stored.error());
        // If store gives back a reference that an earlier element already received, the reply
        // target noted for that element must go, or a later element without inreplyto would
        // inherit it.
        reply_names.erase(*stored);
        if (const auto name = plain_attribute(element, "name")) {
            // When two elements share a name, replies to that name go to the later one.
            by_name.insert_or_assign(std::string(*name), *stored);
        }
        if (const auto parent = plain_attribute(element, "inreplyto")) {
            reply_names[*stored] = std::string(*parent);
        }
        if (auto popup = add_popup(document, placement, element, page_ref, *stored); !popup) {
            return std::unexpected(popup.error());
        }
        ++summary.comments;
    }
    if (auto written = placement.finish(); !written) return std::unexpected(written.error());
    std::map<cos::Reference, PendingReply> replies;
    // A name that no imported element carried is passed on with an empty target and its text, so
    // link_replies can tell it from a resolved one.
    for (auto& [reply, name] : reply_names) {
        const auto found = by_name.find(name);
        replies[reply] = {
            found == by_name.end() ? std::nullopt : std::optional<cos::Reference>(found->second),
            name};
    }
    if (auto linked = link_replies(document, placement, replies); !linked) {
        return std::unexpected(linked.error());
    }
    if (const pugi::xml_node fields = first_child_named(root, "fields")) {
        std::vector<ImportedField> list;
        // The whole field list is collected before any value is applied, so an error in the walk
        // leaves the field values untouched, though the comments are in place by then.
        if (auto walked = collect_xfdf_fields(fields, "", list, 0); !walked) {
            return std::unexpected(walked.error());
        }
        apply_imported_fields(document, list, summary);
    }
    return summary;
}

}  // namespace ts::xfdf::detail
