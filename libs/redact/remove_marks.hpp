#pragma once
// Takes Redact annotations off their pages without applying them: only the
// pages' /Annots arrays change, the annotation objects stay in the file.
#include <cstdint>
#include <optional>
#include <span>

#include "cos/document.hpp"
#include "redact/redact_error.hpp"

namespace ts::redact {

// Removes the marks on the listed pages (zero-based; every page without a
// list) and the pop-ups whose /Parent is one of them, from every page that
// lists them. Returns how many marks were selected; NoMarks when none was.
RedactResult<std::uint64_t> remove_redaction_marks(
    cos::Document& document, std::optional<std::span<const std::uint64_t>> pages);

}  // namespace ts::redact
