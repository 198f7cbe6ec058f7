#pragma once
// The field reader's whole reading, with what it needs to read one /Fields
// entry again: the form snapshot keeps it to bring its fields up to date
// after an edit without reading the whole form once more.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/id_table.hpp"
#include "cos/document.hpp"
#include "cos/page_tree.hpp"
#include "forms/field_model.hpp"
#include "forms/tab_order.hpp"

namespace ts::forms {

struct WidgetPlace {
    std::size_t page = 0;
    std::size_t annot_index = 0;
};

// What a field dictionary hands down to its children. Value objects stay
// inside the dictionary object that holds them.
struct Inherited {
    std::string prefix;
    std::optional<std::string> field_type;
    std::optional<std::uint32_t> flags;
    cos::SharedObject value_owner;
    const cos::Object* value = nullptr;
    cos::SharedObject default_owner;
    const cos::Object* default_value = nullptr;
    std::optional<std::string> default_appearance;
    std::optional<std::int64_t> quadding;
    std::optional<std::uint64_t> max_len;
};

// What every field's reading shares: the pages, where each annotation is
// listed, and what /AcroForm hands down.
struct FieldTreeContext {
    std::shared_ptr<const std::vector<cos::PageEntry>> page_list;
    std::vector<cos::Reference> pages;
    std::vector<std::vector<cos::Reference>> page_annots;
    std::vector<PageTabs> page_orders;
    base::IdTable<WidgetPlace> places;
    Inherited root;
};

// One /Fields entry that is a reference: the fields it gave, as positions
// [first, end) of the reading's list, and the object numbers its reading
// loaded.
struct FieldTreeEntry {
    cos::Reference ref;
    std::size_t first = 0;
    std::size_t end = 0;
    std::vector<std::uint32_t> reads;
};

struct FieldTreeReading {
    FormFields form;  // as read_form_fields gives it
    std::vector<FieldTreeEntry> entries;
    // Loaded outside the entries: pages, /AcroForm, the fields that only
    // page widgets reach.
    std::vector<std::uint32_t> other_reads;
    // Neither cut short nor stopped by the bound on kids.
    bool complete = true;
    std::shared_ptr<const FieldTreeContext> context;
};

FieldTreeReading read_field_tree(const cos::Document& document);

// The fields one entry gives, read again as a whole reading would (tab order
// left unnumbered), the numbers that loaded, and whether it was complete.
std::vector<FormField> reread_field_entry(const cos::Document& document,
                                          const FieldTreeContext& context, cos::Reference entry,
                                          std::vector<std::uint32_t>& reads, bool& complete);

}  // namespace ts::forms
