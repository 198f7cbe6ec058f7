#pragma once
// The assistant in the workbench: the identity of the active document, the
// requests the page and image menus left, the window, and the content
// workers that gather what a Preview asks for.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "ui/canvas/documents.hpp"
#include "ui/local_ai/assistant_state.hpp"
#include "ui/local_ai/content_snapshots.hpp"
#include "ui/requests/assistant_requests.hpp"

namespace ts::ui {

class ShellContext;

inline constexpr std::array<std::string_view, 4> content_scopes = {
    "Selected text / objects", "This page", "Selected pages", "Document (128 pages max)"};
inline constexpr std::uint64_t kMaxScopePages = 128;

// The active tab's document key; none without an active tab or its session.
std::optional<std::string> active_document_key(const Documents& documents);

// The page menu's "Ask local AI": the selection's content now, with the key
// it belongs to, for the assistant's next run.
void ask_local_ai_about_selection(const Documents& documents, AssistantRequests& requests,
                                  std::size_t tab_index);

struct ImageJob {
    std::optional<std::string> refusal;
};
using ContentJob = std::variant<SnapshotResult, ImageJob, PageTextJob>;

// The job a window's content request for `scope` makes of the active tab.
ContentJob content_job(const Documents& documents, std::uint64_t scope);

void start_content_worker(AssistantState& state, ContentJob job, local_ai::RepaintRequest repaint);

void show_local_ai_panel(Documents& documents, AssistantState& state, AssistantRequests& requests,
                         ShellContext& context);

}  // namespace ts::ui
