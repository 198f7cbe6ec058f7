/*
 * Turns a Fill & Sign command id into its tool by finding the id's position in the table and
 * casting that position to the enum.
 */
#include "ui/forms/form_tool_ids.hpp"

namespace ts::ui {

namespace {

template <std::size_t N>
std::optional<std::uint8_t> position_of(const std::array<std::string_view, N>& ids,
                                        std::string_view id) {
    for (std::size_t at = 0; at < N; ++at) {
        if (ids[at] == id) return static_cast<std::uint8_t>(at);
    }
    return std::nullopt;
}

}  // namespace

std::optional<FillSignTool> fill_sign_tool_from_command_id(std::string_view id) {
    const auto at = position_of(kFillSignToolCommands, id);
    if (!at) return std::nullopt;
    // Table order and enumerator order must match: "sign.fill.dot" sits at 3, which is Dot.
    return static_cast<FillSignTool>(*at);
}

}  // namespace ts::ui
