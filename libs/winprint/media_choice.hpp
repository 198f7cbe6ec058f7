#pragma once
// Picks the printer's own paper for the job's paper: the options within
// 250 microns on both sides, those named like the standard paper first, then
// standard names, then the closest.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "winprint/print_system.hpp"

namespace ts::winprint {

// Points to microns, rounded half away from zero and clamped to 32 bits.
std::uint32_t points_to_microns(double points);

// The names of the standard paper of that size (either orientation), empty
// when it is none of the known ones.
std::vector<std::string_view> known_paper_names(double width, double height);

// True when `display` starts with `known` (ASCII case-insensitive) and then
// ends or goes on with a character that is neither a letter nor a digit.
bool starts_with_paper_name(std::string_view display, std::string_view known);

struct ChosenMedia {
    MediaOption option;
};

// The option for a paper of width × height points; none when there is no
// match and the job fits its sheets to the printer's paper; otherwise the
// missing-paper text naming the printer.
std::expected<std::optional<ChosenMedia>, std::string> choose_media_option(
    const std::vector<MediaOption>& media, double width, double height, const std::string& printer,
    bool fit_to_printer_paper);

}  // namespace ts::winprint
