#pragma once
// The progress of an export running on its own thread, as the notice shows it.
#include <cstdint>

namespace ts::ui {

struct NoticeState;

// "Exporting… {d} of {t}" in the notice, its display time restarted so that
// it stays up while the export runs; nothing for a total below 2.
void show_export_count(NoticeState& notice, std::uint64_t done, std::uint64_t total);

}  // namespace ts::ui
