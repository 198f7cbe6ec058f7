#pragma once
// Filling an XFA form from a data file: a plain XML file whose root is the
// form's data, or an XDP or datasets file. The elements become the whole
// content of the form's data element.
#include <cstdint>
#include <expected>
#include <optional>
#include <string_view>
#include <vector>

#include "cos/document.hpp"
#include "xfa/datasets_store.hpp"
#include "xfa/new_data_nodes.hpp"
#include "xfa/xfa_error.hpp"
#include "xfa/xml_reader.hpp"

namespace ts::xfa {

inline constexpr std::size_t kMaxDataFileBytes = 16'777'216;  // 16 MiB
inline constexpr std::size_t kMaxDataFileDepth = 64;
inline constexpr std::size_t kMaxImportedElements = 1'000'000;

struct ImportedData {
    StoreOutcome outcome;
    std::uint64_t element_count = 0;
};

// `root_name`: the template's root subform name, when a template is held.
// A file that is refused leaves the document as it was.
std::expected<ImportedData, XfaError> import_xfa_data_file(
    cos::Document& document, std::string_view text, const std::optional<std::string>& root_name,
    std::optional<cos::Reference> reusable);

std::expected<std::vector<ImportedElement>, XfaError> parse_data_file(
    std::string_view text, const std::optional<std::string>& root_name);
// None when the depth reaches 65 or the shared budget runs out.
std::optional<ImportedElement> import_element(XmlNode element, std::size_t depth,
                                              std::size_t& budget);
std::uint64_t count_imported_nodes(const std::vector<ImportedElement>& elements);
// No namespace, or exactly the XFA data namespace.
bool is_xfa_data_namespace(XmlNode element);
std::vector<ImportedAttribute> element_attributes(XmlNode element);

}  // namespace ts::xfa
