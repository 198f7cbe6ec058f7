#pragma once
// The rows of the Link Properties dialog: the appearance grid with its
// drop-down lists, the web address row and the page destination row.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/document_edit.hpp"

namespace ts::ui {

enum class LineStyle : std::uint8_t { Solid = 0, Dashed = 1, Underline = 2 };

// The faces of the closed lists.
std::string_view link_type_label(bool visible);
std::string_view highlight_label(annot::LinkHighlight highlight);
std::string_view thickness_label(double width);  // Thin up to 1, Medium up to 2, else Thick
LineStyle line_style_of(const engine::LinkAppearance& appearance);
std::string_view line_style_label(LineStyle style);
// Dashed and underline follow the choice, so Solid clears both.
void set_line_style(engine::LinkAppearance& appearance, LineStyle style);

// The entries of the open lists; true when one was picked.
bool link_type_choices(bool& visible);
bool highlight_style_choices(annot::LinkHighlight& highlight);
bool line_thickness_choices(double& width);
bool line_style_choices(LineStyle& style);

// Inside a two-column table: link type, highlight style and, while the
// rectangle is visible, thickness, line style and colour.
void link_appearance_rows(engine::LinkAppearance& appearance);

// The address field, 360 points wide, with a grey example while empty.
void web_address_field(std::string& address);
// The field indented under its choice, greyed and deaf unless enabled.
void web_address_row(bool enabled, std::string& address);
// "Page", a number from 1 to max(page count, 1), "of {name}".
void page_destination_row(bool enabled, std::uint64_t& page, std::uint64_t page_count);

}  // namespace ts::ui
