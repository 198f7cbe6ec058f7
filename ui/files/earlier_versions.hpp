#pragma once
// Opening an earlier state of the active document in a tab of its own: one
// of its revisions, or the version a signature covers.
#include <cstdint>
#include <string>

namespace ts::ui {

struct AreaScope;
struct NoticeState;
struct TabSnapshot;

// Opens revision `revision` (from 1) of the active document in a new tab,
// or activates the tab already showing those bytes.
void open_revision(const AreaScope& scope, std::uint64_t revision);

// Opens the first `end` bytes of the active document's file (all of it when
// shorter), the version the signature of revision `revision` covers, in a
// new tab, or activates the tab already showing those bytes.
void open_signed_version(const AreaScope& scope, std::uint64_t end, std::uint64_t revision);

// The notice of a revision or signed version that could not be opened,
// `error` telling why; the same whether it opened in the frame or on the
// open worker.
void show_snapshot_open_failure(NoticeState& notice, const TabSnapshot& snapshot,
                                const std::string& error);

}  // namespace ts::ui
