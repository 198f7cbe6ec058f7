#pragma once
// Applying one edit to an open document, and the undo history it keeps.
// Every edit runs on a copy of the session's document; the copy replaces it
// only when the edit and every check after it succeeded.
#include <cstdint>
#include <expected>
#include <optional>
#include <string_view>

#include "cos/object.hpp"
#include "engine/document_edit.hpp"
#include "engine/engine.hpp"
#include "engine/engine_error.hpp"
#include "sign/sign_pdf.hpp"

namespace ts::engine {

inline constexpr std::size_t kMaxUndoSteps = 100;

std::expected<void, EngineError> apply_to_document(Engine& engine, DocumentId id,
                                                   DocumentEdit edit);
std::expected<HistoryLabel, EngineError> undo_edit(Engine& engine, DocumentId id);
std::expected<HistoryLabel, EngineError> redo_edit(Engine& engine, DocumentId id);

// Signs the current document (an empty signing date is filled from the
// engine's clock); the session does not change: callers reload it from the
// bytes with reload_after_signing.
std::expected<cos::SharedBytes, EngineError> sign_document(Engine& engine, DocumentId id,
                                                           const sign::DigitalId& identity,
                                                           sign::SignOptions options);

// Whether the session's document differs from what was last saved.
bool document_differs_from_saved(const Session& session);

// The apply's seed for identifiers and random bytes.
std::uint64_t edit_seed(DocumentId id, std::uint64_t edit_count, std::optional<std::int64_t> now,
                        std::uint32_t nanoseconds);

}  // namespace ts::engine
