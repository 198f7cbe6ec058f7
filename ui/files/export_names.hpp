#pragma once
// The names the exports suggest and read: the base of a suggested file
// name, the data format a chosen save path asks for, and the name of a
// comment summary's new tab.
#include <string>
#include <string_view>

#include "xfdf/form_data.hpp"

namespace ts::ui {

// The file name with every trailing ".pdf" removed, then every trailing
// ".PDF" (letter case exact): scan.pdf.PDF gives scan.pdf.
std::string export_base_name(std::string_view file_name);

// The format of the path's extension (the text after the last full stop of
// its file name; none for "..", or when the only full stop leads the name);
// Xfdf when there is none or it is not a data format.
xfdf::FormDataFormat chosen_data_format(const std::string& path);

// "Summary of comments on {stem}.pdf": the stem is the file name without its
// last extension, a leading full stop not counting as one.
std::string summary_document_name(std::string_view file_name);

}  // namespace ts::ui
