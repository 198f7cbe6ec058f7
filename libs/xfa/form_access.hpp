#pragma once
// Reading a document's XFA template and data, its AcroForm dictionary, and
// the index from the SOM path a laid-out field carries to its full name.
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

#include "cos/document.hpp"
#include "xfa/datasets.hpp"
#include "xfa/template_model.hpp"
#include "xfa/xfa_error.hpp"

namespace ts::xfa {

// The parser's warnings are dropped.
std::expected<XfaTemplate, XfaError> read_xfa_template(const cos::Document& document);
// None when the document has no XFA data or it cannot be read.
std::optional<XfaDataNode> read_xfa_datasets(const cos::Document& document);

struct AcroFormRef {
    bool indirect = false;
    cos::Reference reference;    // meaningful only when indirect
    cos::Dictionary dictionary;  // a copy, the caller's to change and store
};
std::optional<AcroFormRef> acroform_dictionary(const cos::Document& document);

// Every field of the AcroForm that has its own /T, depth first in /Fields
// and /Kids order, with its full name, until `visit` answers false. Never
// fails; at most 64 levels deep.
using AcroFormFieldVisit =
    std::function<bool(const std::string& full_name, const cos::Dictionary& field)>;
void for_each_acroform_field(const cos::Document& document, const AcroFormFieldVisit& visit);

// SOM path (a field's /TSSom) to the field's full name. Never fails.
std::unordered_map<std::string, std::string> collect_acroform_fields(const cos::Document& document);

// The values of the document's own fields (not a layout's): full name to
// the text of /V, or the name of a check box's state. Never fails.
std::unordered_map<std::string, std::string> acroform_field_values(const cos::Document& document);

}  // namespace ts::xfa
