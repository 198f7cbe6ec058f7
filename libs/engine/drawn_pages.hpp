#pragma once
// The bytes the session's pages are drawn from.
#include "cos/object.hpp"
#include "engine/engine.hpp"

namespace ts::engine {

// The pages as shown, unsaved edits included: the render source, or the
// file bytes before one was made.
const cos::SharedBytes& drawn_bytes(const Session& session);

}  // namespace ts::engine
