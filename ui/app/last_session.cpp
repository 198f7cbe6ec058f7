#include "ui/app/last_session.hpp"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "base/utf8.hpp"
#include "ui/app/app.hpp"
#include "ui/app/opening.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/navigation.hpp"
#include "ui/widgets/notice.hpp"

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

// With a window, the documents go to the open worker like any other, each
// shown at its page once it opened; the one that was active becomes active
// again (each becomes active in turn when that one is not among them). The
// worker asks for their passwords one prompt after another.
void reopen_through_worker(App& app, const std::vector<SessionFile>& files,
                           const std::optional<std::string>& active) {
    const bool active_reopened = std::ranges::any_of(
        files, [&active](const SessionFile& file) { return file.path == active; });
    for (const SessionFile& file : files) {
        OpenRequest request;
        request.name = display_name(file.path);
        request.path = file.path;
        request.source = open_source::LocalFile{file.path};
        request.stamp = read_path_stamp(file.path);
        request.activate = !active_reopened || file.path == active;
        request.page = file.page;
        if (auto refusal = submit_open_job(app.opening, app.documents.engine, app.gui_context.get(),
                                           std::move(request)))
            set_status_message(app.notice, "Couldn't open {name}: {e}",
                               {{"name", display_name(file.path)}, {"e", *refusal}});
    }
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
    LastSession session;
    for (std::size_t i = 0;
         i < app.documents.tabs.size() && session.files.size() < kMaxSessionFiles; ++i) {
        const engine::Session* document = tab_session(app.documents, i);
        if (!document || !document->file_path) continue;
        session.files.push_back(
            {path_text(*document->file_path), app.documents.tabs[i].view.current_page});
    }
    if (app.documents.active_tab) {
        const engine::Session* active = tab_session(app.documents, *app.documents.active_tab);
        if (active && active->file_path) session.active = path_text(*active->file_path);
    }
    return session;
}

void open_startup_files(App& app, const std::vector<std::string>& files) {
    LastSession saved = std::move(app.documents.last_session);
    app.documents.last_session = {};
    if (!app.settings.reopen_last_session) return;
    std::vector<std::string> skip;
    for (const std::string& file : files) skip.push_back(path_text(file));
    // Documents with a crash-recovery snapshot are offered by the recovery
    // prompt instead.
    for (const RecoveryMeta& entry : app.recovery.candidates)
        if (entry.path) skip.push_back(path_text(*entry.path));

    // One password prompt at start is enough: the one already waiting, else
    // the first reopened document's. Each raised prompt is taken out at once,
    // so a later protected document raises its own, which is dropped, rather
    // than queueing behind it; that document stays closed.
    std::vector<SessionFile> to_open;
    for (const SessionFile& file : saved.files) {
        if (std::ranges::find(skip, file.path) != skip.end()) continue;
        if (!reopenable(file.path) || open_in_a_tab(app, file.path)) continue;
        to_open.push_back(file);
    }
    if (app.gui_context && !app.synchronous_work) {
        reopen_through_worker(app, to_open, saved.active);
        return;
    }
    std::optional<PasswordRequest> kept_prompt =
        std::exchange(app.requests.password_request, std::nullopt);
    std::optional<std::size_t> to_activate;
    for (const SessionFile& file : to_open) {
        const std::size_t tabs_before = app.documents.tabs.size();
        open_paths(app, file.path);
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
