/*
 * Records which files are open and picks the ones to open again at the next start. Collecting
 * walks the tabs and merges in files that start-up has not finished reopening; taking moves the
 * saved record out and filters it. Both sides compare paths in the form path_text gives, so a path
 * has to go through it before it is matched against a saved one.
 */
#include "ui/document_files/last_session.hpp"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "base/utf8.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/recovery/recovery_state.hpp"
#include "ui/requests/area_scope.hpp"
#include "ui/settings/held_settings.hpp"

namespace ts::ui {

namespace {

// Missing files, folders and links are left out without a word.
bool reopenable(const std::string& path) {
    std::error_code error;
    // symlink_status looks at the link itself and does not follow it; plain status would report
    // the target, and links could not be told apart.
    const auto status = std::filesystem::symlink_status(path, error);
    return !error && std::filesystem::exists(status) && !std::filesystem::is_directory(status) &&
           !std::filesystem::is_symlink(status);
}

bool open_in_a_tab(const Documents& documents, const std::string& text) {
    for (std::size_t i = 0; i < documents.tabs.size(); ++i) {
        const engine::Session* session = tab_session(documents, i);
        if (session && session->file_path && path_text(*session->file_path) == text) return true;
    }
    return false;
}

}  // namespace

std::string path_text(const std::string& path) {
    if (path.empty()) return {};
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error) return path;
    return base::utf8_lossy(absolute.string());
}

LastSession collect_session(const Documents& documents, const SessionReopening& reopening) {
    LastSession session;
    const auto add = [&session](SessionFile file) {
        // Files past the limit are dropped from the end, though session.active may still name one
        // of them.
        if (session.files.size() < kMaxSessionFiles) session.files.push_back(std::move(file));
    };
    // A document still being reopened goes where its tab will: before the
    // tabs of later opens, or after all tabs while it waits for the worker.
    auto next = reopening.files.begin();
    for (std::size_t i = 0; i < documents.tabs.size(); ++i) {
        const DocumentTab& tab = documents.tabs[i];
        // Merges by job number. With tabs of jobs 1 and 3 and a reopening file of job 2, the file
        // is added just before the second tab. A job of 0 stops the loop, leaving waiting files
        // for the loop after the tabs.
        for (; next != reopening.files.end() && next->job != 0 && tab.open_job > next->job; ++next)
            add({next->path, next->page});
        const engine::Session* document = tab_session(documents, i);
        if (document && document->file_path)
            add({path_text(*document->file_path), tab.view.current_page});
    }
    for (; next != reopening.files.end(); ++next) add({next->path, next->page});
    session.active = reopening.active;
    // Used when no reopening file is to become active; an active document without a file path
    // leaves the field empty.
    if (!session.active && documents.active_tab) {
        const engine::Session* active = tab_session(documents, *documents.active_tab);
        if (active && active->file_path) session.active = path_text(*active->file_path);
    }
    return session;
}

LastSession take_session_to_reopen(const AreaScope& scope, const std::vector<std::string>& files) {
    LastSession saved = std::move(scope.documents.last_session);
    // The record is emptied before the setting is checked, so a session that is not wanted is
    // discarded too.
    scope.documents.last_session = {};
    if (!scope.settings.reopen_last_session) return {};
    std::vector<std::string> skip;
    for (const std::string& file : files) skip.push_back(path_text(file));
    // Documents with a crash-recovery snapshot are offered by the recovery
    // prompt instead.
    for (const RecoveryMeta& entry : scope.recovery.candidates)
        if (entry.path) skip.push_back(path_text(*entry.path));
    // The remaining files keep their order. saved.active is not touched, even if its file is
    // erased here.
    std::erase_if(saved.files, [&](const SessionFile& file) {
        return std::ranges::find(skip, file.path) != skip.end() || !reopenable(file.path) ||
               open_in_a_tab(scope.documents, file.path);
    });
    return saved;
}

}  // namespace ts::ui
