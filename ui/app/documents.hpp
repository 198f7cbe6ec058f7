#pragma once
// Opening an earlier state of the active document in a tab of its own: one
// of its revisions, or the version a signature covers.
#include <cstdint>

namespace ts::ui {

struct App;

// Opens revision `revision` (from 1) of the active document in a new tab,
// or activates the tab already showing those bytes.
void open_revision(App& app, std::uint64_t revision);

// Opens the first `end` bytes of the active document's file (all of it when
// shorter), the version the signature of revision `revision` covers, in a
// new tab, or activates the tab already showing those bytes.
void open_signed_version(App& app, std::uint64_t end, std::uint64_t revision);

}  // namespace ts::ui
