#pragma once
// What a new layout of a form takes over from the document before writing:
// the pictures an earlier layout stored (found by their TSXfaSHA256 digest)
// and the signed signature fields that were not made from the form.
#include <string>
#include <unordered_map>

#include "cos/document.hpp"
#include "xfa/widget_state.hpp"

namespace ts::xfa {

// Only the root's own kids are looked at, at most 10,000 of them, and at
// most 1,000 digests are taken. Never fails.
ImagesByDigest collect_reusable_images(const cos::Document& document, cos::Reference page_root);

// Keyed by full field name; at most 20,000 field nodes, 32 levels below
// /Fields. `catalog` holds the AcroForm entry as stored. Never fails.
std::unordered_map<std::string, KeptSignature> collect_kept_signatures(
    const cos::Document& document, const cos::Dictionary& catalog);

}  // namespace ts::xfa
