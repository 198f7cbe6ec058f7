#pragma once
// What a form-data file holds: FDF, or text in a supported encoding, and
// whether that text is XFA data.
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "cos/document.hpp"

namespace ts::engine {

// The file begins with "%FDF".
struct FdfData {};
// The file's text as UTF-8.
struct DataText {
    std::string text;
};
// Why the file cannot be read as text.
struct DataRefusal {
    std::string message;
};
using DataFileKind = std::variant<FdfData, DataText, DataRefusal>;

DataFileKind classify_data_file(std::string_view bytes);

// The encoding an XML declaration within the first 256 bytes names, lower
// case and trimmed (possibly empty).
std::optional<std::string> xml_declared_encoding(std::string_view text);

// True when the root element (after at most 100 prolog items within the first
// 64 KiB) is anything but xfdf, html, body or fields.
bool looks_like_xfa_data(std::string_view text);

}  // namespace ts::engine
