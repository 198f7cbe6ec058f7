/*
 * Matches a paper size in points against the media a printer offers in microns.
 * choose_media_option sorts the two sides so that orientation plays no part, converts them with
 * points_to_microns, and looks up the size's usual names with known_paper_names. Options close
 * enough on both sides are then ranked by name, keyword and distance. When nothing matches, the
 * caller's fit flag decides between an empty choice and an error text.
 */
#include "winprint/media_choice.hpp"

#include <fmt/format.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <tuple>

#include "base/utf8.hpp"

namespace ts::winprint {

namespace {

// Sides are in points with the shorter one first, which the lookup relies on. Unused name slots
// stay empty and are skipped.
struct KnownPaper {
    double short_side;
    double long_side;
    std::array<std::string_view, 3> names;
};

constexpr std::array<KnownPaper, 18> kKnownPapers{{
    {612, 792, {"Letter", "US Letter", {}}},
    {612, 1008, {"Legal", "US Legal", {}}},
    {792, 1224, {"Tabloid", "Ledger", "ANSI B"}},
    {419.53, 595.28, {"A5", {}, {}}},
    {595.28, 841.89, {"A4", {}, {}}},
    {841.89, 1190.55, {"A3", {}, {}}},
    {1190.55, 1683.78, {"A2", {}, {}}},
    {1683.78, 2383.94, {"A1", {}, {}}},
    {2383.94, 3370.39, {"A0", {}, {}}},
    {648, 864, {"ARCH A", {}, {}}},
    {864, 1296, {"ARCH B", {}, {}}},
    {1296, 1728, {"ARCH C", {}, {}}},
    {1728, 2592, {"ARCH D", {}, {}}},
    {2160, 3024, {"ARCH E1", {}, {}}},
    {2592, 3456, {"ARCH E", {}, {}}},
    {1224, 1584, {"ANSI C", {}, {}}},
    {1584, 2448, {"ANSI D", {}, {}}},
    {2448, 3168, {"ANSI E", {}, {}}},
}};

// About 0.71 points, wider than the 0.5 points allowed for a known name. A side 0.6 points off
// (about 212 microns) can therefore still match an option, but without any name preference.
constexpr std::uint32_t kMediaTolerance = 250;  // microns
constexpr double kLargestPaper = 14400;         // points: 200 inches

char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Subtracts the smaller from the larger, since an unsigned difference below zero would wrap to a
// huge distance.
std::uint32_t micron_distance(std::uint32_t a, std::uint32_t b) { return a > b ? a - b : b - a; }

}  // namespace

std::uint32_t points_to_microns(double points) {
    const double microns = std::round(points * 25400.0 / 72.0);
    // Written as a negated test so that NaN gives 0 too. This and the upper clamp must come before
    // the cast, which is undefined for values outside 32 bits.
    if (!(microns > 0)) return 0;
    if (microns >= static_cast<double>(std::numeric_limits<std::uint32_t>::max()))
        return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(microns);
}

std::vector<std::string_view> known_paper_names(double width, double height) {
    const double short_side = std::min(width, height);
    const double long_side = std::max(width, height);
    for (const KnownPaper& paper : kKnownPapers) {
        if (std::abs(paper.short_side - short_side) > 0.5) continue;
        if (std::abs(paper.long_side - long_side) > 0.5) continue;
        std::vector<std::string_view> names;
        // The views point at string literals in the table, so they stay valid after the return.
        for (const std::string_view name : paper.names)
            if (!name.empty()) names.push_back(name);
        return names;
    }
    return {};
}

bool starts_with_paper_name(std::string_view display, std::string_view known) {
    if (known.empty() || display.size() < known.size()) return false;
    for (std::size_t i = 0; i < known.size(); ++i)
        if (ascii_lower(display[i]) != ascii_lower(known[i])) return false;
    if (display.size() == known.size()) return true;
    // Decodes a whole code point, not one byte, so that "A4é" is seen to go on with a letter and
    // is refused, while "A4-Rotated" passes.
    std::size_t pos = known.size();
    const char32_t next = base::next_code_point(display, pos);
    return !u_isalnum(static_cast<UChar32>(next));
}

std::expected<std::optional<ChosenMedia>, std::string> choose_media_option(
    const std::vector<MediaOption>& media, double width, double height, const std::string& printer,
    bool fit_to_printer_paper) {
    const double short_side = std::min(width, height);
    const double long_side = std::max(width, height);
    const auto usable = [](double side) {
        return std::isfinite(side) && side > 0 && side <= kLargestPaper;
    };
    if (usable(short_side) && usable(long_side)) {
        const std::uint32_t short_um = points_to_microns(short_side);
        const std::uint32_t long_um = points_to_microns(long_side);
        const std::vector<std::string_view> names = known_paper_names(width, height);
        using Key = std::tuple<int, int, std::uint32_t>;
        // Keys compare from left to right and smaller wins: named before unnamed, then keyword
        // before other options, then the summed distance. For A4, a keyword option called "A4" at
        // 210000 × 297000 gets (0, 0, 2), since 595.28 points are 210002 microns.
        std::vector<std::pair<Key, std::size_t>> candidates;
        for (std::size_t i = 0; i < media.size(); ++i) {
            const MediaOption& option = media[i];
            const std::uint32_t d1 =
                micron_distance(std::min(option.width, option.height), short_um);
            const std::uint32_t d2 =
                micron_distance(std::max(option.width, option.height), long_um);
            // Each side has to be within the tolerance by itself; 200 off on both passes although
            // the sum is 400.
            if (std::max(d1, d2) > kMediaTolerance) continue;
            const bool named =
                option.display_name && std::ranges::any_of(names, [&](std::string_view name) {
                    return starts_with_paper_name(*option.display_name, name);
                });
            candidates.push_back({Key{named ? 0 : 1, option.is_keyword ? 0 : 1, d1 + d2}, i});
        }
        // Compares keys only and is stable, so options with equal keys keep the order of `media`.
        std::ranges::stable_sort(candidates, {}, &std::pair<Key, std::size_t>::first);
        if (!candidates.empty()) return ChosenMedia{media[candidates.front().second]};
    }
    // Reached both when no option matched and when a side was zero, negative, infinite or above
    // the limit.
    if (fit_to_printer_paper) return std::nullopt;
    return std::unexpected(fmt::format(
        "{} has no {:.2f} \u00d7 {:.2f} inch paper; choose a paper size it has, or add this one "
        "in its driver",
        printer, width / 72.0, height / 72.0));
}

}  // namespace ts::winprint
