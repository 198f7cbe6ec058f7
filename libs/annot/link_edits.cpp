// Writing links: creating, changing, deleting and removing link annotations.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "annot/comment_model.hpp"
#include "annot/links.hpp"
#include "base/white_space.hpp"

namespace ts::annot {
namespace {

cos::Object reals(std::initializer_list<double> values) {
    cos::Array array;
    for (double v : values) array.push_back(cos::Object::real(v));
    return cos::Object(std::move(array));
}

cos::Object area_object(const LinkArea& a) { return reals({a[0], a[1], a[2], a[3]}); }

// Replaces the border, colour and highlight entries of a link, bringing values that are out of
// range into it instead of refusing them.
void write_link_appearance(cos::Dictionary& link, const LinkAppearance& appearance) {
    cos::Dictionary bs;
    // A visible border is held to 0.5..12, so 20 becomes 12, and an invisible one has width 0. NaN
    // comes through clamp unchanged and is replaced on the next line.
    const double width = appearance.visible ? std::clamp(appearance.width, 0.5, 12.0) : 0.0;
    cos::dict_set(bs, "W", cos::Object::real(std::isnan(width) ? 0.5 : width));
    // Dashed wins when both dashed and underline are set.
    const char* style = appearance.dashed ? "D" : appearance.underline ? "U" : "S";
    cos::dict_set(bs, "S", cos::Object::name(style));
    if (appearance.dashed) cos::dict_set(bs, "D", cos::Object(cos::Array{cos::Object::integer(3)}));
    cos::dict_set(link, "BS", cos::Object(std::move(bs)));
    // /Border describes a border as well; removing it leaves /BS as the only description.
    cos::dict_remove(link, "Border");
    // NaN is mapped to 0 first, since clamp would hand it through.
    const auto unit = [](double v) { return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0); };
    cos::dict_set(link, "C",
                  reals({unit(appearance.red), unit(appearance.green), unit(appearance.blue)}));
    constexpr const char* kHighlights[] = {"N", "I", "O", "P"};
    // A value outside the table falls back to I. A negative one would wrap to a huge size_t and so
    // fails the same test.
    const auto mode = static_cast<std::size_t>(appearance.highlight);
    cos::dict_set(link, "H", cos::Object::name(mode < 4 ? kHighlights[mode] : "I"));
}

// Every byte outside the printable ASCII range is %-escaped, so the URI
// string holds only characters a reader takes literally.
std::string uri_text(std::string_view address) {
    std::string out;
    for (const char ch : address) {
        // Without the cast, a byte above 0x7F would be negative where char is signed. A space
        // becomes %20 and the UTF-8 bytes C3 A9 become %C3%A9. The % sign is itself in the range
        // and passes, so an address that is already escaped is not escaped twice.
        const auto byte = static_cast<unsigned char>(ch);
        if (byte >= 0x21 && byte <= 0x7E) {
            out.push_back(ch);
        } else {
            out += fmt::format("%{:02X}", byte);
        }
    }
    return out;
}

// A destination names its page by reference: a target page written into
// /Kids is given an object of its own.
AnnotResult<void> write_link_target(cos::Dictionary& link, cos::Document& document,
                                    const LinkTarget& target) {
    // A link leads somewhere through either /Dest or /A, so each branch removes the other's entry.
    // A None target matches neither branch and leaves both entries as they are.
    if (const auto* page = std::get_if<LinkTarget::Page>(&target.value)) {
        auto id = page_id_for_writing(document, page->index);
        if (!id) return std::unexpected(id.error());
        cos::dict_remove(link, "A");
        cos::dict_set(link, "Dest",
                      cos::Object(cos::Array{cos::Object(*id), cos::Object::name("Fit")}));
    } else if (const auto* web = std::get_if<LinkTarget::WebAddress>(&target.value)) {
        const std::string_view trimmed = base::trim_white_space(web->address);
        // Refused before the link is touched; an address of white space alone counts as empty.
        if (trimmed.empty()) return std::unexpected(refused("type the web address first"));
        cos::dict_remove(link, "Dest");
        cos::Dictionary action;
        cos::dict_set(action, "S", cos::Object::name("URI"));
        cos::dict_set(action, "URI", cos::Object::string(uri_text(trimmed)));
        cos::dict_set(link, "A", cos::Object(std::move(action)));
    }
    return {};
}

// The page and the annotation object of a link that can be edited.
AnnotResult<CommentIds> locate_link(cos::Document& document, std::size_t page, std::size_t index) {
    auto page_id = page_id_for_writing(document, page);
    if (!page_id) return std::unexpected(page_id.error());
    // The index counts all of the page's annotations, not only its links.
    const PageAnnots annots = page_annots(document, page_id->number);
    if (index >= annots.size()) {
        return std::unexpected(AnnotError{AnnotError::NoSuchComment{page, index}});
    }
    const cos::Reference* ref = annots[index].as_ref();
    // Edits are stored under an object number, which a dictionary written directly into /Annots
    // does not have.
    if (!ref) return std::unexpected(refused("an inline link can't be edited"));
    const cos::SharedObject object = cos::get_object(document, ref->number);
    const cos::Dictionary* dict = dictionary_of(*object);
    const cos::Object* subtype = dict ? cos::dict_get(*dict, "Subtype") : nullptr;
    if (!subtype || !subtype->is_name("Link")) {
        return std::unexpected(refused("that annotation isn't a link"));
    }
    return CommentIds{*page_id, *ref};
}

// An element without a /Subtype counts as not a link, so remove_page_links keeps what it cannot
// identify.
bool non_link_annot(const cos::Document& document, const cos::Object& element) {
    const cos::SharedObject object = cos::resolve_object(document, element);
    const cos::Dictionary* dict = dictionary_of(*object);
    const cos::Object* subtype = dict ? cos::dict_get(*dict, "Subtype") : nullptr;
    return !subtype || !subtype->is_name("Link");
}

}  // namespace

// Takes any two opposite corners and puts the smaller coordinates first: (100 50) and (20 80)
// become {20, 50, 100, 80}. Each side must be at least 2 long.
AnnotResult<LinkArea> check_link_area(double x1, double y1, double x2, double y2) {
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) {
        return std::unexpected(refused("the link area must have finite coordinates"));
    }
    const LinkArea area{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    const double width = area[2] - area[0];
    const double height = area[3] - area[1];
    // Two finite coordinates can still lie further apart than a double can hold, such as 1e308 and
    // -1e308, so the differences are tested for finiteness again.
    if (!std::isfinite(width) || !std::isfinite(height) || width < 2 || height < 2) {
        return std::unexpected(refused("the link area is too small or too large"));
    }
    return area;
}

// Builds the link as a loose dictionary and adds it to the document only once the area and the
// target have been accepted. It goes last in the page's annotations, and the result is its index
// there.
AnnotResult<std::size_t> create_link(cos::Document& document, std::size_t page,
                                     const LinkArea& rect, const LinkTarget& target,
                                     const LinkAppearance& appearance) {
    auto id = page_id_for_writing(document, page);
    if (!id) return std::unexpected(id.error());
    const cos::Reference page_id = *id;
    auto area = check_link_area(rect[0], rect[1], rect[2], rect[3]);
    if (!area) return std::unexpected(area.error());
    // write_link_target accepts None without writing anything, which suits an edit but would leave
    // a new link with no target.
    if (std::holds_alternative<LinkTarget::None>(target.value)) {
        return std::unexpected(refused("choose a page or a web address"));
    }
    cos::Dictionary link;
    cos::dict_set(link, "Type", cos::Object::name("Annot"));
    cos::dict_set(link, "Subtype", cos::Object::name("Link"));
    cos::dict_set(link, "Rect", area_object(*area));
    cos::dict_set(link, "P", cos::Object(page_id));
    // The value 4 is the Print flag.
    cos::dict_set(link, "F", cos::Object::integer(4));
    write_link_appearance(link, appearance);
    // Done before add_object, so a refused address leaves no unused link object behind.
    if (auto written = write_link_target(link, document, target); !written) {
        return std::unexpected(written.error());
    }
    std::vector<cos::Object> annots = page_annots(document, page_id.number).copy();
    // Taken before the push_back, so it is the index the new element will have.
    const std::size_t position = annots.size();
    const std::uint32_t number = cos::add_object(document, std::move(link));
    annots.push_back(cos::Object(cos::Reference{number, 0}));
    if (auto stored = write_page_annots(document, page_id, std::move(annots)); !stored) {
        return std::unexpected(stored.error());
    }
    return position;
}

// An option without a value leaves that part of the link alone. The changes go to a clone and
// set_object comes last, so a refused area or address leaves the stored link as it was, even when
// another part had already been accepted.
AnnotResult<void> edit_link(cos::Document& document, std::size_t page, std::size_t index,
                            const std::optional<LinkArea>& rect,
                            const std::optional<LinkTarget>& target,
                            const std::optional<LinkAppearance>& appearance) {
    auto ids = locate_link(document, page, index);
    if (!ids) return std::unexpected(ids.error());
    cos::Object object = cos::clone_object(*cos::get_object(document, ids->annot.number));
    // locate_link has already found a /Subtype in this object, so if it is not a dictionary it is
    // a stream that has one.
    cos::Dictionary& link = object.as_dict() ? *object.as_dict() : object.as_stream()->dict;
    if (rect) {
        auto area = check_link_area((*rect)[0], (*rect)[1], (*rect)[2], (*rect)[3]);
        if (!area) return std::unexpected(area.error());
        cos::dict_set(link, "Rect", area_object(*area));
    }
    if (appearance) write_link_appearance(link, *appearance);
    if (target) {
        if (auto written = write_link_target(link, document, *target); !written) {
            return std::unexpected(written.error());
        }
    }
    cos::set_object(document, ids->annot.number, ids->annot.generation, std::move(object));
    return {};
}

// Takes the element out of the page's array; the link's own object is not touched here. Later
// annotations move down by one, so an index obtained earlier may name a different annotation
// afterwards.
AnnotResult<void> delete_link(cos::Document& document, std::size_t page, std::size_t index) {
    auto ids = locate_link(document, page, index);
    if (!ids) return std::unexpected(ids.error());
    std::vector<cos::Object> annots = page_annots(document, ids->page.number).copy();
    annots.erase(annots.begin() + static_cast<std::ptrdiff_t>(index));
    return write_page_annots(document, ids->page, std::move(annots));
}

// Works in two passes: the first finds the pages that hold links, the second rewrites their arrays
// without them and counts what went. With no list given, all pages are searched. Listed numbers
// that match no page are ignored, and repeated ones make no difference.
AnnotResult<std::size_t> remove_page_links(cos::Document& document,
                                           const std::optional<std::vector<std::size_t>>& pages) {
    auto listed = page_entries(document);
    if (!listed) return std::unexpected(listed.error());
    // Only the pages that lose a link are written (a page written into /Kids
    // is given an object of its own for it).
    std::vector<std::uint64_t> chosen;
    for (std::size_t p = 0; p < (*listed)->size(); ++p) {
        if (pages && std::find(pages->begin(), pages->end(), p) == pages->end()) continue;
        // Read through the entry's dictionary, since a page written directly into /Kids may have
        // no object number at this point.
        const PageAnnots annots = page_annots(document, (**listed)[p].dict);
        const bool has_link = std::any_of(annots.begin(), annots.end(), [&](const cos::Object& e) {
            return !non_link_annot(document, e);
        });
        if (has_link) chosen.push_back(p);
    }
    auto entries = page_entries_for_writing(document, chosen);
    if (!entries) return std::unexpected(entries.error());
    std::size_t removed = 0;
    for (const std::uint64_t p : chosen) {
        // The reference comes from the entries fetched for writing, not from the first listing,
        // because a page may only just have been given its object.
        const cos::Reference page_id{(*entries)[p].number, (*entries)[p].generation};
        const std::vector<cos::Object> annots = page_annots(document, page_id.number).copy();
        std::vector<cos::Object> kept;
        for (const cos::Object& element : annots) {
            if (non_link_annot(document, element)) kept.push_back(element);
        }
        if (kept.size() == annots.size()) continue;
        // Counted before kept is moved away, as its size cannot be relied on afterwards.
        removed += annots.size() - kept.size();
        if (auto stored = write_page_annots(document, page_id, std::move(kept)); !stored) {
            return std::unexpected(stored.error());
        }
    }
    return removed;
}

// Each area becomes a link of its own, so an address with two areas gives two links to the same
// target. create_link trims and escapes the address each time, and its first error ends the run
// and is returned in place of the count.
AnnotResult<std::size_t> links_from_web_addresses(cos::Document& document,
                                                  const std::vector<WebAddressLinks>& addresses,
                                                  const LinkAppearance& appearance) {
    std::size_t created = 0;
    for (const WebAddressLinks& address : addresses) {
        for (const LinkArea& area : address.areas) {
            auto made = create_link(document, address.page, area,
                                    LinkTarget{LinkTarget::WebAddress{address.target}}, appearance);
            if (!made) return std::unexpected(made.error());
            ++created;
        }
    }
    return created;
}

}  // namespace ts::annot
