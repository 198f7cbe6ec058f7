#pragma once
// The flat forms of form data, one name and one value per field: XML form
// data, comma-separated and tab-separated text, and the comma-separated
// table of several files.
#include <string>
#include <string_view>
#include <vector>

#include "cos/document.hpp"
#include "xfdf/form_data.hpp"
#include "xfdf/imported_field.hpp"

namespace ts::xfdf {

inline constexpr std::string_view kXfdfTransitionNamespace = "http://ns.adobe.com/xfdf-transition/";

// Xml and Xdp give XML form data, Csv comma-separated text, anything else
// tab-separated text.
std::string export_plain_form_data(const cos::Document& document, FormDataFormat format);

// Columns in order of first appearance, one row per data set.
std::string export_form_data_csv(const std::vector<std::vector<ImportedField>>& data_sets);

std::string quote_csv_cell(std::string_view text);

}  // namespace ts::xfdf
