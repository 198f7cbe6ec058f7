#pragma once
// Copying objects from one document into another: every object copied gets
// a fresh number in the target and every reference inside a copy names the
// copy of what it pointed at, so the copies form a closed set. Streams travel
// as their encoded bytes. The context also records the copied annotations,
// root form fields and optional-content groups for the follow-up repairs.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "cos/document.hpp"
#include "organize/organize_error.hpp"

namespace ts::organize {

// Deepest nesting of arrays, dictionaries, streams and references a copy follows.
inline constexpr std::size_t kMaxCopyDepth = 256;

struct ReferenceHash {
    std::size_t operator()(const cos::Reference& reference) const noexcept {
        return std::hash<std::uint64_t>{}((std::uint64_t{reference.number} << 16) |
                                          reference.generation);
    }
};

using ReferenceMap = std::unordered_map<cos::Reference, cos::Reference, ReferenceHash>;
using ReferenceSet = std::unordered_set<cos::Reference, ReferenceHash>;

class NamedDestinations;

struct CopiedGroup {
    cos::Reference source;
    cos::Reference copy;
    friend bool operator==(const CopiedGroup&, const CopiedGroup&) = default;
};

struct CopyContext {
    std::vector<cos::Reference> annotations;  // target; whole-object annotation copies
    std::vector<cos::Reference> root_fields;  // target; whole-object fields without /Parent
    std::vector<CopiedGroup> groups;
    const cos::Document* source = nullptr;
    ReferenceMap object_map;  // source reference as written -> copy (generation 0)
    ReferenceMap page_map;    // source page -> new page; read by destinations only
    // Copies made by another context that this one reuses without adding to
    // them; shared rather than copied, so a short-lived context costs nothing
    // for the size of a large copy. It must outlive this context.
    const ReferenceMap* shared_objects = nullptr;
    // The source's named destinations, read by the first translation that
    // needs them; a cache, so reading leaves the context logically unchanged.
    mutable std::shared_ptr<const NamedDestinations> named_destinations;
    std::size_t depth = 0;

    explicit CopyContext(const cos::Document& from, ReferenceMap objects = {},
                         ReferenceMap pages = {})
        : source(&from), object_map(std::move(objects)), page_map(std::move(pages)) {}

    // The copy already made of a source reference, in this context or the shared one.
    std::optional<cos::Reference> copy_of(cos::Reference source_reference) const;
};

// The copy of `value`; `owner` is the target number the result will be
// stored under when it is the whole value of an object.
OrganizeResult<cos::Object> copy_object(CopyContext& context, cos::Document& target,
                                        const cos::Object& value,
                                        std::optional<cos::Reference> owner = std::nullopt);

// The target reference standing for a source object, copied on first use.
OrganizeResult<cos::Reference> copy_reference(CopyContext& context, cos::Document& target,
                                              std::uint32_t number, std::uint16_t generation);

OrganizeResult<cos::Dictionary> copy_dictionary(CopyContext& context, cos::Document& target,
                                                const cos::Dictionary& dict,
                                                std::optional<cos::Reference> owner = std::nullopt);

// The rules that decide what travels with a copied dictionary.
bool is_annotation(const cos::Dictionary& dict);
bool is_form_field(const cos::Dictionary& dict);

}  // namespace ts::organize
