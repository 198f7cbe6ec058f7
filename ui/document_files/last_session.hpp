#pragma once
// The documents open when the settings were last saved, reopened at start
// when the user asks for it; and the one rule that turns paths into the texts
// that are saved and compared.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui/settings/session_record.hpp"

namespace ts::ui {

struct AreaScope;
struct Documents;

// A document of the last session that start-up has neither opened nor given
// up on yet: its saved page, and its open job once handed to the worker (0
// while it waits).
struct ReopeningFile {
    std::string path;
    std::uint64_t page = 0;
    std::uint64_t job = 0;
};

// Those documents in the order they open, and the saved active one when it
// is among them.
struct SessionReopening {
    std::vector<ReopeningFile> files;
    std::optional<std::string> active;
};

// The path made absolute by name only, invalid characters replaced.
std::string path_text(const std::string& path);

// The tabs' documents, and those of the last session that start-up is still
// reopening, which would be lost otherwise.
LastSession collect_session(const Documents& documents, const SessionReopening& reopening);

// Takes the saved session out of the documents' record: when the setting is
// on, the documents to reopen, less the files named on the command line
// (they open after it), those the recovery prompt offers, the missing ones,
// folders, links and documents already shown.
LastSession take_session_to_reopen(const AreaScope& scope, const std::vector<std::string>& files);

}  // namespace ts::ui
