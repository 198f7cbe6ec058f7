#pragma once
// What a tab row decides after the row is drawn: the tab context menu's
// entries, the frame's one action, revealing a document's file, and closing
// the Combine files tab.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/canvas/documents.hpp"
#include "ui/chrome/chrome_state.hpp"
#include "ui/chrome/tab_button.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

class ShellContext;

struct TabMenuEntry {
    std::string_view label;  // English source
    bool enabled = false;
    TabAction action;
};

// The menu of a document tab, top to bottom.
std::vector<TabMenuEntry> tab_menu_entries(std::uint64_t document_id,
                                           const std::vector<std::string>& closed_tabs,
                                           bool has_file_path);

// Draws the entries in the open menu; a chosen one becomes `action`.
void tab_context_menu(std::optional<TabAction>& action, std::uint64_t document_id,
                      const std::vector<std::string>& closed_tabs, bool has_file_path);

// The frame's one action: a menu entry beats a close request; a close
// request past the end does nothing.
std::optional<TabAction> frame_tab_action(const std::optional<TabAction>& menu_action,
                                          std::optional<std::uint64_t> close_request,
                                          const Documents& documents);

// Asks the file manager to show the document's file; a file that cannot
// even be tried becomes the notice. `context` is asked for a frame when the
// file manager has answered.
void reveal_document(const Documents& documents, Chrome& chrome, NoticeState& notice,
                     const std::weak_ptr<ShellContext>& context, DocumentId id);

// The notice for revealing `path` (made absolute first) when it cannot even
// be tried; none when the file manager may be asked.
std::optional<std::string> reveal_precheck(const std::string& path, std::string& absolute);

// Joins the retired render threads that have finished and takes the file
// manager's failure texts as the notice.
void reap_chrome_work(Chrome& chrome, NoticeState& notice);

}  // namespace ts::ui
