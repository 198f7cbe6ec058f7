/*
 * Defines DocumentEdit's copying, moving and destruction once, at a point where the variant and
 * its kinds are complete types.
 */
#include "engine/document_edit.hpp"

namespace ts::engine {

DocumentEdit::DocumentEdit(const DocumentEdit&) = default;
DocumentEdit::DocumentEdit(DocumentEdit&&) noexcept = default;
DocumentEdit& DocumentEdit::operator=(const DocumentEdit&) = default;
DocumentEdit& DocumentEdit::operator=(DocumentEdit&&) noexcept = default;
DocumentEdit::~DocumentEdit() = default;

}  // namespace ts::engine
