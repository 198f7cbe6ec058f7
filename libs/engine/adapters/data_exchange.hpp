#pragma once
// Stand-in for form and comment data exchange: reading and writing form data
// and importing comments are not available yet.
#include <expected>
#include <string>
#include <vector>

#include "cos/document.hpp"

namespace ts::engine {

// The field values one form-data file holds.
struct FormDataSet {
    std::vector<std::pair<std::string, std::string>> values;  // full name, value
};

std::expected<FormDataSet, std::string> import_field_values(const cos::Bytes& bytes);
std::expected<std::string, std::string> export_form_data_csv(const std::vector<FormDataSet>& sets);
std::expected<void, std::string> import_comments(cos::Document& document, const cos::Bytes& bytes);

}  // namespace ts::engine
