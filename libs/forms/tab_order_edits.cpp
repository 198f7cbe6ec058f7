/*
 * Changes the tab order of pages, either by setting /Tabs or by moving one field past its
 * neighbour. A move reads the fields, ranks those on one page by their present tab index, swaps
 * two of them and writes the new sequence back into the page's /Annots. It then drops /Tabs, so
 * that the annotation order is what counts. Errors in finding the field or its page are returned
 * before anything is written.
 */
#include "forms/tab_order_edits.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "forms/dictionary_change.hpp"
#include "forms/field_tree.hpp"
#include "forms/reference_lists.hpp"

namespace ts::forms {

namespace {

struct TabEntry {
    std::uint64_t key = 0;
    std::size_t field = 0;  // position in the field list
};

// A field's rank on the page is the smallest tab index among its widgets there. Widgets on other
// pages are ignored, and without any index the result is the largest number, which sorts the field
// last.
std::uint64_t first_tab_on_page(const FormField& field, std::size_t page) {
    std::uint64_t key = std::numeric_limits<std::uint64_t>::max();
    for (const FieldWidget& widget : field.widgets) {
        if (widget.page == page) key = std::min(key, widget.tab_index.value_or(key));
    }
    return key;
}

bool on_page(const FormField& field, std::size_t page) {
    return std::any_of(field.widgets.begin(), field.widgets.end(),
                       [&](const FieldWidget& w) { return w.page == page; });
}

}  // namespace

// Bytes 0 to 3 are cast directly; a larger byte falls back to Rows, so no value outside the enum
// is produced.
TabOrder tab_order_from_byte(std::uint8_t value) {
    return value <= 3 ? static_cast<TabOrder>(value) : TabOrder::Rows;
}

std::expected<void, FormError> set_pages_tab_order(cos::Document& document,
                                                   std::span<const std::uint64_t> pages,
                                                   TabOrder order) {
    const std::vector<cos::Reference> refs = page_ref_list(document);
    for (const std::uint64_t index : pages) {
        // Indices count from 0 while the message counts from 1. Pages handled earlier in the loop
        // keep their new order when a later index is refused.
        if (index >= refs.size()) return refuse(fmt::format("page {} does not exist", index + 1));
        auto stored = change_dictionary(document, refs[index], [&](cos::Dictionary& dict) {
            switch (order) {
                case TabOrder::Rows:
                    cos::dict_set(dict, "Tabs", cos::Object::name("R"));
                    break;
                case TabOrder::Columns:
                    cos::dict_set(dict, "Tabs", cos::Object::name("C"));
                    break;
                case TabOrder::Structure:
                    cos::dict_set(dict, "Tabs", cos::Object::name("S"));
                    break;
                case TabOrder::Unspecified:
                    cos::dict_remove(dict, "Tabs");
                    break;
            }
        });
        if (!stored) return stored;
    }
    return {};
}

ReferenceSet widget_refs_on_page(std::span<const FormField> fields, std::size_t page) {
    ReferenceSet refs;
    for (const FormField& field : fields) {
        for (const FieldWidget& widget : field.widgets) {
            if (widget.page == page) refs.insert(widget.object);
        }
    }
    return refs;
}

std::expected<void, FormError> remove_page_tabs(cos::Document& document, cos::Reference page) {
    return change_dictionary(document, page,
                             [](cos::Dictionary& dict) { cos::dict_remove(dict, "Tabs"); });
}

std::expected<void, FormError> move_field_in_tab_order(cos::Document& document,
                                                       std::string_view full_name, bool earlier) {
    const std::vector<FormField> fields = read_form_fields(document).fields;
    // When several fields share the name, the first one is moved.
    const auto moved = std::find_if(fields.begin(), fields.end(),
                                    [&](const FormField& f) { return f.name == full_name; });
    if (moved == fields.end()) {
        return std::unexpected(FormError::no_such_field(std::string(full_name)));
    }
    // A field with widgets on several pages is moved on its lowest-numbered page; its order on the
    // others stays as it is.
    std::optional<std::size_t> page;
    for (const FieldWidget& widget : moved->widgets) {
        if (widget.page && (!page || *widget.page < *page)) page = widget.page;
    }
    if (!page) return refuse(fmt::format("{} is not on a page", moved->name));

    // Entries are fields, not names: two fields of one name are two entries.
    std::vector<TabEntry> entries;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (on_page(fields[i], *page)) entries.push_back({first_tab_on_page(fields[i], *page), i});
    }
    std::stable_sort(entries.begin(), entries.end(), [&](const TabEntry& a, const TabEntry& b) {
        // Equal keys occur when fields have no tab index here; the name then decides.
        if (a.key != b.key) return a.key < b.key;
        return fields[a.field].name < fields[b.field].name;
    });
    const std::size_t own = static_cast<std::size_t>(moved - fields.begin());
    // Always found, because the page was taken from one of this field's own widgets.
    const auto at = std::find_if(entries.begin(), entries.end(),
                                 [&](const TabEntry& e) { return e.field == own; });
    const std::size_t l = static_cast<std::size_t>(at - entries.begin());
    // The first field cannot go earlier nor the last one later; that counts as success and leaves
    // the document unchanged.
    if (earlier ? l == 0 : l + 1 >= entries.size()) return {};
    std::swap(entries[l], entries[earlier ? l - 1 : l + 1]);

    // The widgets of one field are listed together, so a field whose widgets were interleaved with
    // another's comes out as one block.
    std::vector<cos::Reference> order;
    for (const TabEntry& entry : entries) {
        for (const FieldWidget& widget : fields[entry.field].widgets) {
            if (widget.page == page) order.push_back(widget.object);
        }
    }
    const std::vector<cos::Reference> refs = page_ref_list(document);
    if (*page >= refs.size()) return refuse("no such page");
    const cos::Reference page_ref = refs[*page];
    const auto annots = read_page_annots(document, page_ref);
    if (!annots) return refuse("the page has no annotations");
    const ReferenceSet widgets = widget_refs_on_page(fields, *page);
    cos::Array items = annots->items;
    std::size_t next = 0;
    // Refills just the slots that hold widgets of known fields, so links and other annotations
    // keep their positions. With items [w1, link, w2] and order [w2, w1], the result is [w2, link,
    // w1].
    for (cos::Object& item : items) {
        const cos::Reference* ref = item.as_ref();
        if (ref && widgets.contains(*ref) && next < order.size()) item = cos::Object(order[next++]);
    }
    if (auto stored = store_page_annots(document, page_ref, *annots, std::move(items)); !stored) {
        return stored;
    }
    // A remaining /Tabs such as /R would order the page by position and hide the new sequence.
    return remove_page_tabs(document, page_ref);
}

}  // namespace ts::forms
