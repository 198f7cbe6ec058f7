#pragma once
// Web and e-mail addresses in the page text of a session that are not links
// yet, with the boxes a link for each would cover.
#include <vector>

#include "annot/links.hpp"
#include "engine/engine.hpp"
#include "engine/web_link_candidate.hpp"

namespace ts::engine {

// The links of the session's editable document, read once per session state
// (an empty list without a document).
const std::vector<annot::LinkInfo>& session_links(Session& session);

// Candidates of every page in page order; an unknown id gives none.
std::vector<WebLinkCandidate> detect_web_links(Engine& engine, DocumentId id);

}  // namespace ts::engine
