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

// The tabs' documents, and those of the last session that start-up is still
// reopening, which would be lost otherwise.
LastSession collect_session(const App& app);

// Takes the saved session out of the App: when the setting is on, the
// documents to reopen, less the files named on the command line (they open
// after it), those the recovery prompt offers, the missing ones, folders,
// links and documents already shown.
LastSession take_session_to_reopen(App& app, const std::vector<std::string>& files);

// Reopens the saved session at once, each at its page, the active one
// active again: the way without a window or with synchronous work (with a
// window the documents go to the open worker at start).
void open_startup_files(App& app, const std::vector<std::string>& files);

}  // namespace ts::ui
