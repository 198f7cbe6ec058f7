#pragma once
// The pass that takes out the marked-content sections optional content hides.
#include <cstdint>
#include <vector>

#include "content/operation.hpp"
#include "cos/document.hpp"
#include "redact/redaction_context.hpp"

namespace ts::redact::detail {

// Drops every operation of a hidden /OC section, its BDC and EMC included;
// returns how many sections became hidden under a visible parent.
std::uint64_t drop_hidden_sections(RedactionContext& context, const cos::Document& document,
                                   const cos::Dictionary& resources,
                                   std::vector<content::Operation>& operations);

}  // namespace ts::redact::detail
