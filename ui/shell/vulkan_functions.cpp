/*
 * Fills the table of Vulkan function pointers in three stages and puts result codes into words.
 * The stages must run in order: the loader's lookup function first, then the functions of an
 * instance, then those of a device. Each stage expands a list macro into one lookup and one null
 * test per name, and stops at the first name not found.
 */
#include "ui/shell/vulkan_functions.hpp"

#include <fmt/format.h>

namespace ts::ui {

std::string VulkanFunctions::load_global(PFN_vkGetInstanceProcAddr loader) {
    get_instance_proc = loader;
    // A null loader is reported like any missing entry point, so callers need no test of their
    // own.
    if (!loader) return "vkGetInstanceProcAddr";
#define TS_VK_LOAD(name)                                                    \
    name = reinterpret_cast<PFN_##name>(get_instance_proc(nullptr, #name)); \
    if (!name) return #name;
    // With a null instance the lookup answers only for functions that need no instance, such as
    // vkCreateInstance.
    TS_VK_GLOBAL_FUNCTIONS(TS_VK_LOAD)
#undef TS_VK_LOAD
    return {};
}

// Needs load_global() first, as it calls the stored get_instance_proc.
std::string VulkanFunctions::load_instance(VkInstance instance) {
#define TS_VK_LOAD(name)                                                     \
    name = reinterpret_cast<PFN_##name>(get_instance_proc(instance, #name)); \
    if (!name) return #name;
    TS_VK_INSTANCE_FUNCTIONS(TS_VK_LOAD)
#undef TS_VK_LOAD
    return {};
}

// Needs load_instance() first, which fetches vkGetDeviceProcAddr. The pointers found here belong
// to this device and must not be used with another.
std::string VulkanFunctions::load_device(VkDevice device) {
#define TS_VK_LOAD(name)                                                     \
    name = reinterpret_cast<PFN_##name>(vkGetDeviceProcAddr(device, #name)); \
    if (!name) return #name;
    TS_VK_DEVICE_FUNCTIONS(TS_VK_LOAD)
#undef TS_VK_LOAD
    return {};
}

std::string vk_result_name(VkResult result) {
    switch (result) {
        case VK_SUCCESS:
            return "VK_SUCCESS";
        case VK_NOT_READY:
            return "VK_NOT_READY";
        case VK_TIMEOUT:
            return "VK_TIMEOUT";
        case VK_SUBOPTIMAL_KHR:
            return "VK_SUBOPTIMAL_KHR";
        case VK_ERROR_OUT_OF_HOST_MEMORY:
            return "VK_ERROR_OUT_OF_HOST_MEMORY";
        case VK_ERROR_OUT_OF_DEVICE_MEMORY:
            return "VK_ERROR_OUT_OF_DEVICE_MEMORY";
        case VK_ERROR_INITIALIZATION_FAILED:
            return "VK_ERROR_INITIALIZATION_FAILED";
        case VK_ERROR_DEVICE_LOST:
            return "VK_ERROR_DEVICE_LOST";
        case VK_ERROR_MEMORY_MAP_FAILED:
            return "VK_ERROR_MEMORY_MAP_FAILED";
        case VK_ERROR_LAYER_NOT_PRESENT:
            return "VK_ERROR_LAYER_NOT_PRESENT";
        case VK_ERROR_EXTENSION_NOT_PRESENT:
            return "VK_ERROR_EXTENSION_NOT_PRESENT";
        case VK_ERROR_FEATURE_NOT_PRESENT:
            return "VK_ERROR_FEATURE_NOT_PRESENT";
        case VK_ERROR_INCOMPATIBLE_DRIVER:
            return "VK_ERROR_INCOMPATIBLE_DRIVER";
        case VK_ERROR_TOO_MANY_OBJECTS:
            return "VK_ERROR_TOO_MANY_OBJECTS";
        case VK_ERROR_FORMAT_NOT_SUPPORTED:
            return "VK_ERROR_FORMAT_NOT_SUPPORTED";
        case VK_ERROR_OUT_OF_POOL_MEMORY:
            return "VK_ERROR_OUT_OF_POOL_MEMORY";
        case VK_ERROR_FRAGMENTED_POOL:
            return "VK_ERROR_FRAGMENTED_POOL";
        case VK_ERROR_SURFACE_LOST_KHR:
            return "VK_ERROR_SURFACE_LOST_KHR";
        case VK_ERROR_NATIVE_WINDOW_IN_USE_KHR:
            return "VK_ERROR_NATIVE_WINDOW_IN_USE_KHR";
        case VK_ERROR_OUT_OF_DATE_KHR:
            return "VK_ERROR_OUT_OF_DATE_KHR";
        default:
            break;
    }
    // A code without a case keeps its number: -13 reads "VkResult -13".
    return fmt::format("VkResult {}", static_cast<int>(result));
}

}  // namespace ts::ui
