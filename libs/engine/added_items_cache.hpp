#pragma once
// The session's listing of added items and decorations, read from the
// document when it is opened and after each refresh that may change it.
#include "engine/engine.hpp"

namespace ts::engine {

// Lists them afresh; a session without an editable document has none.
void refresh_added_items(Session& session);

}  // namespace ts::engine
