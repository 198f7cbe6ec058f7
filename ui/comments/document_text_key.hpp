#pragma once
// Two small text operations of the page menu and the local assistant: a key
// that names an open document in its current edit state, and the
// white-space normalising of page-text excerpts.
#include <string>
#include <string_view>

#include "engine/engine.hpp"

namespace ts::ui {

struct DocumentTab;

// "id:edits:hash": the tab's document id, the session's count of applied
// edits and SipHash-1-3 (zero keys) of the text of the paragraph open in
// the tab's text editor and one 0xFF byte (no input at all when none is
// open). Any edit, another document or another edited text gives another
// key.
std::string document_cache_key(const engine::Session& session, const DocumentTab& tab);

}  // namespace ts::ui
