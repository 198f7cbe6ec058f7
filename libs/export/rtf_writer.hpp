#pragma once
// One rich-text document: a paragraph per run in reading order with its
// size, bold, italic and colour, tables as table rows, a page break between
// pages. Pictures and headings are not written.
#include <span>
#include <string>
#include <string_view>

#include "export/export_model.hpp"

namespace ts::export_ {

// ASCII bytes: every character past U+007F is escaped.
Bytes export_rtf(std::span<const ExportPage> pages);

// Braces and backslashes escaped, controls other than tab, line feed and
// carriage return dropped, characters past ASCII as \uN? UTF-16 units.
std::string rtf_escape(std::string_view text);

}  // namespace ts::export_
