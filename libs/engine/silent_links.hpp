#pragma once
// The links of a session that draw nothing, handed to its renderers so that
// a drawing of a page of many links does not read each one.
#include <memory>

#include "engine/engine.hpp"
#include "render/render_request.hpp"

namespace ts::engine {

// The session's links without an appearance, for `bytes`, which must be
// written from the session's document; null without a document or while
// its links are not read (session_links).
std::shared_ptr<const render::SilentAnnotations> silent_links(const Session& session,
                                                              const cos::SharedBytes& bytes);

}  // namespace ts::engine
