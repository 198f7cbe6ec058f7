#include "ui/standins/placements.hpp"

namespace ts::ui {

std::optional<std::array<double, 2>> standard_stamp_size(std::uint8_t) { return std::nullopt; }

std::optional<engine::DocumentEdit> attach_file_edit(const PendingAttachment&, std::string_view,
                                                     std::uint64_t, double, double) {
    return std::nullopt;
}

}  // namespace ts::ui
