/*
 * Each function takes the document to change and one edit record, and hands any failure back in
 * the returned value. A successful result carries nothing else; the effect is in the document
 * itself.
 */
#pragma once
// The link and measurement edits the executor runs through the annotation
// and measurement libraries, their errors kept as they are.
#include <expected>

#include "cos/document.hpp"
#include "engine/document_edit.hpp"
#include "engine/edit_context.hpp"
#include "engine/engine_error.hpp"

namespace ts::engine {

std::expected<void, EngineError> add_link(cos::Document& document, const edits::AddLink& edit);
std::expected<void, EngineError> edit_link(cos::Document& document, const edits::EditLink& edit);
std::expected<void, EngineError> delete_link(cos::Document& document,
                                             const edits::DeleteLink& edit);
// Fails with an Edit error when no link was removed, so a success means that the document changed.
std::expected<void, EngineError> remove_all_links(cos::Document& document,
                                                  const edits::RemoveAllLinks& edit);
// Refuses in the same way when no link was made, for example from an empty candidate list.
std::expected<void, EngineError> create_links(cos::Document& document,
                                              const edits::CreateLinks& edit);
// The context supplies the new measurement's id.
std::expected<void, EngineError> add_measurement(cos::Document& document,
                                                 const edits::AddMeasurement& edit,
                                                 EditContext& context);
std::expected<void, EngineError> set_measurement_scale(cos::Document& document,
                                                       const edits::SetMeasurementScale& edit);

}  // namespace ts::engine
