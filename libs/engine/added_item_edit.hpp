#pragma once
// The edits of the text boxes and pictures the program adds to pages: adding,
// changing and deleting an item, and adding or swapping a picture read from
// a file.
#include <expected>

#include "cos/document.hpp"
#include "engine/document_edit.hpp"
#include "engine/engine_error.hpp"

namespace ts::engine {

std::expected<void, EngineError> add_text(cos::Document& document, const edits::AddText& edit);
std::expected<void, EngineError> edit_added_item(cos::Document& document,
                                                 const edits::EditAddedItem& edit);
std::expected<void, EngineError> delete_added_item(cos::Document& document,
                                                   const edits::DeleteAddedItem& edit);
std::expected<void, EngineError> add_image(cos::Document& document, const edits::AddImage& edit);
std::expected<void, EngineError> replace_added_image(cos::Document& document,
                                                     const edits::ReplaceAddedImage& edit);

}  // namespace ts::engine
