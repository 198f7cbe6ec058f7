#pragma once
// The listing of what the program added to pages: text boxes and pictures
// (streams marked /TSMark /Added with a /TSAdded description) and the
// decoration kinds present, read afresh from the document on every call.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cos/document.hpp"
#include "edit/added_content.hpp"
#include "edit/layer_marker.hpp"

namespace ts::edit {

struct AddedItem {
    AddedContent content;
    std::uint64_t page = 0;  // 0-based, in page order
    cos::Reference stream;   // the item's content stream: its identity
    friend bool operator==(const AddedItem&, const AddedItem&) = default;
};

struct AddedItems {
    std::vector<DecorationKind> decorations;  // each once, in the order first met
    std::vector<AddedItem> items;             // page order, then /Contents order
    friend bool operator==(const AddedItems&, const AddedItems&) = default;
};

// Never fails: what can't be read lists nothing.
AddedItems list_added_items(const cos::Document& document);
std::vector<AddedItem> added_items(const cos::Document& document);
// The items of one page as the listing gives them, without reading the others.
std::vector<AddedItem> page_added_items(const cos::Document& document, std::uint64_t page);
// How many items page_added_items gives, without reading their contents.
std::size_t page_added_item_count(const cos::Document& document, std::uint64_t page);

// The integer and real elements of an array (looked up when a reference);
// other elements are passed over; no array gives no numbers.
std::vector<double> read_numbers(const cos::Document& document, const cos::Object* object);
// A string (looked up when a reference) decoded as a PDF text string.
std::optional<std::string> read_text_string(const cos::Document& document,
                                            const cos::Object& object);

// The "/TSAr..." fallback-font names an item's content stream uses, in
// order and with repeats; none when it is no stream or can't be decoded.
std::vector<std::string> added_item_font_names(const cos::Document& document,
                                               std::uint32_t stream_number);

// /Font of `resources` becomes a direct copy without the named entries.
void remove_fonts_from_resources(const cos::Document& document, cos::Dictionary& resources,
                                 std::span<const std::string> names);

}  // namespace ts::edit
