#pragma once
// Data changes made by form scripts: applied to the in-memory data tree as
// they happen and later written into the datasets packet; and a picture put
// into the data node of an image field.
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cos/document.hpp"
#include "xfa/datasets.hpp"
#include "xfa/datasets_store.hpp"
#include "xfa/som_path.hpp"
#include "xfa/xfa_error.hpp"

namespace ts::xfa {

struct DataSetValue {
    std::vector<SomSegment> path;
    std::string value;
};
// At least `count` children named `name` under the node at `path`.
struct DataEnsureInstances {
    std::vector<SomSegment> path;
    std::string name;
    std::uint64_t count = 0;
};
struct DataRemoveNode {
    std::vector<SomSegment> path;
};
using XfaDataChange = std::variant<DataSetValue, DataEnsureInstances, DataRemoveNode>;

inline constexpr std::uint64_t kMaxDataStepIndex = 9'999;
inline constexpr std::size_t kMaxPictureBytes = 8'388'608;  // 8 MiB

// The node at the end of `path`, made when missing; none when a step's
// index is above 9999 (the nodes of earlier steps stay).
XfaDataNode* ensure_data_path(XfaDataNode& root, const std::vector<SomSegment>& path);
void apply_data_change(XfaDataNode& root, const XfaDataChange& change);

// Moves the last value of each path (and create-only flag) into one batch,
// in the order of their last occurrence.
void flush_pending_values(std::vector<PendingValue>& pending, std::vector<DatasetsOp>& ops);
// The datasets operations that write `changes`, in order.
std::vector<DatasetsOp> data_change_ops(const std::vector<XfaDataChange>& changes);
// An empty list of operations leaves the document untouched.
std::expected<StoreOutcome, XfaError> write_changes_to_datasets(
    cos::Document& document, const std::vector<XfaDataChange>& changes,
    std::optional<cos::Reference> reusable);

std::expected<StoreOutcome, XfaError> set_field_picture(cos::Document& document,
                                                        const std::vector<SomSegment>& path,
                                                        std::string_view content_type,
                                                        std::span<const std::uint8_t> bytes,
                                                        std::optional<cos::Reference> reusable);

}  // namespace ts::xfa
