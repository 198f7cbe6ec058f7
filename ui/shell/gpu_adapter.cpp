/*
 * Ranks graphics adapters and hands back the index of the winner in the caller's own vector, so
 * the index means something only with that vector. Both selectors run the same path: keep the
 * adapters that can present, refuse with an error text if none remain, give each survivor a key in
 * which smaller is better, then log the winner. They differ only in the key: one looks at the
 * display list before the device type, the other at the type and a power preference. The remaining
 * functions derive the display list, the texture limit and a one-line description from adapter
 * data.
 */
#include "ui/shell/gpu_adapter.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <tuple>

#include "base/log.hpp"

namespace ts::ui {

namespace {

constexpr std::string_view kAdapterTarget = "tessolan";

// Holds indices rather than copies, in ascending order; that order is what lets a tie go to the
// adapter listed earlier.
std::vector<std::size_t> presentable_adapters(const std::vector<GpuAdapter>& adapters) {
    std::vector<std::size_t> candidates;
    for (std::size_t i = 0; i < adapters.size(); ++i) {
        if (adapters[i].can_present) candidates.push_back(i);
    }
    return candidates;
}

// The count covers every adapter passed in, so the log tells "0 were considered" (no adapter at
// all) from adapters that exist but cannot present.
std::unexpected<std::string> refuse_without_adapter(std::size_t considered) {
    base::logf(base::LogLevel::warn, kAdapterTarget, "{}; {} were considered", kNoAdapterText,
               considered);
    return std::unexpected(std::string(kNoAdapterText));
}

std::size_t log_chosen_adapter(const std::vector<GpuAdapter>& adapters, std::size_t index) {
    const GpuAdapter& adapter = adapters[index];
    base::logf(base::LogLevel::info, kAdapterTarget, "drawing on {} ({}, {})", adapter.name,
               adapter_type_name(adapter.type), adapter.back_end);
    return index;
}

// The first of the candidates with the smallest key.
template <typename Key>
std::size_t first_with_smallest_key(const std::vector<std::size_t>& candidates, Key key) {
    // The dereference needs a non-empty list, which is why both selectors return the error before
    // they get here.
    return *std::ranges::min_element(candidates, [&](std::size_t a, std::size_t b) {
        return key(a) < key(b);  // min_element keeps the first of equals
    });
}

}  // namespace

std::string_view adapter_type_name(AdapterType type) {
    switch (type) {
        case AdapterType::DiscreteGpu:
            return "discrete GPU";
        case AdapterType::IntegratedGpu:
            return "integrated GPU";
        case AdapterType::VirtualGpu:
            return "virtual GPU";
        case AdapterType::Cpu:
            return "CPU";
        case AdapterType::Other:
            break;
    }
    // Also reached by a value outside the enumerators, so the function returns a name for any
    // input.
    return "other";
}

std::vector<DisplayAdapter> display_adapters_of(const std::vector<GpuAdapter>& adapters) {
    std::vector<DisplayAdapter> list;
    for (const GpuAdapter& adapter : adapters) {
        const DisplayAdapter entry{adapter.vendor_id, adapter.device_id, false};
        // Equality includes the primary flag, but it is false in every entry built here, so only
        // the id pair decides. Two identical cards therefore give one entry and count once towards
        // the list size that select_adapter checks.
        if (std::ranges::find(list, entry) == list.end()) list.push_back(entry);
    }
    return list;
}

std::expected<std::size_t, std::string> select_adapter(const std::vector<GpuAdapter>& adapters,
                                                       const std::vector<DisplayAdapter>& display) {
    const std::vector<std::size_t> candidates = presentable_adapters(adapters);
    if (candidates.empty()) return refuse_without_adapter(adapters.size());
    const bool none_primary = std::ranges::none_of(display, &DisplayAdapter::primary);
    const auto key = [&](std::size_t index) {
        const GpuAdapter& adapter = adapters[index];
        const auto entry = std::ranges::find_if(display, [&](const DisplayAdapter& d) {
            return d.vendor_id == adapter.vendor_id && d.device_id == adapter.device_id;
        });
        const bool listed = entry != display.end();
        int rank = 3;
        switch (adapter.type) {
            case AdapterType::DiscreteGpu:
                // A discrete GPU beats an integrated one on type only when the list has two or
                // more entries, none is primary and this GPU is among them. Otherwise it gets 2
                // and falls behind the integrated GPU's 1, provided the first two parts of the key
                // are equal.
                rank = display.size() >= 2 && none_primary && listed ? 0 : 2;
                break;
            case AdapterType::IntegratedGpu:
                rank = 1;
                break;
            case AdapterType::Other:
                rank = 3;
                break;
            case AdapterType::VirtualGpu:
                rank = 4;
                break;
            case AdapterType::Cpu:
                rank = 5;
                break;
        }
        // Tuples compare left to right: listed, then primary, then type. A listed primary
        // integrated GPU has (0, 0, 1) and beats a listed discrete one with (0, 1, 2). The test of
        // `listed` must come before `entry->primary`, as `entry` is the end iterator when nothing
        // matched.
        return std::tuple(listed ? 0 : 1, listed && entry->primary ? 0 : 1, rank);
    };
    return log_chosen_adapter(adapters, first_with_smallest_key(candidates, key));
}

std::expected<std::size_t, std::string> select_adapter_by_power(
    const std::vector<GpuAdapter>& adapters, std::string_view preference) {
    const std::vector<std::size_t> candidates = presentable_adapters(adapters);
    if (candidates.empty()) return refuse_without_adapter(adapters.size());
    // The match is exact, so "Low" ranks a discrete GPU first.
    const bool low_power = preference == "low";
    const auto key = [&](std::size_t index) {
        switch (adapters[index].type) {
            case AdapterType::DiscreteGpu:
                return low_power ? 1 : 0;
            case AdapterType::IntegratedGpu:
                return low_power ? 0 : 1;
            case AdapterType::VirtualGpu:
                return 2;
            case AdapterType::Other:
                return 3;
            case AdapterType::Cpu:
                return 4;
        }
        // Only a value outside the enumerators gets here; it ranks level with Other.
        return 3;
    };
    return log_chosen_adapter(adapters, first_with_smallest_key(candidates, key));
}

DeviceLimits limit_device_to_adapter(const GpuAdapter& adapter) {
    return DeviceLimits{
        std::min(kDefaultDeviceLimits.max_texture_side, adapter.limits.max_texture_side)};
}

// The texture size comes from `limits`, not from `adapter.limits`, so the caller decides whether
// the text shows the device's limit or the adapter's.
std::string describe_adapter(const GpuAdapter& adapter, const DeviceLimits& limits) {
    return fmt::format("{} ({}, {}), largest texture {} x {} pixels", adapter.name,
                       adapter_type_name(adapter.type), adapter.back_end, limits.max_texture_side,
                       limits.max_texture_side);
}

}  // namespace ts::ui
