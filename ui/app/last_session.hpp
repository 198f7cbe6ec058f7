#pragma once
// The documents open when the settings were last saved, reopened at start
// when the user asks for it; and the one rule that turns paths into the texts
// that are saved and compared.
#include <string>
#include <vector>

#include "ui/settings/session_record.hpp"

namespace ts::ui {

struct App;

// The path made absolute by name only, invalid characters replaced.
std::string path_text(const std::string& path);

LastSession collect_session(const App& app);

// Reopens the saved session (when the setting is on), skipping the files
// named on the command line, which open after it: through the open worker
// once the App has its window, else at once.
void open_startup_files(App& app, const std::vector<std::string>& files);

}  // namespace ts::ui
