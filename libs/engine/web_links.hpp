#pragma once
// Web and e-mail addresses in the page text of a session that are not links
// yet, with the boxes a link for each would cover.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "annot/links.hpp"
#include "engine/engine.hpp"
#include "engine/web_link_candidate.hpp"

namespace ts::engine {

// The links of the session's editable document, read once per session state
// (an empty list without a document).
const std::vector<annot::LinkInfo>& session_links(Session& session);

// What a search for addresses reads, taken from the session on the
// interface thread so that the search itself can run on any thread while
// the session changes.
struct WebLinkJob {
    cos::SharedBytes file_bytes;
    std::optional<std::string> password;
    std::vector<inspect::SummaryPage> pages;
    std::vector<annot::LinkInfo> links;  // those of the session, read once per state
};

WebLinkJob web_link_job(Session& session);

// Called after each page with the pages done and their total; false stops
// the search.
using WebLinkProgress = std::function<bool(std::size_t done, std::size_t total)>;

// Candidates of the job's pages in page order; a stopped search gives those
// of the pages done.
std::vector<WebLinkCandidate> find_web_links(const WebLinkJob& job,
                                             const WebLinkProgress& progress = {});

// Candidates of every page in page order; an unknown id gives none.
std::vector<WebLinkCandidate> detect_web_links(Engine& engine, DocumentId id);

}  // namespace ts::engine
