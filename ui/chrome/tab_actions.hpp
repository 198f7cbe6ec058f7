#pragma once
// What a tab row decides and carries out after the row is drawn: the tab
// context menu's entries, closing, reopening and revealing, and closing
// the Combine files tab.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/chrome/document_tab.hpp"

namespace ts::ui {

struct App;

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
                                          const App& app);

// Carries out the frame's tab action.
void run_tab_action(App& app, const TabAction& action);

// The notice for revealing `path` (made absolute first) when it cannot even
// be tried; none when the file manager may be asked.
std::optional<std::string> reveal_precheck(const std::string& path, std::string& absolute);

// Closes the Combine files tab and starts its tool afresh.
void close_combine_tab(App& app);

// Joins the retired render threads that have finished and takes the file
// manager's failure texts as the notice.
void reap_chrome_work(App& app);

}  // namespace ts::ui
