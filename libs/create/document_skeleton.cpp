/*
 * Creates PDF page objects and hooks them into the one page tree node that the trailer leads to. A
 * page names that node as its /Parent from the start, but the node does not list it until
 * link_pages rewrites /Kids and /Count. add_page does both steps for a single page, while
 * new_blank_document makes its pages first and links them together at the end. The document
 * information is separate: one new object that the trailer points to.
 */
#include "create/document_skeleton.hpp"

#include <cmath>
#include <vector>

#include "cos/open.hpp"
#include "cos/stream.hpp"

namespace ts::create {

namespace {

constexpr double kSmallestSide = 3;
constexpr double kLargestSide = 14400;
constexpr std::uint64_t kMostBlankPages = 10000;

// Both bounds are inclusive: 3 and 14400 pass, 2.99 and 14400.01 do not, and neither do infinity
// and NaN.
bool usable_side(double side) {
    return std::isfinite(side) && side >= kSmallestSide && side <= kLargestSide;
}

// The page tree's reference when the trailer's /Root names a catalog
// dictionary whose /Pages is a reference.
std::optional<cos::Reference> page_tree_of(const cos::Document& document) {
    const std::optional<cos::Reference> root = cos::trailer_root_ref(document.trailer);
    if (!root) return std::nullopt;
    // The local handle must outlive `dict`, which points into the object it holds.
    const cos::SharedObject catalog = cos::get_object(document, root->number);
    const cos::Dictionary* dict = catalog ? catalog->as_dict() : nullptr;
    if (!dict) return std::nullopt;
    // A reference is required because callers put it in /Parent and write the node back under its
    // number.
    return cos::dict_get_ref(*dict, "Pages");
}

}  // namespace

std::expected<std::uint32_t, CreateError> add_unlinked_page(
    cos::Document& document, double width, double height, cos::Dictionary resources,
    std::optional<std::span<const std::uint8_t>> content) {
    // Looked up before anything is added, so the error return leaves no stray objects behind.
    const std::optional<cos::Reference> tree = page_tree_of(document);
    if (!tree) return std::unexpected(CreateError::message("the new document has no page tree"));
    cos::Dictionary page;
    cos::dict_set(page, "Type", cos::Object::name("Page"));
    cos::dict_set(page, "Parent", cos::Object(*tree));
    cos::dict_set(page, "MediaBox",
                  cos::Object(cos::Array{cos::Object::integer(0), cos::Object::integer(0),
                                         cos::Object::real(width), cos::Object::real(height)}));
    cos::dict_set(page, "Resources", cos::Object(std::move(resources)));
    // An empty span still gets a stream and a /Contents entry; only nullopt leaves the key out.
    if (content) {
        // The page needs the stream's number, so the stream is added first, and the call then adds
        // two objects and returns the number of the second.
        const std::uint32_t stream =
            cos::add_object(document, cos::Object(cos::new_flate_stream({}, *content)));
        cos::dict_set(page, "Contents", cos::Object(cos::Reference{stream, 0}));
    }
    return cos::add_object(document, std::move(page));
}

void link_pages(cos::Document& document, std::span<const std::uint32_t> pages) {
    const std::optional<cos::Reference> tree = page_tree_of(document);
    // Returns silently. The callers here pass pages from add_unlinked_page, which has already
    // reported a missing tree.
    if (!tree || pages.empty()) return;
    const cos::SharedObject tree_object = cos::get_object(document, tree->number);
    cos::Dictionary node;
    // Edits a copy of the whole node, so that keys not touched below, such as /Type, survive the
    // write at the end.
    if (const cos::Dictionary* dict = tree_object ? tree_object->as_dict() : nullptr) node = *dict;
    cos::Array kids;
    if (const cos::Object* old = cos::dict_get(node, "Kids"); old && old->as_array())
        kids = *old->as_array();
    for (const std::uint32_t page : pages) kids.emplace_back(cos::Reference{page, 0});
    // The size must be read before `kids` is moved from. It is a correct /Count only while each
    // kid is a single page: 2 old kids and 3 new pages give 5.
    cos::dict_set(node, "Count", cos::Object::integer(static_cast<std::int64_t>(kids.size())));
    cos::dict_set(node, "Kids", cos::Object(std::move(kids)));
    cos::set_object(document, tree->number, tree->generation, std::move(node));
}

std::expected<std::uint32_t, CreateError> add_page(
    cos::Document& document, double width, double height, cos::Dictionary resources,
    std::optional<std::span<const std::uint8_t>> content) {
    auto page = add_unlinked_page(document, width, height, std::move(resources), content);
    // Views the number inside `page` as a span of one; on failure nothing is linked and the error
    // goes to the caller.
    if (page) link_pages(document, std::span(&*page, 1));
    return page;
}

std::expected<cos::Document, CreateError> new_blank_document(double width, double height,
                                                             std::uint64_t count) {
    if (!usable_side(width) || !usable_side(height) || count < 1 || count > kMostBlankPages)
        return std::unexpected(CreateError::message("invalid page size or count"));
    cos::Document document = cos::new_document();
    std::vector<std::uint32_t> pages;
    for (std::uint64_t i = 0; i < count; ++i) {
        auto page = add_unlinked_page(document, width, height, {});
        if (!page) return std::unexpected(page.error());
        pages.push_back(*page);
    }
    // Linking once writes 10000 references for the largest document; linking page by page would
    // write 1 + 2 + … + 10000, about 50 million.
    link_pages(document, pages);
    return document;
}

void set_document_info(cos::Document& document, std::string_view title) {
    cos::Dictionary info;
    cos::dict_set(info, "Title", cos::Object(cos::text_string_object(title)));
    cos::dict_set(info, "Producer", cos::Object(cos::text_string_object("Tessolan")));
    // Added before the trailer is touched, since /Info refers to it by number.
    const std::uint32_t number = cos::add_object(document, std::move(info));
    cos::dict_set(document.trailer, "Info", cos::Object(cos::Reference{number, 0}));
}

}  // namespace ts::create
