#pragma once
// Whether the changes made to a file after a signature are ones that
// signature permits: the signed version and the current document compared
// object by object, each change named by its class.
#include <cstdint>
#include <optional>

#include "cos/document.hpp"
#include "sign/change_verdict.hpp"
#include "sign/signed_version_facts.hpp"

namespace ts::sign {

// Never fails and never answers NotModified (the callers decide that from
// the bytes after the signed range). Without a signed version the one class
// is "the signed version could not be read".
ChangeVerdict classify_changes_since_signing(const cos::Document& current,
                                             std::optional<cos::Document> signed_version,
                                             bool certifying, std::uint8_t level);
// The same, given what it reads of the current page tree (`tree`, from
// `current`) and of the signed version (`facts`, read through a copy with
// caches of its own).
ChangeVerdict classify_changes_since_signing(const cos::Document& current,
                                             const CurrentPageTree& tree,
                                             const cos::Document& signed_version,
                                             const SignedVersionFacts& facts, bool certifying,
                                             std::uint8_t level);

}  // namespace ts::sign
