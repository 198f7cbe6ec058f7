#pragma once
// The closes and saves that wait for an answer of the user.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/engine.hpp"

namespace ts::ui {

struct AreaScope;

// What waits for its save prompt.
struct PendingClose {
    enum class Target : std::uint8_t { Tab, AllTabs, Window };
    Target target = Target::Window;
    engine::DocumentId document = 0;  // for Tab
};

// What waits for a save: called once, with the scope of the frame that
// landed it, after a successful save, else dropped uncalled.
using SaveCompletion = std::function<void(const AreaScope&)>;

// A save held back until "Save over the changed file?" is answered. The path
// is the file system's bytes, never re-encoded.
struct PendingSave {
    std::string path;
    SaveCompletion on_saved;
    engine::DocumentId document = 0;
    bool save_as = false;
    // The dialog asks about the pages a signed XFA form's save writes.
    bool signed_layout = false;
};

}  // namespace ts::ui
