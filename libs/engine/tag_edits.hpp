#pragma once
// The accessibility edits: automatic tagging, form-field tags, figure
// alternate text and decoration, tag properties, tag order and artifacts.
// Each changes the document it is given; the executor hands it a copy.
#include <expected>

#include "cos/document.hpp"
#include "engine/document_edit.hpp"
#include "engine/engine_error.hpp"

namespace ts::engine {

template <class T>
concept TagEditKind = std::is_same_v<T, edits::AutoTagText> ||
    std::is_same_v<T, edits::TagFormFields> || std::is_same_v<T, edits::SetAlternateText> ||
    std::is_same_v<T, edits::MarkFigureDecorative> || std::is_same_v<T, edits::SetTagProperty> ||
    std::is_same_v<T, edits::MoveTag> || std::is_same_v<T, edits::MarkContentArtifact>;

std::expected<void, EngineError> apply_tag_edit(cos::Document& document, const edits::AutoTagText&);
std::expected<void, EngineError> apply_tag_edit(cos::Document& document,
                                                const edits::TagFormFields&);
std::expected<void, EngineError> apply_tag_edit(cos::Document& document,
                                                const edits::SetAlternateText& edit);
std::expected<void, EngineError> apply_tag_edit(cos::Document& document,
                                                const edits::MarkFigureDecorative& edit);
std::expected<void, EngineError> apply_tag_edit(cos::Document& document,
                                                const edits::SetTagProperty& edit);
std::expected<void, EngineError> apply_tag_edit(cos::Document& document,
                                                const edits::MoveTag& edit);
std::expected<void, EngineError> apply_tag_edit(cos::Document& document,
                                                const edits::MarkContentArtifact& edit);

}  // namespace ts::engine
