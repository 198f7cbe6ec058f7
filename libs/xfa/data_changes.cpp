/*
 * Script changes take two routes here. apply_data_change edits the in-memory tree at once, growing
 * it through ensure_data_path, while data_change_ops turns a list of changes into batches and
 * removals that write_changes_to_datasets passes to store_datasets. Steps name a child by name and
 * index among its same-named siblings, so a removal renumbers later siblings and the order of
 * changes matters on both routes. set_field_picture skips the tree and builds its own two
 * operations.
 */
#include "xfa/data_changes.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <unordered_map>

#include "base/base64.hpp"

namespace ts::xfa {

namespace {

// Equals kMaxDataStepIndex + 1, so the stored packet and the tree stop at the same instance, index
// 9,999.
constexpr std::uint64_t kMaxEnsuredInstances = 10'000;
constexpr std::size_t kMaxContentTypeChars = 64;

// The NUL after each name and index keeps paths apart: name "a1" with index 0 and name "a" with
// index 10 give different keys. The leading flag keeps a create-only entry from replacing a real
// value for the same path, or the reverse.
std::string pending_key(const PendingValue& value) {
    std::string key(1, value.create_only ? '1' : '0');
    for (const SomSegment& step : value.path) {
        key += step.name;
        key += '\0';
        key += std::to_string(step.index);
        key += '\0';
    }
    return key;
}

// The index-th child named `name`, or none.
std::vector<XfaDataNode>::iterator nth_named(XfaDataNode& node, std::string_view name,
                                             std::uint64_t index) {
    for (auto it = node.children.begin(); it != node.children.end(); ++it) {
        // The index drops only on a name match, because && skips the decrement otherwise. With
        // index 1 the first match lowers it to 0 and the second is returned.
        if (it->name == name && index-- == 0) return it;
    }
    return node.children.end();
}

std::string cleaned_content_type(std::string_view content_type) {
    std::string cleaned;
    for (const char c : content_type) {
        // The limit counts kept characters, not those read.
        if (cleaned.size() == kMaxContentTypeChars) break;
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == '/';
        // Other characters are dropped and the scan goes on, so "a/b; c" becomes "a/bc".
        if (kept) cleaned += c;
    }
    return cleaned;
}

}  // namespace

XfaDataNode* ensure_data_path(XfaDataNode& root, const std::vector<SomSegment>& path) {
    XfaDataNode* node = &root;
    for (const SomSegment& step : path) {
        // Checked before the loop below, which therefore adds at most 10,000 children for a step.
        if (step.index > kMaxDataStepIndex) return nullptr;
        const auto count = static_cast<std::uint64_t>(std::ranges::count_if(
            node->children, [&](const XfaDataNode& child) { return child.name == step.name; }));
        // With one "row" present and index 3, k runs 1, 2, 3 and three empty rows are appended
        // after all other children. Nothing is added when enough exist.
        for (std::uint64_t k = count; k <= step.index; ++k) {
            node->children.push_back(XfaDataNode{step.name, {}, {}});
        }
        // Looked up only after the appends, since push_back may move the children. The lookup
        // can't fail, as at least index + 1 matches now exist. For the same reason a returned
        // pointer lasts only until its parent's children change.
        node = &*nth_named(*node, step.name, step.index);
    }
    return node;
}

void apply_data_change(XfaDataNode& root, const XfaDataChange& change) {
    if (const auto* set = std::get_if<DataSetValue>(&change)) {
        XfaDataNode* node = ensure_data_path(root, set->path);
        if (node != nullptr && node->children.empty()) node->text = set->value;
    } else if (const auto* ensure = std::get_if<DataEnsureInstances>(&change)) {
        // Without this, count - 1 would wrap around and be clamped to 9,999, making 10,000
        // children.
        if (ensure->count == 0) return;
        std::vector<SomSegment> path = ensure->path;
        // Asking for the last index is enough, because ensure_data_path fills in the lower ones:
        // count 3 becomes index 2.
        path.push_back(SomSegment{ensure->name, std::min(ensure->count - 1, kMaxDataStepIndex)});
        ensure_data_path(root, path);
    } else if (const auto* remove = std::get_if<DataRemoveNode>(&change)) {
        // The root has no parent to be erased from, and back() needs a non-empty path.
        if (remove->path.empty()) return;
        XfaDataNode* node = &root;
        // Walks to the parent of the last step and creates nothing on the way.
        for (std::size_t s = 0; s + 1 < remove->path.size(); ++s) {
            const auto next = nth_named(*node, remove->path[s].name, remove->path[s].index);
            if (next == node->children.end()) return;
            node = &*next;
        }
        const SomSegment& last = remove->path.back();
        const auto doomed = nth_named(*node, last.name, last.index);
        if (doomed != node->children.end()) node->children.erase(doomed);
    }
}

void flush_pending_values(std::vector<PendingValue>& pending, std::vector<DatasetsOp>& ops) {
    if (pending.empty()) return;
    std::vector<std::string> keys;
    keys.reserve(pending.size());
    std::unordered_map<std::string_view, std::size_t> last;
    for (const PendingValue& value : pending) keys.push_back(pending_key(value));
    // Later positions overwrite earlier ones. The map's views point into keys, so keys must be
    // complete before this loop and stay unchanged after it.
    for (std::size_t i = 0; i < keys.size(); ++i) last[keys[i]] = i;
    DatasetsBatch batch;
    for (std::size_t i = 0; i < pending.size(); ++i) {
        // For a=1, b=2, a=3 the map holds a at 2 and b at 1, so the batch becomes b=2, a=3.
        if (last[keys[i]] == i) batch.values.push_back(std::move(pending[i]));
    }
    ops.emplace_back(std::move(batch));
    pending.clear();
}

std::vector<DatasetsOp> data_change_ops(const std::vector<XfaDataChange>& changes) {
    std::vector<PendingValue> pending;
    std::vector<DatasetsOp> ops;
    for (const XfaDataChange& change : changes) {
        if (const auto* set = std::get_if<DataSetValue>(&change)) {
            if (set->path.empty()) continue;
            pending.push_back(
                PendingValue{data_path_label(set->path), set->path, set->value, false});
        } else if (const auto* ensure = std::get_if<DataEnsureInstances>(&change)) {
            // Caps the entries made for one change, since each instance gets its own.
            const std::uint64_t count = std::min(ensure->count, kMaxEnsuredInstances);
            for (std::uint64_t e = 0; e < count; ++e) {
                std::vector<SomSegment> path = ensure->path;
                path.push_back(SomSegment{ensure->name, e});
                pending.push_back(PendingValue{
                    fmt::format("{}[{}]", ensure->name, e), std::move(path), {}, true});
            }
        } else if (const auto* remove = std::get_if<DataRemoveNode>(&change)) {
            if (remove->path.empty()) continue;
            // Values gathered so far go out before the removal, because it shifts the indices that
            // later paths refer to. Merging across it could write to the wrong sibling.
            flush_pending_values(pending, ops);
            ops.emplace_back(DatasetsRemove{remove->path});
        }
    }
    flush_pending_values(pending, ops);
    return ops;
}

std::expected<StoreOutcome, XfaError> write_changes_to_datasets(
    cos::Document& document, const std::vector<XfaDataChange>& changes,
    std::optional<cos::Reference> reusable) {
    const std::vector<DatasetsOp> ops = data_change_ops(changes);
    // Reached for a non-empty change list too, for example when it holds only empty paths or a
    // count of 0.
    if (ops.empty()) return StoreOutcome{};
    return store_datasets(document, ops, reusable);
}

std::expected<StoreOutcome, XfaError> set_field_picture(cos::Document& document,
                                                        const std::vector<SomSegment>& path,
                                                        std::string_view content_type,
                                                        std::span<const std::uint8_t> bytes,
                                                        std::optional<cos::Reference> reusable) {
    if (path.empty()) {
        return std::unexpected(XfaError(XfaError::Message{"a picture needs a data path"}));
    }
    // Exactly 8,388,608 bytes pass. The shift by 20 turns that limit into the 8 in the message.
    if (bytes.size() > kMaxPictureBytes) {
        return std::unexpected(XfaError(XfaError::Message{
            fmt::format("the picture is larger than {} MB", kMaxPictureBytes >> 20)}));
    }
    std::vector<DatasetsOp> ops;
    // The create-only entry precedes the picture operation, so the node is asked for before the
    // picture is addressed to it.
    ops.emplace_back(DatasetsBatch{{PendingValue{{}, path, {}, true}}});
    ops.emplace_back(
        DatasetsPicture{path, cleaned_content_type(content_type), base::base64_encode(bytes)});
    return store_datasets(document, ops, reusable);
}

}  // namespace ts::xfa
