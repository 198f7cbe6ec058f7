/*
 * Answers both comparison requests with an error for the user, without opening either document.
 */
#include "engine/adapters/compare.hpp"

namespace ts::engine {

std::expected<std::uint64_t, EngineError> mark_differences(Engine&, DocumentId, DocumentId) {
    return std::unexpected(EngineError::with_text(EngineError::Kind::Message,
                                                  "marking differences is not available yet"));
}

// The error takes the place of the report bytes, so a caller must test the result before using
// them.
std::expected<cos::SharedBytes, EngineError> compare_report_document(Engine&, DocumentId,
                                                                     DocumentId) {
    return std::unexpected(EngineError::with_text(EngineError::Kind::Message,
                                                  "comparison reports are not available yet"));
}

}  // namespace ts::engine
