#pragma once
// The Field Properties controls of the Options tab that a plain check box
// cannot draw: the check style, the alignment of list fields, the items of
// a list and its default, and the character-limit and comb rows.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "forms/field_model.hpp"

namespace ts::ui {

// Whether the last item, a text edit, lost the focus through Enter.
bool item_left_with_enter();

const char* check_style_name(forms::CheckStyle style);

// "Check Box Style:" (check boxes) or "Button Style:" and the drop-down.
void check_style_row(forms::FieldKind kind, forms::CheckStyle& style);
void check_style_choices(forms::CheckStyle& style);

// "Alignment:" and its drop-down.
void choice_alignment_row(std::int64_t& alignment);

// "Item:", its edit and "Add"; Add or Enter in the edit appends the item.
void new_item_row(std::vector<std::string>& items, std::string& new_item);

// "Default:" and the drop-down of "(none)" and the items.
void choice_default_row(const std::vector<std::string>& items, std::string& default_value);
void choice_default_choices(const std::vector<std::string>& items, std::string& default_value);

// "Delete" (hover text "Delete {o}") and, but on the first row, "Up", at
// the end of an item row; a click sets the request to the row's index.
void item_row_buttons(const std::string& item_text, std::size_t index,
                      std::optional<std::size_t>& delete_request,
                      std::optional<std::size_t>& move_up_request);
// The item list: each item with its buttons, then the delete or move asked
// for.
void choice_item_rows(std::vector<std::string>& items);

// "Limit of", the limit (0 to 10000, enabled while ticked), "characters".
void character_limit_row(bool& has_max_length, std::uint64_t& max_length);
// "Comb of" on the comb bit, the count (1 to 500, enabled while the bit is
// set), "characters"; while the bit is set it keeps the comb rules.
void comb_row(bool& multiline, bool& has_max_length, std::uint64_t& max_length,
              std::uint32_t& flags);

}  // namespace ts::ui
