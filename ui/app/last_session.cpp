#include "ui/app/last_session.hpp"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "base/utf8.hpp"
#include "ui/app/app.hpp"
#include "ui/app/startup_opening.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/navigation.hpp"
#include "ui/files/document_opening.hpp"

namespace ts::ui {

namespace {

// Missing files, folders and links are left out without a word.
bool reopenable(const std::string& path) {
    std::error_code error;
    const auto status = std::filesystem::symlink_status(path, error);
    return !error && std::filesystem::exists(status) && !std::filesystem::is_directory(status) &&
           !std::filesystem::is_symlink(status);
}

bool open_in_a_tab(const App& app, const std::string& text) {
    for (std::size_t i = 0; i < app.documents.tabs.size(); ++i) {
        const engine::Session* session = tab_session(app.documents, i);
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

LastSession collect_session(const App& app) {
    const SessionReopening reopening = session_still_reopening(app);
    LastSession session;
    const auto add = [&session](SessionFile file) {
        if (session.files.size() < kMaxSessionFiles) session.files.push_back(std::move(file));
    };
    // A document still being reopened goes where its tab will: before the
    // tabs of later opens, or after all tabs while it waits for the worker.
    auto next = reopening.files.begin();
    for (std::size_t i = 0; i < app.documents.tabs.size(); ++i) {
        const DocumentTab& tab = app.documents.tabs[i];
        for (; next != reopening.files.end() && next->job != 0 && tab.open_job > next->job; ++next)
            add({next->path, *next->page});
        const engine::Session* document = tab_session(app.documents, i);
        if (document && document->file_path)
            add({path_text(*document->file_path), tab.view.current_page});
    }
    for (; next != reopening.files.end(); ++next) add({next->path, *next->page});
    session.active = reopening.active;
    if (!session.active && app.documents.active_tab) {
        const engine::Session* active = tab_session(app.documents, *app.documents.active_tab);
        if (active && active->file_path) session.active = path_text(*active->file_path);
    }
    return session;
}

LastSession take_session_to_reopen(App& app, const std::vector<std::string>& files) {
    LastSession saved = std::move(app.documents.last_session);
    app.documents.last_session = {};
    if (!app.settings.reopen_last_session) return {};
    std::vector<std::string> skip;
    for (const std::string& file : files) skip.push_back(path_text(file));
    // Documents with a crash-recovery snapshot are offered by the recovery
    // prompt instead.
    for (const RecoveryMeta& entry : app.recovery.candidates)
        if (entry.path) skip.push_back(path_text(*entry.path));
    std::erase_if(saved.files, [&](const SessionFile& file) {
        return std::ranges::find(skip, file.path) != skip.end() || !reopenable(file.path) ||
               open_in_a_tab(app, file.path);
    });
    return saved;
}

void open_startup_files(App& app, const std::vector<std::string>& files) {
    const LastSession saved = take_session_to_reopen(app, files);
    // One password prompt at start is enough: the one already waiting, else
    // the first reopened document's. Each raised prompt is taken out at once,
    // so a later protected document raises its own, which is dropped, rather
    // than queueing behind it; that document stays closed.
    std::optional<PasswordRequest> kept_prompt =
        std::exchange(app.requests.password_request, std::nullopt);
    std::optional<std::size_t> to_activate;
    for (const SessionFile& file : saved.files) {
        const std::size_t tabs_before = app.documents.tabs.size();
        open_paths(area_scope(app), file.path);
        if (auto raised = std::exchange(app.requests.password_request, std::nullopt); !kept_prompt)
            kept_prompt = std::move(raised);
        if (app.documents.tabs.size() <= tabs_before) continue;
        DocumentTab& tab = app.documents.tabs.back();
        go_to_page(tab.view, file.page);
        if (saved.active == file.path) to_activate = app.documents.tabs.size() - 1;
    }
    app.requests.password_request = std::move(kept_prompt);
    if (to_activate) app.documents.active_tab = *to_activate;
}

}  // namespace ts::ui
