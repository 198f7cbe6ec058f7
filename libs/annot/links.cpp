// Reading links: every /Link annotation of every page with its area, what it
// does and how it looks.
#include "annot/links.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "annot/comment_model.hpp"
#include "base/utf8.hpp"

namespace ts::annot {
namespace {

using PageIndex = std::map<cos::Reference, std::size_t>;

// Reference to position, built once per reading so that each link's page is
// found in logarithmic time, not by a scan of the page list.
PageIndex index_pages(const std::vector<cos::PageEntry>& pages) {
    PageIndex index;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (pages[i].number == 0) continue;  // written into /Kids: nothing can refer to it
        // emplace leaves an existing key alone, so a page object listed twice resolves to its
        // earliest position.
        index.emplace(cos::Reference{pages[i].number, pages[i].generation}, i);
    }
    return index;
}

// Only an array can give a page here. Its first element is either a reference, looked up among the
// known pages, or a non-negative whole number, taken as the zero-based index itself. A name or
// string destination is not an array, so it ends as none and read_action calls it a named
// destination.
std::optional<std::uint64_t> destination_page_index(const cos::Document& document,
                                                    const cos::Object& destination,
                                                    const PageIndex& pages) {
    // This shared handle must stay in scope to the end: array, first and ref all point into the
    // object it keeps alive.
    const cos::SharedObject resolved = cos::resolve_object(document, destination);
    const cos::Array* array = resolved->as_array();
    if (!array || array->empty()) return std::nullopt;
    const cos::Object& first = array->front();
    if (const cos::Reference* ref = first.as_ref()) {
        const auto found = pages.find(*ref);
        if (found == pages.end()) return std::nullopt;
        return found->second;
    }
    if (const std::int64_t* number = first.as_int(); number && *number >= 0) {
        return static_cast<std::uint64_t>(*number);
    }
    return std::nullopt;
}

LinkAction::Other other(std::string description) { return {std::move(description)}; }

// /Dest is looked at before /A and settles the matter even when it leads to no page. A link with
// both /Dest /Chapter and a /URI action therefore reads as "named destination", and /A is not
// consulted.
LinkAction read_action(const cos::Document& document, const cos::Dictionary& link,
                       const PageIndex& pages) {
    if (const cos::Object* dest = cos::dict_get(link, "Dest")) {
        if (auto page = destination_page_index(document, *dest, pages)) {
            return {LinkAction::GoToPage{*page}};
        }
        return {other("named destination")};
    }
    const cos::Object* entry = cos::dict_get(link, "A");
    if (!entry) return {other("no action")};
    const cos::SharedObject action_object = cos::resolve_object(document, *entry);
    const cos::Dictionary* action = dictionary_of(*action_object);
    // Each step passes null on, so an /A that is no dictionary (such as 7), a missing /S and an /S
    // that is no name all end in the same "no action".
    const cos::Object* kind = action ? cos::dict_get(*action, "S") : nullptr;
    const cos::Name* name = kind ? kind->as_name() : nullptr;
    if (!name) return {other("no action")};
    if (name->bytes == "GoTo") {
        const cos::Object* d = cos::dict_get(*action, "D");
        // A /GoTo without /D and one whose /D leads to no page are reported alike.
        if (auto page = d ? destination_page_index(document, *d, pages) : std::nullopt) {
            return {LinkAction::GoToPage{*page}};
        }
        return {other("named destination")};
    }
    if (name->bytes == "URI") {
        const cos::Object* uri = cos::dict_get(*action, "URI");
        // A default-made object takes the place of a missing /URI, so the string lookup below runs
        // either way and the address comes out empty.
        const cos::SharedObject value =
            uri ? cos::resolve_object(document, *uri) : std::make_shared<const cos::Object>();
        const cos::PdfString* text = value->as_string();
        // The bytes of a PDF string need not be UTF-8. The lossy conversion puts U+FFFD in place
        // of what it can't read: a lone 0xFF byte becomes EF BF BD.
        return {LinkAction::OpenWebAddress{text ? base::utf8_lossy(text->bytes) : std::string()}};
    }
    // Kinds that are not interpreted keep their /S name as the description, for example "Launch".
    return {other(base::utf8_lossy(name->bytes))};
}

// The first entry of a dictionary that a reference names, or none.
const cos::Dictionary* border_style(const cos::Document& document, const cos::Object* entry,
                                    cos::SharedObject& holder) {
    if (!entry) return nullptr;
    // The returned pointer reaches into the object that holder owns, so the caller must keep
    // holder alive, and not reuse it, while it reads the dictionary.
    holder = cos::resolve_object(document, *entry);
    return dictionary_of(*holder);
}

// A /BS dictionary replaces /Border as a whole, not entry by entry. With /BS << /S /D >> and
// /Border [0 0 9] the width is the default 1, not 9. /Border counts only when /BS is absent or no
// dictionary.
LinkAppearance read_appearance(const cos::Document& document, const cos::Dictionary& link) {
    double width = 1;
    std::string style;
    cos::SharedObject holder;
    if (const cos::Dictionary* bs = border_style(document, cos::dict_get(link, "BS"), holder)) {
        const cos::Object* w = cos::dict_get(*bs, "W");
        if (auto number = w ? w->as_number() : std::nullopt) width = *number;
        const cos::Object* s = cos::dict_get(*bs, "S");
        if (const cos::Name* name = s ? s->as_name() : nullptr) style = name->bytes;
    } else if (const auto border = read_number_array(document, cos::dict_get(link, "Border"));
               border.size() >= 3) {
        width = border[2];
    }
    LinkAppearance appearance;
    // Only three components are taken as red, green and blue. A /C of one or four numbers leaves
    // the default blue of LinkAppearance in place.
    if (const auto colour = read_number_array(document, cos::dict_get(link, "C"));
        colour.size() == 3) {
        appearance.red = colour[0];
        appearance.green = colour[1];
        appearance.blue = colour[2];
    }
    // Set first, so that a missing /H and an unknown one such as /X both read as Invert.
    appearance.highlight = LinkHighlight::Invert;
    const cos::Object* h = cos::dict_get(link, "H");
    if (const cos::Name* name = h ? h->as_name() : nullptr) {
        if (name->bytes == "N") appearance.highlight = LinkHighlight::None;
        if (name->bytes == "O") appearance.highlight = LinkHighlight::Outline;
        if (name->bytes == "P") appearance.highlight = LinkHighlight::Push;
    }
    appearance.visible = width > 0;
    // A border of width 0 is carried by visible alone. The width reported with it is 1, so /W 0
    // gives visible false and width 1.
    appearance.width = appearance.visible ? width : 1;
    appearance.dashed = style == "D";
    appearance.underline = style == "U";
    return appearance;
}

// min/max where a NaN side gives way to the other.
double lower(double a, double b) { return std::isnan(a) ? b : std::isnan(b) ? a : std::min(a, b); }
double upper(double a, double b) { return std::isnan(a) ? b : std::isnan(b) ? a : std::max(a, b); }

}  // namespace

// Elements that are not numbers are dropped and the rest close up, so callers check the size of
// the result, not of the array: [0 0 /x 10 10] yields four numbers and passes as a rectangle.
std::vector<double> read_number_array(const cos::Document& document, const cos::Object* value) {
    std::vector<double> numbers;
    if (!value) return numbers;
    const cos::SharedObject resolved = cos::resolve_object(document, *value);
    const cos::Array* array = resolved->as_array();
    if (!array) return numbers;
    for (const cos::Object& element : *array) {
        if (element.as_ref()) {
            // The number is copied out before the temporary handle to the resolved object goes
            // away.
            if (auto n = cos::resolve_object(document, element)->as_number()) numbers.push_back(*n);
        } else if (auto n = element.as_number()) {
            numbers.push_back(*n);
        }
    }
    return numbers;
}

// An unreadable page list gives an empty result, and an annotation that doesn't qualify is skipped
// by itself, so one bad entry doesn't cost the others.
std::vector<LinkInfo> read_links(const cos::Document& document) {
    std::vector<LinkInfo> links;
    const auto pages = page_entries(document);
    if (!pages) return links;
    const PageIndex page_index = index_pages(**pages);
    for (std::size_t p = 0; p < (*pages)->size(); ++p) {
        const PageAnnots annots = page_annots(document, (**pages)[p].dict);
        for (std::size_t i = 0; i < annots.size(); ++i) {
            const cos::Object& element = annots[i];
            const cos::SharedObject object = cos::resolve_object(document, element);
            const cos::Dictionary* link = dictionary_of(*object);
            // Skipping still advances i. The index stored below is thus the raw /Annots position
            // that holds_link and the editing functions expect, not a count of links.
            if (!link) continue;
            const cos::Object* subtype = cos::dict_get(*link, "Subtype");
            if (!subtype || !subtype->is_name("Link")) continue;
            const auto r = read_number_array(document, cos::dict_get(*link, "Rect"));
            if (r.size() != 4) continue;
            LinkInfo info;
            info.page = p;
            info.index = i;
            // A /Rect may name any two opposite corners: [50 50 10 10] is stored as 10, 10, 50,
            // 50.
            info.rect = {lower(r[0], r[2]), lower(r[1], r[3]), upper(r[0], r[2]),
                         upper(r[1], r[3])};
            // The test is on the raw element, because the resolved object no longer tells whether
            // it was reached through a reference.
            if (const cos::Reference* ref = element.as_ref()) info.id = *ref;
            info.action = read_action(document, *link, page_index);
            info.appearance = read_appearance(document, *link);
            info.drawn = cos::dict_get(*link, "AP") != nullptr;
            links.push_back(std::move(info));
        }
    }
    return links;
}

// This asks for the subtype only. A link whose /Rect lacks four numbers is left out by read_links
// yet still answers true here.
bool holds_link(const cos::Document& document, std::size_t page, std::size_t index) {
    const auto pages = page_entries(document);
    if (!pages || page >= (*pages)->size()) return false;
    const PageAnnots annots = page_annots(document, (**pages)[page].dict);
    if (index >= annots.size()) return false;
    const cos::SharedObject object = cos::resolve_object(document, annots[index]);
    const cos::Dictionary* annot = dictionary_of(*object);
    return annot && cos::dict_get_name(*annot, "Subtype") == "Link";
}

}  // namespace ts::annot
