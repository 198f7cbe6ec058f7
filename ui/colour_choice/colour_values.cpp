/*
 * Converts and compares colours and keeps the short list of recent custom colours in the context's
 * memory. Reading and remembering share one memory id and one element type, which must stay the
 * same in both. remember_custom_colour filters, clamps and removes matches before it inserts, so
 * the list stays clamped and within its limit.
 */
#include "ui/colour_choice/colour_values.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "ui/toolkit/memory.hpp"

namespace ts::ui {

namespace {

constexpr double kMatchDistance = 0.02;

ImGuiID recent_id() { return memory_id("tessolan-recent-custom-colours"); }

}  // namespace

std::array<std::uint8_t, 3> colour_bytes(const Rgb01& colour) {
    std::array<std::uint8_t, 3> bytes{};
    for (std::size_t at = 0; at < 3; ++at) {
        // Finiteness is tested first because std::clamp passes NaN through; infinities also become
        // 0.
        const double channel = std::isfinite(colour[at]) ? std::clamp(colour[at], 0.0, 1.0) : 0.0;
        bytes[at] = static_cast<std::uint8_t>(std::min(std::round(channel * 255.0), 255.0));
    }
    return bytes;
}

std::string colour_hex(const Rgb01& colour) {
    const auto bytes = colour_bytes(colour);
    return fmt::format("#{:02X}{:02X}{:02X}", bytes[0], bytes[1], bytes[2]);
}

bool colours_match(const Rgb01& a, const Rgb01& b) {
    for (std::size_t at = 0; at < 3; ++at) {
        // Written as a negated "less than" so that a NaN difference, which fails every comparison,
        // counts as no match.
        if (!(std::abs(a[at] - b[at]) < kMatchDistance)) return false;
    }
    return true;
}

bool colour_is_finite(const Rgb01& colour) {
    return std::ranges::all_of(colour, [](double channel) { return std::isfinite(channel); });
}

Rgb01 clamp_colour(const Rgb01& colour) {
    Rgb01 clamped{};
    for (std::size_t at = 0; at < 3; ++at) clamped[at] = std::clamp(colour[at], 0.0, 1.0);
    return clamped;
}

std::vector<Rgb01> recent_custom_colours(ImGuiContext* context) {
    // Returns a copy, and reading doesn't create the list.
    if (const auto* recent = memory_get<std::vector<Rgb01>>(context, recent_id())) return *recent;
    return {};
}

void remember_custom_colour(ImGuiContext* context, const Rgb01& colour) {
    if (!colour_is_finite(colour)) return;
    for (const NamedColour& swatch : kColourSwatches) {
        if (colours_match(colour, swatch.colour)) return;
    }
    auto& recent =
        memory_get_or_insert<std::vector<Rgb01>>(context, recent_id(), MemoryLife::Context);
    const Rgb01 clamped = clamp_colour(colour);
    // Erasing before inserting moves a repeated colour to the front, with the newer value kept.
    std::erase_if(recent, [&](const Rgb01& kept) { return colours_match(kept, clamped); });
    recent.insert(recent.begin(), clamped);
    if (recent.size() > kMaxRecentColours) recent.resize(kMaxRecentColours);
}

}  // namespace ts::ui
