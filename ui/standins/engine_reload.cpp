/*
 * Replaces an open document's session with one built from new bytes, in the same slot and under
 * the same id. It opens first and swaps afterwards, so a failure returns before the old session is
 * replaced.
 */
#include "ui/standins/engine_reload.hpp"

#include <algorithm>

#include "engine/render_settings.hpp"
#include "ui/open_worker/open_worker.hpp"

namespace ts::ui {

std::expected<void, render::PdfOpenError> reload_changed_file(engine::Engine& engine,
                                                              engine::DocumentId id,
                                                              cos::SharedBytes bytes) {
    const auto old = std::find_if(engine.sessions.begin(), engine.sessions.end(),
                                  [&](const engine::Session& s) { return s.id == id; });
    if (old == engine.sessions.end())
        return std::unexpected(render::PdfOpenError::other("the document is not open"));
    OpenOutcome reopened = open_document_bytes(engine, old->file_name, old->file_path,
                                               std::move(bytes), old->password);
    if (!reopened) return std::unexpected(reopened.error());
    // Copied before the swap, which overwrites the old session and its render options.
    const auto reading = old->render_options.reading_params;
    // The new session takes over the old id, which set_reading_params is given below.
    reopened->id = id;
    *old = std::move(*reopened);
    engine::set_reading_params(engine, id, reading);
    return {};
}

}  // namespace ts::ui
