/*
 * Turns a tab's menu choice or close request into one action, and carries out the reveal of a
 * document's file. A reveal is checked first, and a failed check becomes the notice at once.
 * Otherwise it is handed to reveal_calls, whose messages reach the notice only when
 * reap_chrome_work runs, so that must be called again after a reveal.
 */
#include "ui/chrome/tab_actions.hpp"

#include <imgui.h>

#include <filesystem>
#include <system_error>

#include "ui/i18n/translate.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/toolkit/text.hpp"

namespace ts::ui {

std::vector<TabMenuEntry> tab_menu_entries(std::uint64_t document_id,
                                           const std::vector<std::string>& closed_tabs,
                                           bool has_file_path) {
    return {
        {"Close Tab", true, {TabAction::Kind::Close, document_id}},
        {"Reopen Closed Tab", !closed_tabs.empty(), {TabAction::Kind::ReopenClosed, 0}},
        {"Reveal in file manager", has_file_path, {TabAction::Kind::Reveal, document_id}},
    };
}

void tab_context_menu(std::optional<TabAction>& action, std::uint64_t document_id,
                      const std::vector<std::string>& closed_tabs, bool has_file_path) {
    for (const TabMenuEntry& entry : tab_menu_entries(document_id, closed_tabs, has_file_path)) {
        const std::string label(tr(entry.label));
        if (ImGui::MenuItem(imgui_label(label).c_str(), nullptr, false, entry.enabled))
            action = entry.action;
    }
}

std::optional<TabAction> frame_tab_action(const std::optional<TabAction>& menu_action,
                                          std::optional<std::uint64_t> close_request,
                                          const Documents& documents) {
    if (menu_action) return menu_action;
    // The request is a position in the tab list, while the action carries a document id. With
    // three tabs, 2 gives the third tab's id and 3 gives no action.
    if (!close_request || *close_request >= documents.tabs.size()) return std::nullopt;
    return TabAction{TabAction::Kind::Close, documents.tabs[*close_request].document_id};
}

void reveal_document(const Documents& documents, Chrome& chrome, NoticeState& notice,
                     const std::weak_ptr<ShellContext>& context, DocumentId id) {
    const engine::Session* session = session_of(documents, id);
    // A document without a file, or an unknown id, is passed over without a notice.
    if (!session || !session->file_path) return;
    std::string absolute;
    if (std::optional<std::string> message = reveal_precheck(*session->file_path, absolute)) {
        set_notice_text(notice, std::move(*message));
        return;
    }
    // The callback holds the shell weakly: it does not keep it alive, and does nothing if the
    // shell has gone by then.
    chrome.reveal_calls->start(std::move(absolute), [context] {
        if (auto shell = context.lock()) shell->request_repaint();
    });
}

std::optional<std::string> reveal_precheck(const std::string& path, std::string& absolute) {
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(path, error);
    if (error) return error.message();
    const std::filesystem::file_status status = std::filesystem::status(full, error);
    // A missing file is let through here so that it gets the plain sentence below; other errors,
    // such as denied access, return the system's text.
    if (error && error != std::errc::no_such_file_or_directory) return error.message();
    // status() follows links, so a link to a regular file passes. Folders do not.
    if (!std::filesystem::is_regular_file(status)) return std::string("The file no longer exists");
    // Written only on success; on any earlier return the caller's string is unchanged.
    absolute = full.string();
    return std::nullopt;
}

void reap_chrome_work(Chrome& chrome, NoticeState& notice) {
    renderpool::reap_finished_workers(chrome.retired_render_threads);
    chrome.reveal_calls->reap();
    for (std::string& message : chrome.reveal_calls->take_messages()) {
        set_notice_text(notice, std::move(message));
    }
}

}  // namespace ts::ui
