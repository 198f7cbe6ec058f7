#pragma once
// The objects of one page the user can select together and move: the
// program's added items, the text regions, and the drawn images and forms.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cos/document.hpp"
#include "cos/geometry.hpp"
#include "edit/edit_error.hpp"
#include "edit/page_images.hpp"
#include "edit/selection_content.hpp"

namespace ts::edit {

enum class ObjectSource : std::uint8_t { AddedItem = 0, TextRegion = 1, Image = 2 };

// An object's identity on its page: its position in the list of its source,
// counting the entries the listing leaves out.
struct ObjectKey {
    std::uint64_t index = 0;
    ObjectSource source = ObjectSource::AddedItem;
    friend bool operator==(const ObjectKey&, const ObjectKey&) = default;
    friend std::strong_ordering operator<=>(const ObjectKey& a, const ObjectKey& b) {
        if (auto by_source = a.source <=> b.source; by_source != 0) return by_source;
        return a.index <=> b.index;
    }
};

struct PageObject {
    std::optional<std::string> label;  // the text of a text box or region
    std::uint64_t index = 0;
    ObjectSource source = ObjectSource::AddedItem;
    std::string_view kind;  // "text", "image" or "form"
    cos::Rect rect;         // left, bottom, right, top on the page
    ObjectKey key() const { return {index, source}; }
    friend bool operator==(const PageObject&, const PageObject&) = default;
};

// Added items first, then text regions, then images and forms. Reads only.
EditResult<std::vector<PageObject>> page_object_list(const cos::Document& document,
                                                     std::uint64_t page);

// The same listing with the reading it was made from, for an edit that goes
// on from that reading instead of reading the page again.
struct PageObjectReading {
    std::vector<PageObject> objects;
    SelectionPage page;
    std::vector<ImagePlacement> images;  // every image the content draws
};
EditResult<PageObjectReading> read_page_objects(const cos::Document& document, std::uint64_t page);
// The listing of a page already read by read_selection_page (or read again
// by reread_selection_page).
EditResult<PageObjectReading> list_page_objects(const cos::Document& document, std::uint64_t page,
                                                SelectionPage read);

}  // namespace ts::edit
