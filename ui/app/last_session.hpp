#pragma once
// The documents open when the settings were last saved, reopened at start
// when the user asks for it; and the one rule that turns paths into the texts
// that are saved and compared.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ts::ui {

struct App;

inline constexpr std::size_t kMaxSessionFiles = 64;

struct SessionFile {
    std::string path;
    std::uint64_t page = 0;
    friend bool operator==(const SessionFile&, const SessionFile&) = default;
};

struct LastSession {
    std::vector<SessionFile> files;     // tab order
    std::optional<std::string> active;  // path of the active tab's document
    friend bool operator==(const LastSession&, const LastSession&) = default;
};

// The path made absolute by name only, invalid characters replaced.
std::string path_text(const std::string& path);

LastSession collect_session(const App& app);

// Reopens the saved session (when the setting is on), skipping the files
// named on the command line, which open after it: through the open worker
// once the App has its window, else at once.
void open_startup_files(App& app, const std::vector<std::string>& files);

}  // namespace ts::ui
