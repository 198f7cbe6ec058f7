#pragma once
// The user's image command turned into one change of a placed image: a
// move, resize, rotation or flip as a page-space transform, a crop, a new
// picture, or a deletion.
#include <expected>

#include "cos/document.hpp"
#include "engine/document_edit.hpp"
#include "engine/engine_error.hpp"

namespace ts::engine {

std::expected<void, EngineError> apply_image_operation(cos::Document& document,
                                                       const edits::ImageOperation& operation);

}  // namespace ts::engine
