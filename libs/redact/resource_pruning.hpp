#pragma once
// Which XObject and property-list names a content uses, counting the forms
// it draws that inherit its resources, and taking the rest out of an owned
// copy of a resource dictionary.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "content/operation.hpp"
#include "cos/document.hpp"
#include "redact/redaction_context.hpp"

namespace ts::redact {

inline constexpr std::size_t kMaxGatheredOperations = 2'000'000;

// The content's operations, then those of every inheriting form it draws,
// breadth-first. Fails when anything could not be parsed or a limit is hit.
cos::PdfResult<std::vector<content::Operation>> gather_content_operations(
    const cos::Document& document, const cos::Dictionary& resources,
    std::span<const cos::Bytes> content);

enum class NameUse { Unused, Used, Unknown };

// Every name a content draws, in drawing order through the forms it draws
// that have no /Resources key, up to the first form that cannot be
// inspected (nested more than 12 deep, undecodable, or past the 1 GiB that
// all the forms of one walk may decode to together).
struct DrawnNames {
    std::unordered_map<std::string, std::size_t> first_use;  // name: position
    std::optional<std::size_t> unknown_at;

    // Used when drawn before the first form that could not be inspected.
    NameUse use(std::string_view name) const;
};

DrawnNames drawn_names(const cos::Document& document, std::span<const cos::Bytes> content,
                       const cos::Dictionary& xobjects, std::uint32_t depth, ObjectIdSet& visited);

// Whether the content, or a form nested in it that has no /Resources key,
// draws `name`; Unknown when a form on the way cannot be inspected. One
// drawn_names walk answers for every name at once.
NameUse walk_form_resources(const cos::Document& document, std::span<const cos::Bytes> content,
                            const cos::Dictionary& xobjects, std::string_view name,
                            std::uint32_t depth, ObjectIdSet& visited);

// Removes the /Properties entries no BDC or DP names; returns their values.
cos::PdfResult<std::vector<cos::Object>> prune_properties(const cos::Document& document,
                                                          cos::Dictionary& resources,
                                                          std::span<const cos::Bytes> content);

// Removes the /XObject entries no Do names; /XObject is always written back.
cos::PdfResult<void> prune_xobjects(const cos::Document& document, cos::Dictionary& resources,
                                    const cos::Bytes& content);

// Removes the candidate /Properties names none of the contents uses; true
// when /Properties changed.
cos::PdfResult<bool> drop_unused_properties(const cos::Document& document,
                                            cos::Dictionary& resources,
                                            std::span<const std::string> candidates,
                                            std::span<const std::vector<cos::Bytes>> contents);

// Removes the candidate /Pattern names that no "scn" or "SCN" of the
// content (and of the forms it draws that inherit its resources) paints
// with any more. Nothing is removed when that cannot be told: the content
// cannot be read whole, or a Type 3 font that has no resources of its own
// could paint with them.
void drop_unused_patterns(const cos::Document& document, cos::Dictionary& resources,
                          std::span<const std::string> candidates,
                          std::span<const cos::Bytes> content);

// Removes the candidate names that no Do of the content draws any more.
void drop_unused_xobject_names(cos::Dictionary& xobjects, std::span<const std::string> candidates,
                               std::span<const cos::Bytes> content);

}  // namespace ts::redact
