/*
 * Writes an export's running count into the notice, filling a message template with the two
 * numbers as text.
 */
#include "ui/files/export_progress.hpp"

#include <fmt/format.h>

#include "ui/widgets/notice.hpp"

namespace ts::ui {

void show_export_count(NoticeState& notice, std::uint64_t done, std::uint64_t total) {
    if (total < 2) return;
    set_status_message(notice, "Exporting… {d} of {t}",
                       {{"d", fmt::to_string(done)}, {"t", fmt::to_string(total)}});
}

}  // namespace ts::ui
