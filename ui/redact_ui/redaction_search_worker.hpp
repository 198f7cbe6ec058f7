#pragma once
// Find text and redact's run on its own thread: started from the dialog,
// answered once, taken by the frame.
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/engine.hpp"
#include "ui/canvas/page_info.hpp"
#include "ui/redact_ui/redact_dialogs_state.hpp"
#include "ui/widgets/notices.hpp"

namespace ts::ui {

class ShellContext;

// Starts a run over the session's pages with the marks' look and author as
// they are now; replaces (cancelling) a run under way. False when the
// thread could not start.
bool start_redaction_search(RedactDialogs& state, engine::DocumentId document,
                            const engine::Session& session, std::vector<PageInfo> pages,
                            RedactSearchQuery query, const RedactPrefs& props,
                            std::string_view author, const std::shared_ptr<ShellContext>& shell);

struct FinishedRedactSearch {
    engine::DocumentId document = 0;
    RedactPrefs props;
    std::string author;
    RedactSearchFindings findings;
};

// The run's answer once it has come (waiting for it with `wait`); the
// worker is then forgotten. A run whose thread ended without answering
// gives an answer with every page unsearched.
std::optional<FinishedRedactSearch> poll_redaction_search(RedactDialogs& state, bool wait);

// "Searching for text to redact…" with the share of pages read, while a run
// is under way.
std::optional<ProgressNotice> redaction_search_notice(const RedactDialogs& state);

}  // namespace ts::ui
