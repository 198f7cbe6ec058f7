#pragma once
// One self-contained web page: paragraphs and headings in reading order,
// tables, pictures as data URIs and a rule between pages.
#include <span>
#include <string_view>

#include "export/export_model.hpp"

namespace ts::export_ {

// UTF-8 bytes.
Bytes export_html(std::span<const ExportPage> pages, std::string_view title);

}  // namespace ts::export_
