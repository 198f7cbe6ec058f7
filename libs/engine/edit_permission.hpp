#pragma once
// What an edit needs of the document's permissions, and what it makes stale.
#include <expected>

#include "crypt/security_handler.hpp"
#include "engine/document_edit.hpp"
#include "engine/engine_error.hpp"
#include "engine/session_records.hpp"

namespace ts::engine {

// NotPermitted naming the refused kind of change; full access allows all.
std::expected<void, EngineError> check_edit_permission(const DocumentEdit& edit,
                                                       const crypt::Permissions& permissions);

RefreshKind edit_refresh_kind(const DocumentEdit& edit);

// Whether the document after the edit has the very links of `before`, at
// the same /Annots positions: comment edits that only add annotations after
// the others or change one that is not a link. Anything else may change them.
bool edit_keeps_links(const cos::Document& before, const DocumentEdit& edit);

}  // namespace ts::engine
