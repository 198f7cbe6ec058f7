/*
 * Looks up standard stamp sizes behind a range check, and answers attachment requests with no
 * edit.
 */
#include "ui/standins/placements.hpp"

#include "annot/stamps.hpp"

namespace ts::ui {

std::optional<std::array<double, 2>> standard_stamp_size(std::uint8_t index) {
    // An index equal to the count is already out of range.
    if (index >= annot::kStandardStampCount) return std::nullopt;
    return annot::standard_stamp_size(index);
}

std::optional<engine::DocumentEdit> attach_file_edit(const PendingAttachment&, std::string_view,
                                                     std::uint64_t, double, double) {
    return std::nullopt;
}

}  // namespace ts::ui
