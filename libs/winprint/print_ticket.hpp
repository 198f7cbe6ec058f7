#pragma once
// The job's choices as the printing system names them, and the check that
// the printer's resolution of conflicting choices leaves the sheets as
// prepared: the paper and the scaling must come back unchanged.
#include <expected>
#include <optional>
#include <string>

#include "winprint/print_records.hpp"
#include "winprint/print_system.hpp"

namespace ts::winprint {

// Copies 0 become 1 and above 999 become 999; duplex 3 sends no sides; the
// orientation is never sent, since the job PDF's sheets already lie the
// paper's way.
PrintTicket build_ticket(const PrintJobRequest& request, const std::optional<MediaOption>& media);

std::expected<void, std::string> check_resolved_ticket(const PrintTicket& sent,
                                                       const PrintTicket& resolved);

}  // namespace ts::winprint
