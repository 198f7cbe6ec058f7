/*
 * Lists the Vulkan functions in use once, by the handle needed to look them up, and builds both
 * the pointer members and the loading code from those lists. A name added to a list thereby
 * becomes a member of VulkanFunctions and is looked up by the matching load call. The members
 * start null and are filled by load_global(), load_instance() and load_device(), in that order.
 */
#pragma once
// The Vulkan entry points the GPU renderer calls, looked up at run time
// through the loader the window system found, so that the program starts
// (and falls back to OpenGL) on a system without a Vulkan loader.
#ifndef VK_NO_PROTOTYPES
#define VK_NO_PROTOTYPES
#endif
#include <vulkan/vulkan.h>

#include <string>

namespace ts::ui {

// The lists take a macro X and apply it to each name, so declaration and lookup cannot drift
// apart.
#define TS_VK_GLOBAL_FUNCTIONS(X) X(vkCreateInstance)

// Looked up with an instance. The surface functions are found only if their extensions were
// enabled on that instance. vkGetDeviceProcAddr has to stay in this list because load_device()
// calls through it.
#define TS_VK_INSTANCE_FUNCTIONS(X)              \
    X(vkDestroyInstance)                         \
    X(vkEnumeratePhysicalDevices)                \
    X(vkGetPhysicalDeviceProperties)             \
    X(vkGetPhysicalDeviceQueueFamilyProperties)  \
    X(vkGetPhysicalDeviceMemoryProperties)       \
    X(vkEnumerateDeviceExtensionProperties)      \
    X(vkGetPhysicalDeviceSurfaceSupportKHR)      \
    X(vkGetPhysicalDeviceSurfaceCapabilitiesKHR) \
    X(vkGetPhysicalDeviceSurfaceFormatsKHR)      \
    X(vkDestroySurfaceKHR)                       \
    X(vkCreateDevice)                            \
    X(vkGetDeviceProcAddr)

// Looked up with a device, which gives pointers straight into its driver. The swap chain functions
// are found only if VK_KHR_swapchain was enabled on the device. Since one missing name fails the
// whole load, add only functions that the renderer cannot do without.
#define TS_VK_DEVICE_FUNCTIONS(X)    \
    X(vkDestroyDevice)               \
    X(vkGetDeviceQueue)              \
    X(vkDeviceWaitIdle)              \
    X(vkCreateSwapchainKHR)          \
    X(vkDestroySwapchainKHR)         \
    X(vkGetSwapchainImagesKHR)       \
    X(vkAcquireNextImageKHR)         \
    X(vkQueuePresentKHR)             \
    X(vkQueueSubmit)                 \
    X(vkCreateImageView)             \
    X(vkDestroyImageView)            \
    X(vkCreateRenderPass)            \
    X(vkDestroyRenderPass)           \
    X(vkCreateFramebuffer)           \
    X(vkDestroyFramebuffer)          \
    X(vkCreateShaderModule)          \
    X(vkDestroyShaderModule)         \
    X(vkCreatePipelineLayout)        \
    X(vkDestroyPipelineLayout)       \
    X(vkCreateGraphicsPipelines)     \
    X(vkDestroyPipeline)             \
    X(vkCreateDescriptorSetLayout)   \
    X(vkDestroyDescriptorSetLayout)  \
    X(vkCreateDescriptorPool)        \
    X(vkDestroyDescriptorPool)       \
    X(vkAllocateDescriptorSets)      \
    X(vkFreeDescriptorSets)          \
    X(vkUpdateDescriptorSets)        \
    X(vkCreateSampler)               \
    X(vkDestroySampler)              \
    X(vkCreateCommandPool)           \
    X(vkDestroyCommandPool)          \
    X(vkAllocateCommandBuffers)      \
    X(vkBeginCommandBuffer)          \
    X(vkEndCommandBuffer)            \
    X(vkResetCommandBuffer)          \
    X(vkCmdBeginRenderPass)          \
    X(vkCmdEndRenderPass)            \
    X(vkCmdBindPipeline)             \
    X(vkCmdBindDescriptorSets)       \
    X(vkCmdBindVertexBuffers)        \
    X(vkCmdBindIndexBuffer)          \
    X(vkCmdSetViewport)              \
    X(vkCmdSetScissor)               \
    X(vkCmdPushConstants)            \
    X(vkCmdDrawIndexed)              \
    X(vkCmdPipelineBarrier)          \
    X(vkCmdCopyBufferToImage)        \
    X(vkCmdCopyImageToBuffer)        \
    X(vkCreateFence)                 \
    X(vkDestroyFence)                \
    X(vkWaitForFences)               \
    X(vkResetFences)                 \
    X(vkCreateSemaphore)             \
    X(vkDestroySemaphore)            \
    X(vkCreateBuffer)                \
    X(vkDestroyBuffer)               \
    X(vkGetBufferMemoryRequirements) \
    X(vkAllocateMemory)              \
    X(vkFreeMemory)                  \
    X(vkBindBufferMemory)            \
    X(vkMapMemory)                   \
    X(vkUnmapMemory)                 \
    X(vkCreateImage)                 \
    X(vkDestroyImage)                \
    X(vkGetImageMemoryRequirements)  \
    X(vkBindImageMemory)

struct VulkanFunctions {
// X(vkCreateFence) becomes "PFN_vkCreateFence vkCreateFence = nullptr;", so a call reads
// vk.vkCreateFence(...) like the plain Vulkan function.
#define TS_VK_MEMBER(name) PFN_##name name = nullptr;
    TS_VK_GLOBAL_FUNCTIONS(TS_VK_MEMBER)
    TS_VK_INSTANCE_FUNCTIONS(TS_VK_MEMBER)
    TS_VK_DEVICE_FUNCTIONS(TS_VK_MEMBER)
#undef TS_VK_MEMBER
    PFN_vkGetInstanceProcAddr get_instance_proc = nullptr;

    // Each answers the name of the first entry point it could not find, or
    // the empty text.
    std::string load_global(PFN_vkGetInstanceProcAddr loader);
    // The instance must have been created with the surface extensions enabled.
    std::string load_instance(VkInstance instance);
    // Names before a missing one are already set when this returns, and later ones keep their old
    // value.
    std::string load_device(VkDevice device);
};

// "VK_ERROR_DEVICE_LOST" and the like, for records.
std::string vk_result_name(VkResult result);

}  // namespace ts::ui
