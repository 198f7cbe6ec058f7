#pragma once
// Stand-in for the engine's reload of a document whose file changed, until
// the engine has its own.
#include <expected>

#include "cos/document.hpp"
#include "engine/engine.hpp"
#include "render/pdf_open_error.hpp"

namespace ts::ui {

// Rebuilds the document's session from the new bytes under the same id,
// keeping its password and render settings; the old session stays when the
// bytes cannot be opened.
std::expected<void, render::PdfOpenError> reload_changed_file(engine::Engine& engine,
                                                              engine::DocumentId id,
                                                              cos::SharedBytes bytes);

}  // namespace ts::ui
