#pragma once
// Writes data into the XML text of a datasets packet (or of a whole XDP
// document) by splicing edits into one copy: everything not edited stays
// byte for byte as it was.
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "xfa/new_data_nodes.hpp"
#include "xfa/som_path.hpp"

namespace ts::xfa {

struct DatasetsBatch {
    std::vector<PendingValue> values;
};
struct DatasetsRemove {
    std::vector<SomSegment> path;
};
// The trees become the whole content of the data element.
struct DatasetsImport {
    std::vector<ImportedElement> elements;
};
struct DatasetsPicture {
    std::vector<SomSegment> path;
    std::string content_type;
    std::string base64_data;
};
using DatasetsOp = std::variant<DatasetsBatch, DatasetsRemove, DatasetsImport, DatasetsPicture>;

inline constexpr std::string_view kStructuredContentWarning =
    "XFA data not written for fields whose data node holds structured content";
inline constexpr std::string_view kSameDataNodeWarning =
    "XFA data not written for fields bound to the same data node as another field";

// The steps as name[index] joined by ".", for warnings.
std::string data_path_label(const std::vector<SomSegment>& path);

// The new text, or nothing when nothing changed or a failure left the text
// as it was; what went unwritten is appended to `warnings`. `whole_xdp`:
// the text is a whole XDP document rather than the datasets packet alone.
std::optional<std::string> apply_datasets_op(std::string_view text, bool whole_xdp,
                                             const DatasetsOp& op,
                                             std::vector<std::string>& warnings);

}  // namespace ts::xfa
