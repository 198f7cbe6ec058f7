/*
 * Checks adapter choice, limits and description on hand-built adapters, with no device involved.
 * Small helpers build the adapters and reduce a selection to one string, so a table of cases can
 * expect an adapter's name or the refusal text in the same column. The other tests cover the
 * derived display list, the power preference, the wording of the description and the clamping of
 * the texture side.
 */
#include "ui/shell/gpu_adapter.hpp"

#include <gtest/gtest.h>

namespace ts::ui {
namespace {

// Presenting defaults to true, so a case has to ask for an adapter that is to be filtered out.
GpuAdapter adapter(std::string name, std::uint32_t vendor, std::uint32_t device, AdapterType type,
                   bool can_present = true) {
    return GpuAdapter{std::move(name), vendor, device, type, "Vulkan 1.3", {16384}, can_present};
}

const GpuAdapter kDiscrete = adapter("discrete", 0x10de, 0x2204, AdapterType::DiscreteGpu);
const GpuAdapter kIntegrated = adapter("integrated", 0x8086, 0x9a49, AdapterType::IntegratedGpu);
const GpuAdapter kSoftware = adapter("llvmpipe", 0x10005, 0, AdapterType::Cpu);
const GpuAdapter kVirtual = adapter("virtio", 0x1af4, 0x1050, AdapterType::VirtualGpu);

// An error comes back as its text, so a refused selection fails a comparison with a message
// instead of dereferencing an empty result.
std::string chosen_name(const std::vector<GpuAdapter>& adapters,
                        const std::vector<DisplayAdapter>& display) {
    const auto index = select_adapter(adapters, display);
    return index ? adapters[*index].name : index.error();
}

TEST(SelectAdapter, RanksByTheDisplayListThenTheDeviceType) {
    struct Case {
        const char* what;
        std::vector<GpuAdapter> adapters;
        std::vector<DisplayAdapter> display;
        std::string chosen;
    };
    // The ids repeat those of kDiscrete and kIntegrated, since a display entry is matched to an
    // adapter by that pair alone.
    const DisplayAdapter discrete{0x10de, 0x2204, false}, integrated{0x8086, 0x9a49, false};
    const Case cases[] = {
        {"two listed, none primary: the discrete GPU",
         {kIntegrated, kDiscrete},
         {integrated, discrete},
         "discrete"},
        {"a primary one listed wins whatever its type",
         {kDiscrete, kIntegrated},
         {discrete, {0x8086, 0x9a49, true}},
         "integrated"},
        {"one listed discrete GPU ranks below an integrated one",
         {kDiscrete, kIntegrated},
         {discrete},
         "discrete"},  // listed beats unlisted first
        {"unlisted: integrated before discrete", {kDiscrete, kIntegrated}, {}, "integrated"},
        {"the CPU device comes last", {kSoftware, kVirtual}, {}, "virtio"},
        {"listed before unlisted", {kDiscrete, kSoftware}, {{0x10005, 0, false}}, "llvmpipe"},
        {"equal keys: the earlier one",
         {kSoftware, adapter("second", 1, 2, AdapterType::Cpu)},
         {},
         "llvmpipe"},
        {"only adapters that can draw to the window",
         {adapter("blind", 0x10de, 0x2204, AdapterType::DiscreteGpu, false), kSoftware},
         {discrete},
         "llvmpipe"},
        {"none can draw",
         {adapter("blind", 1, 1, AdapterType::DiscreteGpu, false)},
         {},
         "no GPU can draw to this window"},
        {"no adapter at all", {}, {}, "no GPU can draw to this window"},
    };
    // The case's description is printed on failure, as all cases share this one line.
    for (const Case& c : cases) EXPECT_EQ(chosen_name(c.adapters, c.display), c.chosen) << c.what;
}

// The repeated integrated GPU collapses, leaving three entries with none primary. The keys are
// then (0, 1, 0) for the discrete GPU, (0, 1, 1) for the integrated one and (0, 1, 5) for the CPU
// device, so the discrete GPU wins although it comes second.
TEST(SelectAdapter, TheListFromTheAdaptersHoldsEachPairOnceAndSoPrefersDiscrete) {
    const std::vector<GpuAdapter> adapters{kIntegrated, kDiscrete, kIntegrated, kSoftware};
    const std::vector<DisplayAdapter> list = display_adapters_of(adapters);
    EXPECT_EQ(list, (std::vector<DisplayAdapter>{
                        {0x8086, 0x9a49, false}, {0x10de, 0x2204, false}, {0x10005, 0, false}}));
    EXPECT_EQ(chosen_name(adapters, list), "discrete");
}

TEST(SelectAdapter, ThePowerPreferenceChoosesByTypeAlone) {
    const std::vector<GpuAdapter> adapters{kSoftware, kIntegrated, kDiscrete};
    EXPECT_EQ(adapters[*select_adapter_by_power(adapters, "low")].name, "integrated");
    EXPECT_EQ(adapters[*select_adapter_by_power(adapters, "high")].name, "discrete");
    // A preference only orders the candidates: a lone CPU device is still chosen under "low".
    EXPECT_EQ(select_adapter_by_power({kSoftware}, "low").value(), 0u);
    EXPECT_EQ(select_adapter_by_power({}, "high").error(), "no GPU can draw to this window");
}

TEST(DescribeAdapter, NamesTypeBackEndAndLargestTexture) {
    // kSoftware itself has a limit of 16384, so seeing 8192 proves that the size is taken from the
    // second argument.
    EXPECT_EQ(describe_adapter(kSoftware, {8192}),
              "llvmpipe (CPU, Vulkan 1.3), largest texture 8192 x 8192 pixels");
}

// Covers both sides of the minimum: an adapter limit of 4096 lowers the default of 16384, while
// 32768 leaves it as it is.
TEST(LimitDeviceToAdapter, KeepsTheDefaultWithinTheAdapter) {
    GpuAdapter small = kSoftware;
    small.limits.max_texture_side = 4096;
    EXPECT_EQ(limit_device_to_adapter(small).max_texture_side, 4096u);
    GpuAdapter large = kDiscrete;
    large.limits.max_texture_side = 32768;
    EXPECT_EQ(limit_device_to_adapter(large), kDefaultDeviceLimits);
}

}  // namespace
}  // namespace ts::ui
