/*
 * Gives an untagged, text-only PDF a flat structure tree in which each text object that shows text
 * becomes one paragraph. A first pass reads every page and refuses the whole document if one page
 * holds something it cannot tag. The second pass works on a copy: it rewrites the content of the
 * pages with text, adds their elements, then links the tree to the catalog. A text object's
 * position in its page's list ties the passes together, serving both as its marked-content number
 * and as its index in the parent tree.
 */
#include "a11y/auto_tag.hpp"

#include <fmt/format.h>

#include <array>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "a11y/struct_tree.hpp"
#include "base/utf8.hpp"
#include "content/content_parser.hpp"
#include "content/content_writer.hpp"
#include "cos/page_tree.hpp"
#include "cos/stream.hpp"
#include "filters/filters.hpp"

namespace ts::a11y {
namespace {

using AutoTagFailure = std::unexpected<AutoTagError>;

// Both indices count operations, not bytes, and both ends belong to the object. Nested BT is
// refused, so the objects of a page never overlap and stand in ascending order.
struct TextObject {
    std::size_t begin = 0;  // index of BT
    std::size_t end = 0;    // index of ET
};

// The text objects hold indices into the operations, so the two must stay together and the
// operations must not be changed after the scan.
struct ScannedPage {
    cos::Reference page;
    std::vector<content::Operation> operations;
    std::vector<TextObject> text_objects;
};

// What may stand between text objects: graphics state and colour settings, which paint nothing.
// Path painting, XObjects and existing marked content are not listed, so a page using them is
// refused rather than left partly untagged.
constexpr std::array<std::string_view, 23> kOutsideTextOperators = {
    "q",  "Q",  "cm",  "w",  "J",   "j", "M", "d",  "ri", "i", "gs", "CS",
    "cs", "SC", "SCN", "sc", "scn", "G", "g", "RG", "rg", "K", "k"};
// The operators that show text are not listed here because the scan tests for them first.
constexpr std::array<std::string_view, 23> kInsideTextOperators = {
    "Tc", "Tw", "Tz",  "TL", "Tf",  "Tr", "Ts", "Td", "TD", "Tm", "T*", "CS",
    "cs", "SC", "SCN", "sc", "scn", "G",  "g",  "RG", "rg", "K",  "k"};

bool listed(std::span<const std::string_view> names, std::string_view op) {
    return std::ranges::find(names, op) != names.end();
}

bool shows_text(std::string_view op) { return op == "Tj" || op == "TJ" || op == "'" || op == "\""; }

// The page's text objects that show text, or the page's refusal message.
std::expected<std::vector<TextObject>, std::string> scan_operators(
    const std::vector<content::Operation>& operations) {
    std::vector<TextObject> found;
    bool in_text = false;
    bool shown = false;
    std::size_t begin = 0;
    for (std::size_t i = 0; i < operations.size(); ++i) {
        const std::string& op = operations[i].op;
        // A BT inside an open text object fails this test, reaches the operator lists, is in
        // neither, and so refuses the page.
        if (op == "BT" && !in_text) {
            in_text = true;
            shown = false;
            begin = i;
        } else if (op == "ET") {
            if (!in_text) return std::unexpected("unmatched ET operator");
            in_text = false;
            // A text object that shows nothing is left unmarked. It uses up no marked-content
            // number and doesn't count towards the limit.
            if (!shown) continue;
            if (found.size() >= kMaxTaggedTextObjects) {
                return std::unexpected("too many text objects (maximum 4096)");
            }
            found.push_back({begin, i});
        } else if (in_text && shows_text(op)) {
            shown = true;
        } else if (!listed(in_text ? kInsideTextOperators : kOutsideTextOperators, op)) {
            return std::unexpected(
                fmt::format("unsupported or painted operator {}", base::utf8_lossy(op)));
        }
    }
    if (in_text) return std::unexpected("unterminated BT text object");
    return found;
}

// The page's streams joined and decoded strictly, at most 16 MiB in all.
std::expected<cos::Bytes, std::string> joined_page_content(const cos::Document& document,
                                                           const cos::Dictionary& page) {
    cos::Bytes joined;
    const cos::Object* contents_value = cos::dict_get(page, "Contents");
    // A page without contents gives empty bytes, hence no operations and no text objects; it is
    // not an error.
    if (contents_value == nullptr) return joined;
    const cos::SharedObject contents = cos::resolve_object(document, *contents_value);
    std::vector<cos::Object> parts;
    if (const cos::Array* items = contents->as_array()) {
        parts = *items;
    } else if (contents->as_stream() != nullptr) {
        // The unresolved value is kept, so a single stream and an array of streams go through the
        // same loop, which resolves each part.
        parts.push_back(*contents_value);
    } else {
        return std::unexpected("contents are not a stream or array of streams");
    }
    for (const cos::Object& part : parts) {
        const cos::SharedObject object = cos::resolve_object(document, part);
        if (object->as_stream() == nullptr) {
            return std::unexpected("contents include a non-stream object");
        }
        const cos::Stream& stream = *object->as_stream();
        // Keeps the unsigned subtraction below from wrapping and leaves a cap of at least 1. The
        // cap holds back one byte for the line break: a first stream may fill the limit less one,
        // and the break then brings the total exactly to the limit. After that, even an empty
        // further stream is refused.
        if (joined.size() > kMaxAutoTagContentBytes - 2) {
            return std::unexpected("decoded content exceeds 16 MiB");
        }
        const std::size_t cap = kMaxAutoTagContentBytes - 1 - joined.size();
        const std::vector<filters::FilterSpec> chain = cos::stream_filters(stream);
        if (chain.empty()) {
            const auto raw = stream.raw_bytes();
            if (raw.size() > cap) return std::unexpected("decoded content exceeds 16 MiB");
            joined.insert(joined.end(), raw.begin(), raw.end());
        } else {
            auto decoded = filters::apply_filters(chain, stream.raw_bytes(), cap, true);
            if (!decoded) {
                return std::unexpected(fmt::format("content cannot be decoded strictly: {}",
                                                   decoded.error().message()));
            }
            joined.insert(joined.end(), decoded->bytes.begin(), decoded->bytes.end());
        }
        // Keeps the last token of one stream from running into the first of the next: "Q" followed
        // by "q" would otherwise read as "Qq".
        joined.push_back('\n');
    }
    return joined;
}

std::expected<ScannedPage, std::string> scan_page(const cos::Document& document,
                                                  const cos::PageEntry& page) {
    // The page is about to get its own key into a new parent tree, so an existing one is refused,
    // not overwritten.
    if (cos::dict_contains(page.dict, "StructParents")) {
        return std::unexpected("page already has a structure parent key");
    }
    if (const cos::Object* annots = cos::dict_get(page.dict, "Annots")) {
        const cos::SharedObject list = cos::resolve_object(document, *annots);
        // An empty array passes. A value that is not an array is refused just like a list with
        // annotations.
        if (list->as_array() == nullptr || !list->as_array()->empty()) {
            return std::unexpected("annotations need separate structure tags");
        }
    }
    auto bytes = joined_page_content(document, page.dict);
    if (!bytes) return std::unexpected(bytes.error());
    content::ParsedContent parsed = content::parse_content(*bytes, {});
    // The page is later written back from these operations alone, so anything the parser skipped
    // would vanish from it. One skip is therefore enough to refuse the page.
    if (parsed.skipped != 0 || parsed.error || parsed.operations.size() > kMaxAutoTagOperations) {
        return std::unexpected("content has malformed or too many operators");
    }
    auto text_objects = scan_operators(parsed.operations);
    if (!text_objects) return std::unexpected(text_objects.error());
    return ScannedPage{
        {page.number, page.generation}, std::move(parsed.operations), std::move(*text_objects)};
}

// Puts a BDC before each recorded BT and an EMC after its ET. For q BT Tj ET Q the recorded pair
// is 1 and 3, and the result is q BDC BT Tj ET EMC Q, with MCID 0 in the BDC's properties.
std::vector<content::Operation> marked_operations(const ScannedPage& page) {
    std::unordered_map<std::size_t, std::int64_t> mcid_at_begin;
    std::unordered_set<std::size_t> ends;
    for (std::size_t m = 0; m < page.text_objects.size(); ++m) {
        mcid_at_begin.emplace(page.text_objects[m].begin, static_cast<std::int64_t>(m));
        ends.insert(page.text_objects[m].end);
    }
    std::vector<content::Operation> out;
    out.reserve(page.operations.size() + 2 * page.text_objects.size());
    for (std::size_t i = 0; i < page.operations.size(); ++i) {
        if (auto found = mcid_at_begin.find(i); found != mcid_at_begin.end()) {
            cos::Dictionary properties;
            cos::dict_set(properties, "MCID", cos::Object::integer(found->second));
            out.push_back(content::new_operation(
                "BDC", {cos::Object::name("P"), cos::Object(std::move(properties))}));
        }
        out.push_back(page.operations[i]);
        if (ends.contains(i)) out.push_back(content::new_operation("EMC", {}));
    }
    return out;
}

}  // namespace

std::string AutoTagError::message() const {
    switch (kind_) {
        case Kind::AlreadyTagged:
            return "the document already has a structure tree; review its existing tags instead";
        case Kind::NoText:
            return "the document has no text objects to tag";
        case Kind::TooManyPages:
            return fmt::format(
                "the document has too many pages to auto-tag in one edit (maximum {})",
                kMaxAutoTagPages);
        case Kind::Page:
            return fmt::format("page {}: {}", page_, text_);
        case Kind::NoCatalog:
            return "the PDF has no document catalog";
        case Kind::Pdf:
            return text_;
    }
    return {};
}

std::string display_autotag_error(const AutoTagError& error) { return error.message(); }

// On failure the caller's document is unchanged: the checks only read it, the edits go to a copy,
// and the copy replaces it in the last step.
std::expected<AutoTagSummary, AutoTagError> auto_tag_text(cos::Document& document) {
    const auto catalog_ref = cos::trailer_root_ref(document.trailer);
    if (!catalog_ref) return AutoTagFailure(AutoTagError::of(AutoTagError::Kind::NoCatalog));
    const cos::SharedObject catalog_object = cos::get_object(document, catalog_ref->number);
    const cos::Dictionary* catalog = dictionary_of(*catalog_object);
    if (catalog == nullptr) return AutoTagFailure(AutoTagError::of(AutoTagError::Kind::NoCatalog));
    if (cos::dict_contains(*catalog, "StructTreeRoot")) {
        return AutoTagFailure(AutoTagError::of(AutoTagError::Kind::AlreadyTagged));
    }
    // The entry's presence alone refuses the document, even if the form has no fields. The message
    // comes out with "page 1:" in front.
    if (cos::dict_contains(*catalog, "AcroForm")) {
        return AutoTagFailure(AutoTagError::page(
            1, "form fields need their own tags; this text-only action cannot tag them"));
    }
    const std::vector<cos::PageEntry> pages = cos::collect_pages(document);
    if (pages.size() > kMaxAutoTagPages) {
        return AutoTagFailure(AutoTagError::of(AutoTagError::Kind::TooManyPages));
    }
    std::vector<ScannedPage> scanned;
    std::uint64_t total = 0;
    for (std::size_t n = 0; n < pages.size(); ++n) {
        auto page = scan_page(document, pages[n]);
        // One refused page ends the whole action, and pages are reported counting from 1.
        if (!page) return AutoTagFailure(AutoTagError::page(n + 1, page.error()));
        total += page->text_objects.size();
        // Pages without shown text must pass the scan too, but they are dropped here and keep
        // their content as it was.
        if (!page->text_objects.empty()) scanned.push_back(std::move(*page));
    }
    if (total == 0) return AutoTagFailure(AutoTagError::of(AutoTagError::Kind::NoText));

    cos::Document work = cos::copy_document(document);
    const auto work_catalog = cos::trailer_root_ref(work.trailer);
    if (!work_catalog) return AutoTagFailure(AutoTagError::of(AutoTagError::Kind::NoCatalog));
    // The root, the document element and the paragraphs refer to one another, so the first two get
    // their object numbers now, as nulls, and their dictionaries once the children are known.
    const cos::Reference root{cos::add_object(work, cos::Object::null()), 0};
    const cos::Reference document_element{cos::add_object(work, cos::Object::null()), 0};

    cos::Array all_elements;
    cos::Array nums;
    // Counts tagged pages, not pages of the document: if only pages 1 and 3 have text, their keys
    // are 0 and 1. Keys are appended in rising order, which a number tree requires.
    std::int64_t key = 0;
    for (const ScannedPage& page : scanned) {
        cos::Array page_elements;
        for (std::size_t m = 0; m < page.text_objects.size(); ++m) {
            cos::Dictionary element;
            cos::dict_set(element, "Type", cos::Object::name("StructElem"));
            cos::dict_set(element, "S", cos::Object::name("P"));
            cos::dict_set(element, "P", cos::Object(document_element));
            cos::dict_set(element, "Pg", cos::Object(page.page));
            // Must equal the MCID that marked_operations writes for the same text object; both use
            // its index in the page's list. The element also lands at that index in page_elements,
            // where the parent tree looks it up.
            cos::dict_set(element, "K", cos::Object::integer(static_cast<std::int64_t>(m)));
            const cos::Reference ref{cos::add_object(work, std::move(element)), 0};
            page_elements.push_back(cos::Object(ref));
            all_elements.push_back(cos::Object(ref));
        }
        auto bytes = content::write_content(marked_operations(page));
        if (!bytes)
            return AutoTagFailure(
                AutoTagError::pdf(cos::PdfError::decode(bytes.error().message())));
        // The joined content goes into a new object and the old streams are not touched, so
        // another page sharing them is unaffected.
        const std::uint32_t stream = cos::allocate_object_number(work);
        cos::set_object(work, stream, 0, cos::Object(cos::new_flate_stream({}, *bytes)));
        auto stored = store_back(work, page.page, [&](cos::Dictionary& dict) {
            cos::dict_set(dict, "Contents", cos::Object(cos::Reference{stream, 0}));
            cos::dict_set(dict, "StructParents", cos::Object::integer(key));
        });
        if (!stored) return AutoTagFailure(AutoTagError::pdf(stored.error()));
        nums.push_back(cos::Object::integer(key));
        nums.push_back(cos::Object(std::move(page_elements)));
        ++key;
    }
    cos::Dictionary parent_tree;
    cos::dict_set(parent_tree, "Nums", cos::Object(std::move(nums)));
    const cos::Reference parent_tree_ref{cos::add_object(work, std::move(parent_tree)), 0};

    cos::Dictionary element;
    cos::dict_set(element, "Type", cos::Object::name("StructElem"));
    cos::dict_set(element, "S", cos::Object::name("Document"));
    cos::dict_set(element, "P", cos::Object(root));
    cos::dict_set(element, "K", cos::Object(std::move(all_elements)));
    cos::set_object(work, document_element.number, 0, std::move(element));
    cos::Dictionary root_dict;
    cos::dict_set(root_dict, "Type", cos::Object::name("StructTreeRoot"));
    cos::dict_set(root_dict, "K", cos::Object(document_element));
    cos::dict_set(root_dict, "ParentTree", cos::Object(parent_tree_ref));
    // After the loop this is the number of tagged pages, which is the first key not in use.
    cos::dict_set(root_dict, "ParentTreeNextKey", cos::Object::integer(key));
    cos::set_object(work, root.number, 0, std::move(root_dict));

    const cos::SharedObject work_catalog_object = cos::get_object(work, work_catalog->number);
    // Starts from the existing entries so that only Marked changes. If MarkInfo is missing or not
    // a dictionary, it starts empty.
    cos::Dictionary mark_info;
    if (const cos::Dictionary* dict = dictionary_of(*work_catalog_object)) {
        if (const cos::Object* old = cos::dict_get(*dict, "MarkInfo")) {
            const cos::SharedObject resolved = cos::resolve_object(work, *old);
            if (const cos::Dictionary* old_dict = dictionary_of(*resolved)) mark_info = *old_dict;
        }
    }
    cos::dict_set(mark_info, "Marked", cos::Object::boolean(true));
    auto linked = store_back(work, *work_catalog, [&](cos::Dictionary& dict) {
        cos::dict_set(dict, "StructTreeRoot", cos::Object(root));
        cos::dict_set(dict, "MarkInfo", cos::Object(std::move(mark_info)));
    });
    if (!linked) return AutoTagFailure(AutoTagError::pdf(linked.error()));
    document = std::move(work);
    return AutoTagSummary{static_cast<std::uint64_t>(scanned.size()), total};
}

}  // namespace ts::a11y
