#pragma once
// Choosing the graphics adapter the GPU renderer draws with, and the device
// limits it asks for. Plain data, so that the choice is tested without a
// device.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ts::ui {

enum class AdapterType : std::uint8_t { DiscreteGpu, IntegratedGpu, Other, VirtualGpu, Cpu };

std::string_view adapter_type_name(AdapterType type);

// An adapter attached to the desktop; listed once per (vendor, device) pair.
struct DisplayAdapter {
    std::uint32_t vendor_id = 0;
    std::uint32_t device_id = 0;
    bool primary = false;
    bool operator==(const DisplayAdapter&) const = default;
};

// What the GPU renderer bounds: the largest two-dimensional texture side.
struct DeviceLimits {
    std::uint32_t max_texture_side = 0;
    bool operator==(const DeviceLimits&) const = default;
};

// The window shell's own description of the device it wants.
inline constexpr DeviceLimits kDefaultDeviceLimits{16384};

struct GpuAdapter {
    std::string name;
    std::uint32_t vendor_id = 0;
    std::uint32_t device_id = 0;
    AdapterType type = AdapterType::Other;
    std::string back_end;  // "Vulkan 1.3.255"
    DeviceLimits limits;
    bool can_present = false;  // can draw to the window's surface
};

inline constexpr std::string_view kNoAdapterText = "no GPU can draw to this window";

// The display adapters as listed from the adapters themselves: each pair
// once. This system marks none of them primary.
std::vector<DisplayAdapter> display_adapters_of(const std::vector<GpuAdapter>& adapters);

// The index of the adapter to draw with among those that can present to the
// window, ranked by the display-adapter list and the device type.
std::expected<std::size_t, std::string> select_adapter(const std::vector<GpuAdapter>& adapters,
                                                       const std::vector<DisplayAdapter>& display);

// The GPU renderer's own choice, when a power preference is set: "low"
// prefers an integrated GPU, anything else a discrete one.
std::expected<std::size_t, std::string> select_adapter_by_power(
    const std::vector<GpuAdapter>& adapters, std::string_view preference);

// The default description with every limit brought within the adapter's.
DeviceLimits limit_device_to_adapter(const GpuAdapter& adapter);

// The adapter as the renderer record names it: its name, device type, back
// end and largest texture.
std::string describe_adapter(const GpuAdapter& adapter, const DeviceLimits& limits);

}  // namespace ts::ui
