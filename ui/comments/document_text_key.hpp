#pragma once
// Two small text operations of the page menu and the local assistant: a key
// that names an open document in its current rendering state, and the
// white-space normalising of page-text excerpts.
#include <string>
#include <string_view>

#include "engine/engine.hpp"

namespace ts::ui {

struct DocumentTab;

// "id:generation:hash": the tab's document id, the session's rendering
// generation and SipHash-1-3 (zero keys) of the tab's file path bytes and
// one 0xFF byte; a tab without a path hashes no input at all.
std::string document_cache_key(const engine::Session& session, const DocumentTab& tab);

}  // namespace ts::ui
