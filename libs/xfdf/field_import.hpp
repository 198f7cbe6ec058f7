#pragma once
// Putting imported field values into a document's form, and reading the
// files that carry values only: XML form data, comma- and tab-separated text.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cos/document.hpp"
#include "xfdf/form_data.hpp"
#include "xfdf/imported_field.hpp"

namespace ts::xfdf {

struct ImportSummary {
    std::vector<std::string> skipped_fields;  // fields of the form whose value was refused
    std::uint64_t comments = 0;
    std::uint64_t fields = 0;
    friend bool operator==(const ImportSummary&, const ImportSummary&) = default;
};

// Never fails: a refused value is listed in `summary`, an unknown name is
// passed over. Read-only fields are filled too, and stay read-only.
void apply_imported_fields(cos::Document& document, const std::vector<ImportedField>& fields,
                           ImportSummary& summary);

// `text` is the file decoded as UTF-8. An empty summary is returned as it is.
FormDataResult<ImportSummary> import_xml_or_text_form_data(cos::Document& document,
                                                           std::string_view text);

// Line 1 names, line 2 values, cut at tabs.
FormDataResult<std::vector<ImportedField>> read_tab_separated_form_data(std::string_view text);

}  // namespace ts::xfdf
