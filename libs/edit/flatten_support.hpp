#pragma once
// The object-by-object decisions of flattening and of moving page objects:
// which appearance an annotation draws, which /Annots elements stay, which
// fields of the field tree stay, and the text of each rewritten operation.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "content/operation.hpp"
#include "cos/document.hpp"
#include "edit/byte_range.hpp"
#include "edit/edit_error.hpp"

namespace ts::edit {

struct ReferenceHash {
    std::size_t operator()(const cos::Reference& r) const noexcept {
        return std::hash<std::uint64_t>{}((std::uint64_t{r.number} << 16) | r.generation);
    }
};
using ReferenceSet = std::unordered_set<cos::Reference, ReferenceHash>;

// The reference of the annotation's normal appearance stream: /AP /N when
// it refers to a stream, else the entry of the /N state dictionary named by
// /AS when that refers to a stream. Streams written inline give nothing.
std::optional<cos::Reference> normal_appearance_ref(const cos::Document& document,
                                                    const cos::Dictionary& annot);

// Walks an annotation array, passing over the removed elements.
struct KeptElements {
    std::span<const cos::Object> elements;
    std::size_t position = 0;  // of the next element, kept or not
    const std::unordered_set<std::size_t>& removed_positions;
    const ReferenceSet& removed_references;
};
std::optional<cos::Object> next_kept_element(KeptElements& state);

// The field tree below one field, as flattening leaves it.
struct FieldPruning {
    explicit FieldPruning(const ReferenceSet& removed_fields,
                          const ReferenceSet* leaves_to_keep = nullptr)
        : removed(removed_fields), keep_leaves(leaves_to_keep) {}

    const ReferenceSet& removed;
    // When given, a field without kids stays only when listed here.
    const ReferenceSet* keep_leaves = nullptr;
    // The outcome of every field already looked at (true: it stays), so
    // that a field reached along several paths is judged once.
    std::unordered_map<cos::Reference, bool, ReferenceHash> judged;
    // Fields on the path being walked; one met again is part of a cycle.
    ReferenceSet walking;
};
inline constexpr std::size_t kMaxFieldDepth = 64;
// Whether the field stays; stores the field with its surviving /Kids when
// some were taken away. Never fails: what cannot be read stays.
bool prune_field(cos::Document& document, cos::Reference field, FieldPruning& pruning,
                 std::size_t depth);

// The changed operations of a page, by index, each turned into the text
// that replaces the old operation's bytes.
struct OperationReplacements {
    OperationReplacements(const std::map<std::size_t, content::Operation>& changed_operations,
                          std::span<const content::Operation> page_operations)
        : changed(changed_operations), operations(page_operations), next(changed.begin()) {}

    const std::map<std::size_t, content::Operation>& changed;
    std::span<const content::Operation> operations;
    std::map<std::size_t, content::Operation>::const_iterator next;
};
// Nothing at the end; fails for an index past the page's operations.
std::optional<EditResult<std::pair<ByteRange, std::string>>> next_operation_replacement(
    OperationReplacements& state);

}  // namespace ts::edit
