#pragma once
// Keeping a tagged document's structure tree true to its content: after a
// rewrite, elements whose marked content changed lose their descriptive
// texts and their pointers to vanished content, and pointers into a form
// that was replaced follow it to its new stream. Also the small readers of
// the tree that other clean-ups walk it with.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "cos/document.hpp"
#include "redact/marked_content_map.hpp"
#include "redact/redact_error.hpp"
#include "redact/redaction_context.hpp"

namespace ts::redact {

// One walk follows at most this many distinct references.
inline constexpr std::size_t kMaxStructureReferences = 2'000'000;
// An element's page is looked for this many ancestors up at most.
inline constexpr std::size_t kMaxElementAncestors = 256;

// An element chosen for rewriting, with its entries as the walk met them.
struct ElementToClean {
    ObjectId id;
    cos::Dictionary entries;
    std::optional<ObjectId> page;
    bool strip_texts = false;
};

// Ancestor element: the page it resolves to. One per clean-up call.
using ElementPageCache = std::unordered_map<ObjectId, std::optional<ObjectId>, ObjectIdHash>;

// `page` is the page whose content was rewritten; `form` names the form
// stream replaced on it when the changes are that form's. Returns how many
// elements lost descriptive text.
RedactResult<std::uint64_t> clean_structure_tree(cos::Document& document, ObjectId page,
                                                 const std::optional<FormStreamChange>& form,
                                                 const MarkedContentChanges& changes);

// The MCID `kid` names on `page` (in `form_stream` when given), if any.
// `context` is the page the kid's element belongs to.
std::optional<std::int64_t> kid_mcid(const cos::Document& document, const cos::Object& kid,
                                     std::optional<ObjectId> context, ObjectId page,
                                     std::optional<ObjectId> form_stream);

// The page of the nearest ancestor (by /P) that names one.
RedactResult<std::optional<ObjectId>> inherited_element_page(const cos::Document& document,
                                                             const cos::Dictionary& element,
                                                             ElementPageCache& cache);

// The element's kids as stored (references not followed).
std::vector<cos::Object> element_kids(const cos::Document& document,
                                      const cos::Dictionary& element);

// The /Nums, /Names and /Kids values of a tree node, as stored.
std::vector<cos::Object> tree_node_children(const cos::Dictionary& node);

// Whether the kid is an object reference to one of `removed`.
bool kid_refers_to_removed(const cos::Document& document, const cos::Object& kid,
                           const ObjectIdSet& removed);

}  // namespace ts::redact
