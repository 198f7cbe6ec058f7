#pragma once
// Field values out of a form data file (FDF, a PDF form, or XFDF), told
// apart by their bytes alone; no document is touched.
#include <pugixml.hpp>
#include <span>
#include <string_view>
#include <vector>

#include "cos/document.hpp"
#include "xfdf/form_data.hpp"
#include "xfdf/imported_field.hpp"

namespace ts::xfdf {

inline constexpr int kFdfFieldDepthLimit = 32;   // deeper calls add nothing
inline constexpr int kXfdfFieldDepthLimit = 64;  // deeper fails

FormDataResult<std::vector<ImportedField>> import_field_values(std::span<const std::uint8_t> bytes);

// The /FDF dictionary of a loaded FDF file's catalog.
FormDataResult<cos::Dictionary> fdf_dictionary(const cos::Document& fdf);

// Appends the fields of a /Fields or /Kids array; never fails. Each field
// object is walked once, so /Kids that repeat a field cannot multiply work.
void collect_fdf_fields(const cos::Document& fdf, const cos::Array& elements,
                        std::string_view parent, std::vector<ImportedField>& out, int depth);

FormDataResult<void> collect_xfdf_fields(const pugi::xml_node& element, std::string_view parent,
                                         std::vector<ImportedField>& out, int depth);

}  // namespace ts::xfdf
