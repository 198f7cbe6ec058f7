#pragma once
// One document of the crash-recovery autosave: its snapshot "{key}.pdf" in
// the recovery folder, and the document it was taken of.
#include <optional>
#include <string>

namespace ts::ui {

struct RecoveryEntry {
    std::string key;
    std::string name;                 // the document's display name
    std::optional<std::string> path;  // the file it came from, if any
    std::string folder;               // where the snapshot lies
    bool encrypted = false;
    friend bool operator==(const RecoveryEntry&, const RecoveryEntry&) = default;
};

}  // namespace ts::ui
