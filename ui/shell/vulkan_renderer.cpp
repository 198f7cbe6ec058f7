/*
 * Draws Dear ImGui frames into a GLFW window through Vulkan. create() builds a State step by step,
 * each step using the handles of those before it, and the first failure ends the chain. From then
 * on render() waits for a frame slot, takes a swap chain image, copies the draw lists into mapped
 * buffers, submits one command buffer and presents. Textures live in a map under numeric ids, and
 * a released one waits in a queue until the frames that may sample it are done. A failed draw is
 * kept in State and ends rendering for good, while an outdated swap chain is just rebuilt by a
 * later draw.
 */
#include "ui/shell/vulkan_renderer.hpp"

#include "ui/shell/vulkan_functions.hpp"
// GLFW declares its Vulkan helpers once vulkan.h is included.
#include <GLFW/glfw3.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <unordered_map>
#include <vector>

#include "base/log.hpp"
#include "ui/shell/draw_plan.hpp"

namespace ts::ui {

namespace embedded {
extern const std::uint8_t imgui_vert_spv_data[];
// Counts bytes, not 32-bit words; spirv_words() does the division.
extern const std::size_t imgui_vert_spv_size;
extern const std::uint8_t imgui_frag_spv_data[];
extern const std::size_t imgui_frag_spv_size;
}  // namespace embedded

namespace {

constexpr std::string_view kVulkanTarget = "tessolan::shell";
// With two slots the CPU can build one frame while the GPU still draws the one before. Frame 5
// uses slot 5 % 2 = 1 and so first waits for frame 3.
constexpr std::size_t kFramesInFlight = 2;
// Bounds the device list. A longer one makes the second enumeration answer VK_INCOMPLETE, which
// choose_adapter() accepts.
constexpr std::uint32_t kMostAdapters = 256;
// Each texture takes one descriptor set, so texture 257 makes allocate_set() add a second pool if
// none was freed before.
constexpr std::uint32_t kSetsPerPool = 256;
// ns; a frame this late is taken for a lost device (a software device on a
// busy machine takes a fraction of a second).
constexpr std::uint64_t kFenceWait = 30'000'000'000;

// Tells what was being done and which code Vulkan gave. VK_SUCCESS here marks a failure found
// without a failing Vulkan call, such as a missing entry point, and text() then gives what alone.
// Otherwise {"creating fences", VK_ERROR_OUT_OF_HOST_MEMORY} reads "creating fences failed
// (VK_ERROR_OUT_OF_HOST_MEMORY)". A lost device has one fixed text, whichever step noticed it.
struct Failure {
    std::string what;
    VkResult result = VK_SUCCESS;
    std::string text() const {
        if (result == VK_ERROR_DEVICE_LOST) return "the graphics device was lost";
        if (result == VK_SUCCESS) return what;
        return fmt::format("{} failed ({})", what, vk_result_name(result));
    }
};

// Records the failing call and stops the step that made it.
#define TS_VK_TRY(call, what)                                             \
    do {                                                                  \
        if (const VkResult try_result = (call); try_result != VK_SUCCESS) \
            return std::unexpected(Failure{what, try_result});            \
    } while (false)

// A buffer with memory of its own that stays mapped until free_buffer(). make_buffer() sets size
// last, so a buffer whose making stopped half way still has size 0 and fails the next size check.
// Copies share the handles, and nothing is freed by going out of scope.
struct Buffer {
    VkBuffer buffer = VK_NULL_HANDLE;
    VkDeviceMemory memory = VK_NULL_HANDLE;
    VkDeviceSize size = 0;
    void* mapped = nullptr;
};

// The image, its memory, and the view and descriptor set through which the shader samples it. This
// is a plain bundle of handles: copying it copies no pixels, and destroy_texture() has to run once
// for each texture, not for each copy.
struct Texture {
    VkImage image = VK_NULL_HANDLE;
    VkDeviceMemory memory = VK_NULL_HANDLE;
    VkImageView view = VK_NULL_HANDLE;
    VkDescriptorSet set = VK_NULL_HANDLE;
    // Index into State::set_pools of the pool that set came from, since a set must be freed to its
    // own pool. Pools are only appended, so the index stays right for the texture's whole life.
    std::size_t pool = 0;
};

// A texture released while a frame that draws it may still run.
struct Retired {
    Texture texture;
    std::uint64_t frame = 0;  // the frame being built at release
};

// What one frame in flight has to itself. Until done is signalled the GPU may still read commands,
// vertices and indices, so draw() waits for the fence before it touches them. acquired is
// signalled once the swap chain image may be drawn to.
struct FrameSlot {
    VkCommandBuffer commands = VK_NULL_HANDLE;
    VkFence done = VK_NULL_HANDLE;
    VkSemaphore acquired = VK_NULL_HANDLE;
    Buffer vertices;
    Buffer indices;
    std::uint64_t frame = 0;  // the frame last submitted from this slot
};

struct SwapImage {
    // Owned by the swap chain and gone with it, so destroy_swapchain_images() does not destroy it.
    VkImage image = VK_NULL_HANDLE;
    VkImageView view = VK_NULL_HANDLE;
    VkFramebuffer framebuffer = VK_NULL_HANDLE;
    // Kept per image, not per slot: presentation waits on it, and the slot's fence does not tell
    // when presentation has finished with it. Getting the same image from the swap chain again
    // does tell.
    VkSemaphore rendered = VK_NULL_HANDLE;
};

// A Vulkan description with its type set and every other member zero.
template <typename Info>
Info vk_struct(VkStructureType type) {
    Info info{};
    info.sType = type;
    return info;
}

// Copies the code into 32-bit words because Vulkan wants it aligned as such, which a byte array
// does not promise. The division rounds down: 1030 bytes would give 257 words and drop the last 2
// bytes.
std::vector<std::uint32_t> spirv_words(const std::uint8_t* bytes, std::size_t size) {
    std::vector<std::uint32_t> words(size / 4);
    std::memcpy(words.data(), bytes, words.size() * 4);
    return words;
}

AdapterType adapter_type(VkPhysicalDeviceType type) {
    switch (type) {
        case VK_PHYSICAL_DEVICE_TYPE_DISCRETE_GPU:
            return AdapterType::DiscreteGpu;
        case VK_PHYSICAL_DEVICE_TYPE_INTEGRATED_GPU:
            return AdapterType::IntegratedGpu;
        case VK_PHYSICAL_DEVICE_TYPE_VIRTUAL_GPU:
            return AdapterType::VirtualGpu;
        case VK_PHYSICAL_DEVICE_TYPE_CPU:
            return AdapterType::Cpu;
        default:
            break;
    }
    return AdapterType::Other;
}

// Moves a whole colour image from one layout to another between two stages.
void change_layout(const VulkanFunctions& vk, VkCommandBuffer commands, VkImage image,
                   VkImageLayout from, VkImageLayout to, VkAccessFlags src_access,
                   VkAccessFlags dst_access, VkPipelineStageFlags src_stage,
                   VkPipelineStageFlags dst_stage) {
    auto barrier = vk_struct<VkImageMemoryBarrier>(VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER);
    // Ownership stays with the one queue family in use. A zero left by vk_struct would name family
    // 0 instead of meaning no transfer.
    barrier.srcQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
    barrier.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
    barrier.image = image;
    // Colour, from mip level 0 one level, from layer 0 one layer: that is the whole image for the
    // textures and swap chain images made here.
    barrier.subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
    barrier.oldLayout = from;
    barrier.newLayout = to;
    barrier.srcAccessMask = src_access;
    barrier.dstAccessMask = dst_access;
    vk.vkCmdPipelineBarrier(commands, src_stage, dst_stage, 0, 0, nullptr, 0, nullptr, 1, &barrier);
}

}  // namespace

// Owns the Vulkan objects behind the renderer. Handles start null, so the destructor can tell
// which ones were made when create() stops early. The create_ functions run in the order of their
// declaration; create_swapchain() alone runs again later, from draw().
struct VulkanRenderer::State {
    GLFWwindow* window = nullptr;
    VulkanFunctions vk;
    VkInstance instance = VK_NULL_HANDLE;
    VkSurfaceKHR surface = VK_NULL_HANDLE;
    VkPhysicalDevice physical = VK_NULL_HANDLE;
    GpuAdapter adapter;
    DeviceLimits limits;
    // Read once for the chosen GPU and searched by memory_type() at each allocation.
    VkPhysicalDeviceMemoryProperties memory_types{};
    std::uint32_t queue_family = 0;
    VkDevice device = VK_NULL_HANDLE;
    VkQueue queue = VK_NULL_HANDLE;
    // Picked once in create_device(). The render pass, the swap chain images and their views must
    // agree on it, and as it stays fixed the pipeline survives every new swap chain.
    VkSurfaceFormatKHR format{};
    VkRenderPass render_pass = VK_NULL_HANDLE;
    VkDescriptorSetLayout set_layout = VK_NULL_HANDLE;
    VkPipelineLayout pipeline_layout = VK_NULL_HANDLE;
    VkPipeline pipeline = VK_NULL_HANDLE;
    VkSampler sampler = VK_NULL_HANDLE;
    VkCommandPool command_pool = VK_NULL_HANDLE;
    std::vector<VkDescriptorPool> set_pools;

    VkSwapchainKHR swapchain = VK_NULL_HANDLE;
    VkExtent2D extent{0, 0};
    // The framebuffer size the swap chain was made for: a change means a
    // new one (the surface may report its extent a little apart from it).
    int made_for_width = 0, made_for_height = 0;
    // Whether the surface lets its images be copied from. Without that, draw() leaves a screenshot
    // request unanswered but still draws the frame.
    bool can_read_back = false;
    // Set when Vulkan reports that the swap chain no longer fits the surface; the next draw with
    // area then rebuilds it.
    bool swapchain_stale = false;
    std::vector<SwapImage> images;

    std::array<FrameSlot, kFramesInFlight> slots;
    // Moves on only after a successful submit, so a frame given up earlier is tried again under
    // the same number and in the same slot.
    std::uint64_t frame = 1;  // the frame being built; slot frame % kFramesInFlight

    VkCommandBuffer upload_commands = VK_NULL_HANDLE;
    VkFence upload_done = VK_NULL_HANDLE;
    // Shared by all uploads and grown to the largest so far. Reuse works because make_texture()
    // waits for its copy to finish before it returns.
    Buffer staging;

    std::unordered_map<TextureId, Texture> textures;
    std::deque<Retired> retired;
    // Ids count up from 1 and are not used twice; 0 stays free to mean "no font texture yet".
    TextureId next_texture = 1;
    TextureId font_texture = 0;
    // Set by a failed draw, or by an upload that found the device lost. Nothing clears it, and
    // render() and upload() do no more GPU work once it is set.
    std::optional<Failure> lost;

    ~State();

    std::expected<void, Failure> create_instance();
    std::expected<void, Failure> choose_adapter(const std::optional<std::string>& preference);
    std::expected<void, Failure> create_device();
    std::expected<void, Failure> create_pipeline();
    std::expected<void, Failure> create_frames();
    std::expected<void, Failure> create_swapchain();
    void destroy_swapchain_images();

    std::expected<std::uint32_t, Failure> memory_type(std::uint32_t allowed,
                                                      VkMemoryPropertyFlags flags) const;
    std::expected<void, Failure> make_buffer(Buffer& buffer, VkDeviceSize size,
                                             VkBufferUsageFlags usage);
    void free_buffer(Buffer& buffer);
    std::expected<VkDescriptorSet, Failure> allocate_set(std::size_t& pool);
    std::expected<Texture, Failure> make_texture(const std::uint8_t* rgba, std::uint32_t width,
                                                 std::uint32_t height);
    void destroy_texture(const Texture& texture);
    void destroy_retired(std::uint64_t completed_through);
    std::expected<void, Failure> draw(const ImDrawData& data, ImVec4 clear,
                                      std::optional<Screenshot>* screenshot);
    void record_draws(VkCommandBuffer commands, const DrawPlan& plan, const FrameSlot& slot);
};

// The order is forced: instance functions can be looked up only with an instance, and the surface
// must exist before choose_adapter() can ask which queue families present to it.
std::expected<void, Failure> VulkanRenderer::State::create_instance() {
    if (glfwVulkanSupported() != GLFW_TRUE) return std::unexpected(Failure{"no Vulkan loader"});
    const auto loader = reinterpret_cast<PFN_vkGetInstanceProcAddr>(
        glfwGetInstanceProcAddress(nullptr, "vkGetInstanceProcAddr"));
    if (const std::string missing = vk.load_global(loader); !missing.empty())
        return std::unexpected(Failure{fmt::format("the Vulkan loader lacks {}", missing)});
    std::uint32_t extension_count = 0;
    // The extensions a window surface needs on this platform. GLFW owns the array, so it is not
    // freed here.
    const char** extensions = glfwGetRequiredInstanceExtensions(&extension_count);
    if (!extensions) return std::unexpected(Failure{"no Vulkan driver can draw to a window"});

    auto app = vk_struct<VkApplicationInfo>(VK_STRUCTURE_TYPE_APPLICATION_INFO);
    app.pApplicationName = "Tessolan";
    app.pEngineName = "Tessolan";
    // 1.0 is enough, as the functions in the lists are core 1.0 ones and those of the surface and
    // swap chain extensions.
    app.apiVersion = VK_API_VERSION_1_0;
    auto info = vk_struct<VkInstanceCreateInfo>(VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO);
    info.pApplicationInfo = &app;
    info.enabledExtensionCount = extension_count;
    info.ppEnabledExtensionNames = extensions;
    TS_VK_TRY(vk.vkCreateInstance(&info, nullptr, &instance), "creating the Vulkan instance");
    if (const std::string missing = vk.load_instance(instance); !missing.empty())
        return std::unexpected(Failure{fmt::format("the Vulkan instance lacks {}", missing)});
    TS_VK_TRY(glfwCreateWindowSurface(instance, window, nullptr, &surface),
              "creating the window's Vulkan surface");
    return {};
}

// Describes each GPU as a GpuAdapter and leaves the choice to select_adapter_by_power() when there
// is a preference, otherwise to select_adapter(). devices, adapters and families run in parallel,
// one entry per GPU, so the chosen index fetches handle, description and queue family together.
// Skipping a GPU in the loop would break that.
std::expected<void, Failure> VulkanRenderer::State::choose_adapter(
    const std::optional<std::string>& preference) {
    std::uint32_t count = 0;
    TS_VK_TRY(vk.vkEnumeratePhysicalDevices(instance, &count, nullptr), "listing the GPUs");
    count = std::min(count, kMostAdapters);
    std::vector<VkPhysicalDevice> devices(count);
    if (count > 0) {
        const VkResult listed = vk.vkEnumeratePhysicalDevices(instance, &count, devices.data());
        // VK_INCOMPLETE says only that more GPUs exist than the capped count; the handles received
        // are good.
        if (listed != VK_SUCCESS && listed != VK_INCOMPLETE)
            return std::unexpected(Failure{"listing the GPUs", listed});
        // The call writes back how many handles it filled in, which may be fewer than were first
        // counted.
        devices.resize(count);
    }
    std::vector<GpuAdapter> adapters;
    std::vector<std::uint32_t> families;
    for (VkPhysicalDevice device : devices) {
        VkPhysicalDeviceProperties properties{};
        vk.vkGetPhysicalDeviceProperties(device, &properties);
        GpuAdapter adapter;
        // Reads no further than the fixed array, even if no terminator were in it.
        adapter.name = std::string(properties.deviceName,
                                   strnlen(properties.deviceName, sizeof properties.deviceName));
        adapter.vendor_id = properties.vendorID;
        adapter.device_id = properties.deviceID;
        adapter.type = adapter_type(properties.deviceType);
        adapter.back_end = fmt::format("Vulkan {}.{}.{}", VK_VERSION_MAJOR(properties.apiVersion),
                                       VK_VERSION_MINOR(properties.apiVersion),
                                       VK_VERSION_PATCH(properties.apiVersion));
        adapter.limits.max_texture_side = properties.limits.maxImageDimension2D;

        std::uint32_t extension_count = 0;
        vk.vkEnumerateDeviceExtensionProperties(device, nullptr, &extension_count, nullptr);
        std::vector<VkExtensionProperties> extensions(extension_count);
        vk.vkEnumerateDeviceExtensionProperties(device, nullptr, &extension_count,
                                                extensions.data());
        // Without this extension the GPU cannot show anything in a window, and the family search
        // below is skipped.
        const bool swapchain = std::ranges::any_of(extensions, [](const auto& e) {
            return std::strcmp(e.extensionName, VK_KHR_SWAPCHAIN_EXTENSION_NAME) == 0;
        });
        std::uint32_t family_count = 0;
        vk.vkGetPhysicalDeviceQueueFamilyProperties(device, &family_count, nullptr);
        std::vector<VkQueueFamilyProperties> family_properties(family_count);
        vk.vkGetPhysicalDeviceQueueFamilyProperties(device, &family_count,
                                                    family_properties.data());
        std::uint32_t family = 0;
        // Looks for the first family that can both draw and present, so that one queue does
        // everything. If family 0 only copies and family 1 draws and presents, the loop stops at
        // 1. If none fits, can_present is not set here and the family number kept is not a usable
        // choice.
        for (; swapchain && family < family_count; ++family) {
            VkBool32 presents = VK_FALSE;
            vk.vkGetPhysicalDeviceSurfaceSupportKHR(device, family, surface, &presents);
            if ((family_properties[family].queueFlags & VK_QUEUE_GRAPHICS_BIT) && presents) {
                adapter.can_present = true;
                break;
            }
        }
        adapters.push_back(std::move(adapter));
        families.push_back(family);
    }
    const auto index = preference ? select_adapter_by_power(adapters, *preference)
                                  : select_adapter(adapters, display_adapters_of(adapters));
    if (!index) return std::unexpected(Failure{index.error()});
    physical = devices[*index];
    adapter = adapters[*index];
    queue_family = families[*index];
    // upload() holds the sides of new textures against these limits.
    limits = limit_device_to_adapter(adapter);
    vk.vkGetPhysicalDeviceMemoryProperties(physical, &memory_types);
    return {};
}

// Creates the device with one queue, loads its functions and then settles the pixel format, which
// create_pipeline() and create_swapchain() both need.
std::expected<void, Failure> VulkanRenderer::State::create_device() {
    const float priority = 1.0f;
    auto queue_info =
        vk_struct<VkDeviceQueueCreateInfo>(VK_STRUCTURE_TYPE_DEVICE_QUEUE_CREATE_INFO);
    queue_info.queueFamilyIndex = queue_family;
    queue_info.queueCount = 1;
    queue_info.pQueuePriorities = &priority;
    // load_device() also asks for the swap chain functions, and a device answers null for those of
    // an extension that was not enabled.
    const char* extensions[] = {VK_KHR_SWAPCHAIN_EXTENSION_NAME};
    auto info = vk_struct<VkDeviceCreateInfo>(VK_STRUCTURE_TYPE_DEVICE_CREATE_INFO);
    info.queueCreateInfoCount = 1;
    info.pQueueCreateInfos = &queue_info;
    info.enabledExtensionCount = 1;
    info.ppEnabledExtensionNames = extensions;
    TS_VK_TRY(vk.vkCreateDevice(physical, &info, nullptr, &device), "creating the Vulkan device");
    if (const std::string missing = vk.load_device(device); !missing.empty())
        return std::unexpected(Failure{fmt::format("the Vulkan device lacks {}", missing)});
    vk.vkGetDeviceQueue(device, queue_family, 0, &queue);

    std::uint32_t format_count = 0;
    TS_VK_TRY(vk.vkGetPhysicalDeviceSurfaceFormatsKHR(physical, surface, &format_count, nullptr),
              "reading the surface's formats");
    std::vector<VkSurfaceFormatKHR> formats(format_count);
    TS_VK_TRY(
        vk.vkGetPhysicalDeviceSurfaceFormatsKHR(physical, surface, &format_count, formats.data()),
        "reading the surface's formats");
    if (formats.empty()) return std::unexpected(Failure{"the surface offers no pixel format"});
    // Eight bits per channel without sRGB conversion, as the OpenGL renderer
    // blends.
    format = formats.front();
    // VK_FORMAT_UNDEFINED in the list means that the surface takes any format, but an image needs
    // a real one.
    if (format.format == VK_FORMAT_UNDEFINED) format.format = VK_FORMAT_B8G8R8A8_UNORM;
    // The first 8-bit UNORM format in the sRGB colour space wins, in the surface's order; without
    // one the first entry stays. From B8G8R8A8_SRGB followed by R8G8B8A8_UNORM the second is
    // taken. An _SRGB format would convert on write and make blended edges look different.
    for (const VkSurfaceFormatKHR& candidate : formats) {
        if ((candidate.format == VK_FORMAT_B8G8R8A8_UNORM ||
             candidate.format == VK_FORMAT_R8G8B8A8_UNORM) &&
            candidate.colorSpace == VK_COLOR_SPACE_SRGB_NONLINEAR_KHR) {
            format = candidate;
            break;
        }
    }
    return {};
}

// Builds what does not depend on the window's size: render pass, sampler, layouts and pipeline.
// Viewport and scissor are set while recording, so none of this is remade when the window is
// resized.
std::expected<void, Failure> VulkanRenderer::State::create_pipeline() {
    VkAttachmentDescription attachment{};
    attachment.format = format.format;
    attachment.samples = VK_SAMPLE_COUNT_1_BIT;
    attachment.loadOp = VK_ATTACHMENT_LOAD_OP_CLEAR;
    attachment.storeOp = VK_ATTACHMENT_STORE_OP_STORE;
    attachment.stencilLoadOp = VK_ATTACHMENT_LOAD_OP_DONT_CARE;
    attachment.stencilStoreOp = VK_ATTACHMENT_STORE_OP_DONT_CARE;
    // Each frame starts with a clear, so the old pixels may be thrown away. UNDEFINED permits that
    // whatever layout the image was in, including a fresh image that has none yet.
    attachment.initialLayout = VK_IMAGE_LAYOUT_UNDEFINED;
    // The end of the pass brings the image into the layout for presenting. The copy for a
    // screenshot in draw() therefore starts from this layout and has to return to it.
    attachment.finalLayout = VK_IMAGE_LAYOUT_PRESENT_SRC_KHR;
    VkAttachmentReference colour{0, VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL};
    VkSubpassDescription subpass{};
    subpass.pipelineBindPoint = VK_PIPELINE_BIND_POINT_GRAPHICS;
    subpass.colorAttachmentCount = 1;
    subpass.pColorAttachments = &colour;
    VkSubpassDependency dependency{};
    // The submit in draw() waits for the acquired image at the colour output stage. This
    // dependency holds the pass's first layout change back to that same stage; without it the
    // change could run while the image is not yet ours.
    dependency.srcSubpass = VK_SUBPASS_EXTERNAL;
    dependency.dstSubpass = 0;
    dependency.srcStageMask = VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT;
    dependency.dstStageMask = VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT;
    dependency.dstAccessMask = VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT;
    auto pass = vk_struct<VkRenderPassCreateInfo>(VK_STRUCTURE_TYPE_RENDER_PASS_CREATE_INFO);
    pass.attachmentCount = 1;
    pass.pAttachments = &attachment;
    pass.subpassCount = 1;
    pass.pSubpasses = &subpass;
    pass.dependencyCount = 1;
    pass.pDependencies = &dependency;
    TS_VK_TRY(vk.vkCreateRenderPass(device, &pass, nullptr, &render_pass),
              "creating the render pass");

    // OpenGL's defaults, which the OpenGL renderer keeps: linear filtering,
    // repeating edges, no mipmaps.
    auto sampler_info = vk_struct<VkSamplerCreateInfo>(VK_STRUCTURE_TYPE_SAMPLER_CREATE_INFO);
    sampler_info.magFilter = VK_FILTER_LINEAR;
    sampler_info.minFilter = VK_FILTER_LINEAR;
    sampler_info.mipmapMode = VK_SAMPLER_MIPMAP_MODE_NEAREST;
    sampler_info.addressModeU = VK_SAMPLER_ADDRESS_MODE_REPEAT;
    sampler_info.addressModeV = VK_SAMPLER_ADDRESS_MODE_REPEAT;
    sampler_info.addressModeW = VK_SAMPLER_ADDRESS_MODE_REPEAT;
    // Textures here have a single mip level, so sampling stays on level 0.
    sampler_info.maxLod = 0.0f;
    TS_VK_TRY(vk.vkCreateSampler(device, &sampler_info, nullptr, &sampler), "creating the sampler");

    VkDescriptorSetLayoutBinding binding{};
    binding.binding = 0;
    binding.descriptorType = VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER;
    binding.descriptorCount = 1;
    binding.stageFlags = VK_SHADER_STAGE_FRAGMENT_BIT;
    // Builds the sampler into the set layout. It must therefore exist before the layout and
    // outlive it, which the order in ~State() respects.
    binding.pImmutableSamplers = &sampler;
    auto set_info = vk_struct<VkDescriptorSetLayoutCreateInfo>(
        VK_STRUCTURE_TYPE_DESCRIPTOR_SET_LAYOUT_CREATE_INFO);
    set_info.bindingCount = 1;
    set_info.pBindings = &binding;
    TS_VK_TRY(vk.vkCreateDescriptorSetLayout(device, &set_info, nullptr, &set_layout),
              "creating the descriptor set layout");
    // Sixteen bytes for the vertex shader: scale x and y, then translation x and y. record_draws()
    // pushes them in that order, and the shader's block has to match.
    VkPushConstantRange push{VK_SHADER_STAGE_VERTEX_BIT, 0, sizeof(float) * 4};
    auto layout_info =
        vk_struct<VkPipelineLayoutCreateInfo>(VK_STRUCTURE_TYPE_PIPELINE_LAYOUT_CREATE_INFO);
    layout_info.setLayoutCount = 1;
    layout_info.pSetLayouts = &set_layout;
    layout_info.pushConstantRangeCount = 1;
    layout_info.pPushConstantRanges = &push;
    TS_VK_TRY(vk.vkCreatePipelineLayout(device, &layout_info, nullptr, &pipeline_layout),
              "creating the pipeline layout");

    const std::vector<std::uint32_t> vertex_code =
        spirv_words(embedded::imgui_vert_spv_data, embedded::imgui_vert_spv_size);
    const std::vector<std::uint32_t> fragment_code =
        spirv_words(embedded::imgui_frag_spv_data, embedded::imgui_frag_spv_size);
    VkShaderModule modules[2] = {VK_NULL_HANDLE, VK_NULL_HANDLE};
    const std::vector<std::uint32_t>* codes[2] = {&vertex_code, &fragment_code};
    for (int i = 0; i < 2; ++i) {
        auto module_info =
            vk_struct<VkShaderModuleCreateInfo>(VK_STRUCTURE_TYPE_SHADER_MODULE_CREATE_INFO);
        // In bytes, although pCode points to words.
        module_info.codeSize = codes[i]->size() * 4;
        module_info.pCode = codes[i]->data();
        const VkResult made = vk.vkCreateShaderModule(device, &module_info, nullptr, &modules[i]);
        if (made != VK_SUCCESS) {
            // The modules are locals that ~State() does not know, so the first must go here when
            // the second fails.
            if (i == 1) vk.vkDestroyShaderModule(device, modules[0], nullptr);
            return std::unexpected(Failure{"loading the shaders", made});
        }
    }
    VkPipelineShaderStageCreateInfo stages[2] = {
        vk_struct<VkPipelineShaderStageCreateInfo>(
            VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO),
        vk_struct<VkPipelineShaderStageCreateInfo>(
            VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO)};
    stages[0].stage = VK_SHADER_STAGE_VERTEX_BIT;
    stages[0].module = modules[0];
    stages[0].pName = "main";
    stages[1].stage = VK_SHADER_STAGE_FRAGMENT_BIT;
    stages[1].module = modules[1];
    stages[1].pName = "main";

    VkVertexInputBindingDescription vertex_binding{0, sizeof(ImDrawVert),
                                                   VK_VERTEX_INPUT_RATE_VERTEX};
    // Locations 0, 1 and 2 are position, texture coordinates and colour, and must match the vertex
    // shader's inputs. UNORM hands the four colour bytes over as numbers from 0 to 1, so 255
    // arrives as 1.0 and 128 as about 0.502.
    VkVertexInputAttributeDescription attributes[3] = {
        {0, 0, VK_FORMAT_R32G32_SFLOAT, offsetof(ImDrawVert, pos)},
        {1, 0, VK_FORMAT_R32G32_SFLOAT, offsetof(ImDrawVert, uv)},
        {2, 0, VK_FORMAT_R8G8B8A8_UNORM, offsetof(ImDrawVert, col)}};
    auto vertex_input = vk_struct<VkPipelineVertexInputStateCreateInfo>(
        VK_STRUCTURE_TYPE_PIPELINE_VERTEX_INPUT_STATE_CREATE_INFO);
    vertex_input.vertexBindingDescriptionCount = 1;
    vertex_input.pVertexBindingDescriptions = &vertex_binding;
    vertex_input.vertexAttributeDescriptionCount = 3;
    vertex_input.pVertexAttributeDescriptions = attributes;
    auto assembly = vk_struct<VkPipelineInputAssemblyStateCreateInfo>(
        VK_STRUCTURE_TYPE_PIPELINE_INPUT_ASSEMBLY_STATE_CREATE_INFO);
    assembly.topology = VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST;
    auto viewport = vk_struct<VkPipelineViewportStateCreateInfo>(
        VK_STRUCTURE_TYPE_PIPELINE_VIEWPORT_STATE_CREATE_INFO);
    // Only the counts are fixed here; the rectangles are dynamic state and come from
    // record_draws(). Drawing without setting them first would be invalid.
    viewport.viewportCount = 1;
    viewport.scissorCount = 1;
    auto raster = vk_struct<VkPipelineRasterizationStateCreateInfo>(
        VK_STRUCTURE_TYPE_PIPELINE_RASTERIZATION_STATE_CREATE_INFO);
    raster.polygonMode = VK_POLYGON_MODE_FILL;
    // Triangles are drawn whichever way they wind, so frontFace has no effect on what is seen.
    raster.cullMode = VK_CULL_MODE_NONE;
    raster.frontFace = VK_FRONT_FACE_COUNTER_CLOCKWISE;
    raster.lineWidth = 1.0f;
    auto multisample = vk_struct<VkPipelineMultisampleStateCreateInfo>(
        VK_STRUCTURE_TYPE_PIPELINE_MULTISAMPLE_STATE_CREATE_INFO);
    multisample.rasterizationSamples = VK_SAMPLE_COUNT_1_BIT;
    // The OpenGL renderer's blending: colour over, alpha accumulated.
    VkPipelineColorBlendAttachmentState blend{};
    // White at alpha 0.25 over black gives 1 x 0.25 + 0 x 0.75 = 0.25 in each colour. Over a
    // stored alpha of 0.5 the alpha becomes 0.25 + 0.5 x 0.75 = 0.625. Colours must come with
    // straight alpha, not already multiplied by it.
    blend.blendEnable = VK_TRUE;
    blend.srcColorBlendFactor = VK_BLEND_FACTOR_SRC_ALPHA;
    blend.dstColorBlendFactor = VK_BLEND_FACTOR_ONE_MINUS_SRC_ALPHA;
    blend.colorBlendOp = VK_BLEND_OP_ADD;
    blend.srcAlphaBlendFactor = VK_BLEND_FACTOR_ONE;
    blend.dstAlphaBlendFactor = VK_BLEND_FACTOR_ONE_MINUS_SRC_ALPHA;
    blend.alphaBlendOp = VK_BLEND_OP_ADD;
    blend.colorWriteMask = VK_COLOR_COMPONENT_R_BIT | VK_COLOR_COMPONENT_G_BIT |
                           VK_COLOR_COMPONENT_B_BIT | VK_COLOR_COMPONENT_A_BIT;
    auto blending = vk_struct<VkPipelineColorBlendStateCreateInfo>(
        VK_STRUCTURE_TYPE_PIPELINE_COLOR_BLEND_STATE_CREATE_INFO);
    blending.attachmentCount = 1;
    blending.pAttachments = &blend;
    // Left at zero, which turns depth and stencil tests off: what is drawn later covers what was
    // drawn earlier.
    auto depth = vk_struct<VkPipelineDepthStencilStateCreateInfo>(
        VK_STRUCTURE_TYPE_PIPELINE_DEPTH_STENCIL_STATE_CREATE_INFO);
    VkDynamicState dynamic_states[] = {VK_DYNAMIC_STATE_VIEWPORT, VK_DYNAMIC_STATE_SCISSOR};
    auto dynamic = vk_struct<VkPipelineDynamicStateCreateInfo>(
        VK_STRUCTURE_TYPE_PIPELINE_DYNAMIC_STATE_CREATE_INFO);
    dynamic.dynamicStateCount = 2;
    dynamic.pDynamicStates = dynamic_states;

    auto info =
        vk_struct<VkGraphicsPipelineCreateInfo>(VK_STRUCTURE_TYPE_GRAPHICS_PIPELINE_CREATE_INFO);
    info.stageCount = 2;
    info.pStages = stages;
    info.pVertexInputState = &vertex_input;
    info.pInputAssemblyState = &assembly;
    info.pViewportState = &viewport;
    info.pRasterizationState = &raster;
    info.pMultisampleState = &multisample;
    info.pDepthStencilState = &depth;
    info.pColorBlendState = &blending;
    info.pDynamicState = &dynamic;
    info.layout = pipeline_layout;
    info.renderPass = render_pass;
    const VkResult made =
        vk.vkCreateGraphicsPipelines(device, VK_NULL_HANDLE, 1, &info, nullptr, &pipeline);
    // A finished pipeline no longer needs its modules. They are destroyed before the result is
    // checked, so that a failure does not leave them behind.
    vk.vkDestroyShaderModule(device, modules[0], nullptr);
    vk.vkDestroyShaderModule(device, modules[1], nullptr);
    TS_VK_TRY(made, "creating the pipeline");
    return {};
}

// Makes the command buffers, fences and semaphores of the slots and of the uploads. The slots'
// vertex and index buffers are not made here but by draw(), once their sizes are known.
std::expected<void, Failure> VulkanRenderer::State::create_frames() {
    auto pool_info = vk_struct<VkCommandPoolCreateInfo>(VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO);
    // Beginning a command buffer that was used before resets it, which is allowed only with this
    // flag. Both the slots and the uploads rely on it.
    pool_info.flags = VK_COMMAND_POOL_CREATE_RESET_COMMAND_BUFFER_BIT;
    pool_info.queueFamilyIndex = queue_family;
    TS_VK_TRY(vk.vkCreateCommandPool(device, &pool_info, nullptr, &command_pool),
              "creating the command pool");
    auto allocate =
        vk_struct<VkCommandBufferAllocateInfo>(VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO);
    allocate.commandPool = command_pool;
    allocate.level = VK_COMMAND_BUFFER_LEVEL_PRIMARY;
    allocate.commandBufferCount = 1;
    auto signalled = vk_struct<VkFenceCreateInfo>(VK_STRUCTURE_TYPE_FENCE_CREATE_INFO);
    // Signalled as though a frame had just ended. Otherwise the first draw from each slot would
    // wait for a submission that was never made, time out and be taken for a lost device.
    signalled.flags = VK_FENCE_CREATE_SIGNALED_BIT;
    auto semaphore = vk_struct<VkSemaphoreCreateInfo>(VK_STRUCTURE_TYPE_SEMAPHORE_CREATE_INFO);
    for (FrameSlot& slot : slots) {
        TS_VK_TRY(vk.vkAllocateCommandBuffers(device, &allocate, &slot.commands),
                  "allocating command buffers");
        TS_VK_TRY(vk.vkCreateFence(device, &signalled, nullptr, &slot.done), "creating fences");
        TS_VK_TRY(vk.vkCreateSemaphore(device, &semaphore, nullptr, &slot.acquired),
                  "creating semaphores");
    }
    TS_VK_TRY(vk.vkAllocateCommandBuffers(device, &allocate, &upload_commands),
              "allocating command buffers");
    // Unlike the slots' fences this one is submitted before it is first waited for, so it has to
    // start unsignalled.
    auto unsignalled = vk_struct<VkFenceCreateInfo>(VK_STRUCTURE_TYPE_FENCE_CREATE_INFO);
    TS_VK_TRY(vk.vkCreateFence(device, &unsignalled, nullptr, &upload_done), "creating fences");
    return {};
}

// The GPU must no longer use the images. An entry may be incomplete if create_swapchain() failed
// half way, hence the tests. The swap chain itself stays, as its successor is made from it.
void VulkanRenderer::State::destroy_swapchain_images() {
    for (SwapImage& image : images) {
        if (image.framebuffer) vk.vkDestroyFramebuffer(device, image.framebuffer, nullptr);
        if (image.view) vk.vkDestroyImageView(device, image.view, nullptr);
        if (image.rendered) vk.vkDestroySemaphore(device, image.rendered, nullptr);
    }
    images.clear();
}

// Called with the device idle. A window without area (minimised) keeps no
// swap chain; the next frame with area makes one.
std::expected<void, Failure> VulkanRenderer::State::create_swapchain() {
    destroy_swapchain_images();
    VkSurfaceCapabilitiesKHR caps{};
    TS_VK_TRY(vk.vkGetPhysicalDeviceSurfaceCapabilitiesKHR(physical, surface, &caps),
              "reading the surface");
    int fb_width = 0, fb_height = 0;
    glfwGetFramebufferSize(window, &fb_width, &fb_height);
    // Noted before the early return below too. draw() compares these with the current framebuffer
    // size to decide whether to come here again.
    made_for_width = fb_width;
    made_for_height = fb_height;
    extent = caps.currentExtent;
    // This value means that the surface takes its size from the swap chain. The framebuffer size
    // is then used within the allowed range: with a maximum of 4096, a width of 1280 stays and
    // 5000 becomes 4096.
    if (extent.width == 0xFFFFFFFFu) {
        extent.width = std::clamp(static_cast<std::uint32_t>(std::max(fb_width, 0)),
                                  caps.minImageExtent.width, caps.maxImageExtent.width);
        extent.height = std::clamp(static_cast<std::uint32_t>(std::max(fb_height, 0)),
                                   caps.minImageExtent.height, caps.maxImageExtent.height);
    }
    swapchain_stale = false;
    // Vulkan allows no swap chain without area. Returning success with a null swapchain tells
    // draw() to skip the frame, not to give up.
    if (extent.width == 0 || extent.height == 0 || fb_width <= 0 || fb_height <= 0) {
        if (swapchain) vk.vkDestroySwapchainKHR(device, swapchain, nullptr);
        swapchain = VK_NULL_HANDLE;
        extent = {0, 0};
        return {};
    }
    // One image more than the least, so that taking one seldom waits for the driver. A
    // maxImageCount of 0 means no limit: a minimum of 2 gives 3 images, but with a maximum of 2 it
    // gives 2.
    std::uint32_t image_count = std::max(caps.minImageCount + 1, 2u);
    if (caps.maxImageCount > 0) image_count = std::min(image_count, caps.maxImageCount);
    can_read_back = (caps.supportedUsageFlags & VK_IMAGE_USAGE_TRANSFER_SRC_BIT) != 0;
    VkCompositeAlphaFlagBitsKHR alpha = VK_COMPOSITE_ALPHA_OPAQUE_BIT_KHR;
    // Takes the first mode offered, opaque before the rest, so that the desktop does not shine
    // through where the drawn alpha is below 1.
    for (VkCompositeAlphaFlagBitsKHR bit :
         {VK_COMPOSITE_ALPHA_OPAQUE_BIT_KHR, VK_COMPOSITE_ALPHA_INHERIT_BIT_KHR,
          VK_COMPOSITE_ALPHA_PRE_MULTIPLIED_BIT_KHR, VK_COMPOSITE_ALPHA_POST_MULTIPLIED_BIT_KHR}) {
        if (caps.supportedCompositeAlpha & bit) {
            alpha = bit;
            break;
        }
    }
    auto info = vk_struct<VkSwapchainCreateInfoKHR>(VK_STRUCTURE_TYPE_SWAPCHAIN_CREATE_INFO_KHR);
    info.surface = surface;
    info.minImageCount = image_count;
    info.imageFormat = format.format;
    info.imageColorSpace = format.colorSpace;
    info.imageExtent = extent;
    info.imageArrayLayers = 1;
    info.imageUsage =
        VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT | (can_read_back ? VK_IMAGE_USAGE_TRANSFER_SRC_BIT : 0);
    info.imageSharingMode = VK_SHARING_MODE_EXCLUSIVE;
    // Unrotated if the surface can do it, else the transform it has now, which it is sure to
    // accept.
    info.preTransform = (caps.supportedTransforms & VK_SURFACE_TRANSFORM_IDENTITY_BIT_KHR)
                            ? VK_SURFACE_TRANSFORM_IDENTITY_BIT_KHR
                            : caps.currentTransform;
    info.compositeAlpha = alpha;
    info.presentMode = VK_PRESENT_MODE_FIFO_KHR;  // always offered; waits for the display
    info.clipped = VK_TRUE;
    // Lets the driver take over resources of the old swap chain.
    info.oldSwapchain = swapchain;
    VkSwapchainKHR made = VK_NULL_HANDLE;
    const VkResult result = vk.vkCreateSwapchainKHR(device, &info, nullptr, &made);
    // The old swap chain is retired by the call above even if that call failed, so it is destroyed
    // before the result is looked at. On failure made is still null, and no dead handle stays in
    // State.
    if (swapchain) vk.vkDestroySwapchainKHR(device, swapchain, nullptr);
    swapchain = made;
    TS_VK_TRY(result, "creating the swap chain");

    // The count asked for was only a minimum, so the driver is asked how many images it really
    // made.
    std::uint32_t count = 0;
    TS_VK_TRY(vk.vkGetSwapchainImagesKHR(device, swapchain, &count, nullptr),
              "reading the swap chain");
    std::vector<VkImage> swap_images(count);
    TS_VK_TRY(vk.vkGetSwapchainImagesKHR(device, swapchain, &count, swap_images.data()),
              "reading the swap chain");
    auto semaphore = vk_struct<VkSemaphoreCreateInfo>(VK_STRUCTURE_TYPE_SEMAPHORE_CREATE_INFO);
    for (VkImage image : swap_images) {
        // The entry joins images before its handles are made. If a step below fails, those already
        // made are found there by destroy_swapchain_images().
        SwapImage& entry = images.emplace_back();
        entry.image = image;
        auto view = vk_struct<VkImageViewCreateInfo>(VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO);
        view.image = image;
        view.viewType = VK_IMAGE_VIEW_TYPE_2D;
        view.format = format.format;
        view.subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
        TS_VK_TRY(vk.vkCreateImageView(device, &view, nullptr, &entry.view),
                  "creating the swap chain's views");
        auto framebuffer =
            vk_struct<VkFramebufferCreateInfo>(VK_STRUCTURE_TYPE_FRAMEBUFFER_CREATE_INFO);
        framebuffer.renderPass = render_pass;
        framebuffer.attachmentCount = 1;
        framebuffer.pAttachments = &entry.view;
        framebuffer.width = extent.width;
        framebuffer.height = extent.height;
        framebuffer.layers = 1;
        TS_VK_TRY(vk.vkCreateFramebuffer(device, &framebuffer, nullptr, &entry.framebuffer),
                  "creating the framebuffers");
        TS_VK_TRY(vk.vkCreateSemaphore(device, &semaphore, nullptr, &entry.rendered),
                  "creating semaphores");
    }
    return {};
}

// Bit i of allowed says that memory type i suits the resource. The lowest such type that has every
// wanted flag is taken, and further flags do no harm. With allowed 0b0110, type 1 only
// device-local and type 2 host-visible and coherent, a request for the latter two passes over 0
// and 1 and returns 2.
std::expected<std::uint32_t, Failure> VulkanRenderer::State::memory_type(
    std::uint32_t allowed, VkMemoryPropertyFlags flags) const {
    for (std::uint32_t i = 0; i < memory_types.memoryTypeCount; ++i) {
        if ((allowed & (1u << i)) && (memory_types.memoryTypes[i].propertyFlags & flags) == flags)
            return i;
    }
    return std::unexpected(Failure{"finding GPU memory of the needed kind"});
}

// Replaces buffer with a new mapped one of the given size and drops the old contents. The GPU must
// be done with the old one: draw() has waited for the slot's fence by then, and make_texture() for
// its last upload. After a failure buffer holds the handles made so far, to be freed by
// free_buffer() or by the next call.
std::expected<void, Failure> VulkanRenderer::State::make_buffer(Buffer& buffer, VkDeviceSize size,
                                                                VkBufferUsageFlags usage) {
    free_buffer(buffer);
    auto info = vk_struct<VkBufferCreateInfo>(VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO);
    info.size = size;
    info.usage = usage;
    info.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
    TS_VK_TRY(vk.vkCreateBuffer(device, &info, nullptr, &buffer.buffer), "creating a buffer");
    VkMemoryRequirements needs{};
    vk.vkGetBufferMemoryRequirements(device, buffer.buffer, &needs);
    // Host-visible lets the CPU map the memory, and coherent makes its writes reach the GPU
    // without a flush. No caller flushes, so both flags are needed.
    const auto type = memory_type(needs.memoryTypeBits, VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT |
                                                            VK_MEMORY_PROPERTY_HOST_COHERENT_BIT);
    if (!type) return std::unexpected(type.error());
    auto allocate = vk_struct<VkMemoryAllocateInfo>(VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO);
    // May be more than size, as the driver rounds up for its own alignment.
    allocate.allocationSize = needs.size;
    allocate.memoryTypeIndex = *type;
    TS_VK_TRY(vk.vkAllocateMemory(device, &allocate, nullptr, &buffer.memory),
              "allocating buffer memory");
    TS_VK_TRY(vk.vkBindBufferMemory(device, buffer.buffer, buffer.memory, 0), "binding a buffer");
    TS_VK_TRY(vk.vkMapMemory(device, buffer.memory, 0, VK_WHOLE_SIZE, 0, &buffer.mapped),
              "mapping a buffer");
    buffer.size = size;
    return {};
}

// Accepts an empty or half-made buffer. The reset at the end makes a second call harmless and
// brings size back to 0.
void VulkanRenderer::State::free_buffer(Buffer& buffer) {
    if (buffer.buffer) vk.vkDestroyBuffer(device, buffer.buffer, nullptr);
    if (buffer.memory) vk.vkFreeMemory(device, buffer.memory, nullptr);  // unmaps too
    buffer = Buffer{};
}

// Returns a set and stores in pool the index of the pool it came from. The pools are tried from
// the first on, so places left by destroyed textures are filled before a new pool is made. With
// pool 0 full and room in pool 1, the loop ends with pool at 1.
std::expected<VkDescriptorSet, Failure> VulkanRenderer::State::allocate_set(std::size_t& pool) {
    auto info =
        vk_struct<VkDescriptorSetAllocateInfo>(VK_STRUCTURE_TYPE_DESCRIPTOR_SET_ALLOCATE_INFO);
    info.descriptorSetCount = 1;
    info.pSetLayouts = &set_layout;
    VkDescriptorSet set = VK_NULL_HANDLE;
    for (pool = 0; pool < set_pools.size(); ++pool) {
        info.descriptorPool = set_pools[pool];
        if (vk.vkAllocateDescriptorSets(device, &info, &set) == VK_SUCCESS) return set;
    }
    // Every pool is full: a new one.
    VkDescriptorPoolSize size{VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER, kSetsPerPool};
    auto pool_info =
        vk_struct<VkDescriptorPoolCreateInfo>(VK_STRUCTURE_TYPE_DESCRIPTOR_POOL_CREATE_INFO);
    // destroy_texture() frees sets one by one, which Vulkan allows only for pools made with this
    // flag.
    pool_info.flags = VK_DESCRIPTOR_POOL_CREATE_FREE_DESCRIPTOR_SET_BIT;
    pool_info.maxSets = kSetsPerPool;
    pool_info.poolSizeCount = 1;
    pool_info.pPoolSizes = &size;
    VkDescriptorPool made = VK_NULL_HANDLE;
    TS_VK_TRY(vk.vkCreateDescriptorPool(device, &pool_info, nullptr, &made),
              "creating a descriptor pool");
    set_pools.push_back(made);
    // The loop left pool one past the old end. That equals this index, now that the new pool has
    // been added.
    pool = set_pools.size() - 1;
    info.descriptorPool = made;
    TS_VK_TRY(vk.vkAllocateDescriptorSets(device, &info, &set), "allocating a descriptor set");
    return set;
}

// Makes a texture and fills it with width x height pixels of 4 bytes, rows tightly packed. The
// call blocks until the GPU has done the copy, so the texture can be sampled at once, but each
// upload costs a full round trip. The size is not checked here; upload() does that before.
std::expected<Texture, Failure> VulkanRenderer::State::make_texture(const std::uint8_t* rgba,
                                                                    std::uint32_t width,
                                                                    std::uint32_t height) {
    Texture texture;
    // Whatever was made before a failure goes with it.
    struct Guard {
        State& state;
        Texture& texture;
        bool keep = false;
        // Runs on every return. destroy_texture() passes over null handles, so it copes with a
        // texture stopped at any step.
        ~Guard() {
            if (!keep) state.destroy_texture(texture);
        }
    } guard{*this, texture};

    auto image = vk_struct<VkImageCreateInfo>(VK_STRUCTURE_TYPE_IMAGE_CREATE_INFO);
    image.imageType = VK_IMAGE_TYPE_2D;
    image.format = VK_FORMAT_R8G8B8A8_UNORM;
    image.extent = {width, height, 1};
    image.mipLevels = 1;
    image.arrayLayers = 1;
    image.samples = VK_SAMPLE_COUNT_1_BIT;
    image.tiling = VK_IMAGE_TILING_OPTIMAL;
    // Written by the copy below, then only sampled. Usage not named here is not allowed later, so
    // reading a texture back would need another bit.
    image.usage = VK_IMAGE_USAGE_SAMPLED_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT;
    image.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
    image.initialLayout = VK_IMAGE_LAYOUT_UNDEFINED;
    TS_VK_TRY(vk.vkCreateImage(device, &image, nullptr, &texture.image), "creating a texture");
    VkMemoryRequirements needs{};
    vk.vkGetImageMemoryRequirements(device, texture.image, &needs);
    // Device-local memory is quick to sample but perhaps out of the CPU's reach, hence the way
    // through the staging buffer.
    const auto type = memory_type(needs.memoryTypeBits, VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT);
    if (!type) return std::unexpected(type.error());
    auto allocate = vk_struct<VkMemoryAllocateInfo>(VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO);
    allocate.allocationSize = needs.size;
    allocate.memoryTypeIndex = *type;
    TS_VK_TRY(vk.vkAllocateMemory(device, &allocate, nullptr, &texture.memory),
              "allocating texture memory");
    TS_VK_TRY(vk.vkBindImageMemory(device, texture.image, texture.memory, 0), "binding a texture");
    auto view = vk_struct<VkImageViewCreateInfo>(VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO);
    view.image = texture.image;
    view.viewType = VK_IMAGE_VIEW_TYPE_2D;
    view.format = VK_FORMAT_R8G8B8A8_UNORM;
    view.subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
    TS_VK_TRY(vk.vkCreateImageView(device, &view, nullptr, &texture.view),
              "creating a texture view");
    const auto set = allocate_set(texture.pool);
    if (!set) return std::unexpected(set.error());
    texture.set = *set;
    // Vulkan ignores the sampler given here, as the set layout has its own; view and layout are
    // what count. The layout named is the one the image reaches at the end of the upload.
    VkDescriptorImageInfo described{sampler, texture.view,
                                    VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL};
    auto write = vk_struct<VkWriteDescriptorSet>(VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET);
    write.dstSet = texture.set;
    write.descriptorCount = 1;
    write.descriptorType = VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER;
    write.pImageInfo = &described;
    vk.vkUpdateDescriptorSets(device, 1, &write, 0, nullptr);

    // Widened before multiplying: 40000 x 40000 x 4 is 6,400,000,000, which does not fit in 32
    // bits.
    const VkDeviceSize bytes = VkDeviceSize(width) * height * 4;
    // A larger buffer left from an earlier upload is kept, and only its first bytes are used.
    if (staging.size < bytes) {
        if (auto made = make_buffer(staging, bytes, VK_BUFFER_USAGE_TRANSFER_SRC_BIT); !made)
            return std::unexpected(made.error());
    }
    std::memcpy(staging.mapped, rgba, bytes);

    auto begin = vk_struct<VkCommandBufferBeginInfo>(VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO);
    begin.flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT;
    TS_VK_TRY(vk.vkBeginCommandBuffer(upload_commands, &begin), "recording an upload");
    // There are no old pixels to keep and no earlier work to wait for, so this comes from
    // UNDEFINED with no source access.
    change_layout(vk, upload_commands, texture.image, VK_IMAGE_LAYOUT_UNDEFINED,
                  VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 0, VK_ACCESS_TRANSFER_WRITE_BIT,
                  VK_PIPELINE_STAGE_TOP_OF_PIPE_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT);
    // Row length and image height stay 0 in the region, which means that the rows follow each
    // other without gaps.
    VkBufferImageCopy region{};
    region.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
    region.imageExtent = {width, height, 1};
    vk.vkCmdCopyBufferToImage(upload_commands, staging.buffer, texture.image,
                              VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 1, &region);
    // Makes the copied pixels visible to fragment shaders and brings the image into the layout its
    // descriptor names.
    change_layout(vk, upload_commands, texture.image, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL,
                  VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL, VK_ACCESS_TRANSFER_WRITE_BIT,
                  VK_ACCESS_SHADER_READ_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT,
                  VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT);
    TS_VK_TRY(vk.vkEndCommandBuffer(upload_commands), "recording an upload");
    auto submit = vk_struct<VkSubmitInfo>(VK_STRUCTURE_TYPE_SUBMIT_INFO);
    submit.commandBufferCount = 1;
    submit.pCommandBuffers = &upload_commands;
    TS_VK_TRY(vk.vkQueueSubmit(queue, 1, &submit, upload_done), "uploading a texture");
    // The staging buffer is reused by the next upload: wait for this one.
    const VkResult waited = vk.vkWaitForFences(device, 1, &upload_done, VK_TRUE, kFenceWait);
    // A timeout counts as a lost device. upload() ends the renderer only for that code, and going
    // on would reuse a staging buffer and command buffer that the GPU may still hold.
    TS_VK_TRY(waited == VK_TIMEOUT ? VK_ERROR_DEVICE_LOST : waited, "uploading a texture");
    // The next upload submits with the same fence, which must be unsignalled by then.
    TS_VK_TRY(vk.vkResetFences(device, 1, &upload_done), "uploading a texture");
    // From here on the caller owns the handles.
    guard.keep = true;
    return texture;
}

// Call it only when no running frame uses the texture. The order goes from user to used: the set
// refers to the view, the view to the image, and the image lies in the memory. texture.pool is
// read only if there is a set, as it means nothing before.
void VulkanRenderer::State::destroy_texture(const Texture& texture) {
    if (texture.set) vk.vkFreeDescriptorSets(device, set_pools[texture.pool], 1, &texture.set);
    if (texture.view) vk.vkDestroyImageView(device, texture.view, nullptr);
    if (texture.image) vk.vkDestroyImage(device, texture.image, nullptr);
    if (texture.memory) vk.vkFreeMemory(device, texture.memory, nullptr);
}

// Destroys the textures released up to the given frame. release() appends them with the current
// frame number, which does not go down, so the queue is sorted and the loop may stop at the first
// later one. With frames 3, 3 and 5 queued and 4 completed, two go and one stays.
void VulkanRenderer::State::destroy_retired(std::uint64_t completed_through) {
    while (!retired.empty() && retired.front().frame <= completed_through) {
        destroy_texture(retired.front().texture);
        retired.pop_front();
    }
}

// Records the plan's draws into an open render pass. The slot's buffers must already hold this
// plan's vertices and indices.
void VulkanRenderer::State::record_draws(VkCommandBuffer commands, const DrawPlan& plan,
                                         const FrameSlot& slot) {
    vk.vkCmdBindPipeline(commands, VK_PIPELINE_BIND_POINT_GRAPHICS, pipeline);
    const VkViewport viewport{0, 0, float(plan.framebuffer_width), float(plan.framebuffer_height),
                              0, 1};
    vk.vkCmdSetViewport(commands, 0, 1, &viewport);
    const VkDeviceSize offset = 0;
    vk.vkCmdBindVertexBuffers(commands, 0, 1, &slot.vertices.buffer, &offset);
    // ImDrawIdx can be configured as 16 or 32 bits, and the type bound has to follow it.
    vk.vkCmdBindIndexBuffer(commands, slot.indices.buffer, 0,
                            sizeof(ImDrawIdx) == 2 ? VK_INDEX_TYPE_UINT16 : VK_INDEX_TYPE_UINT32);
    // The four floats of the push constant range, scale before translation.
    const float transform[4] = {plan.scale[0], plan.scale[1], plan.translate[0], plan.translate[1]};
    vk.vkCmdPushConstants(commands, pipeline_layout, VK_SHADER_STAGE_VERTEX_BIT, 0,
                          sizeof transform, transform);
    // Remembers the set bound last, so that neighbouring draws with the same texture do not bind
    // it again.
    VkDescriptorSet bound = VK_NULL_HANDLE;
    for (const PlannedDraw& draw : plan.draws) {
        const auto texture = textures.find(draw.texture);
        // A texture already released draws nothing, as OpenGL draws a
        // deleted one blank.
        if (texture == textures.end()) continue;
        if (texture->second.set != bound) {
            bound = texture->second.set;
            vk.vkCmdBindDescriptorSets(commands, VK_PIPELINE_BIND_POINT_GRAPHICS, pipeline_layout,
                                       0, 1, &bound, 0, nullptr);
        }
        // The plan follows the framebuffer size, from which the swap chain's extent may differ a
        // little, so the rectangle is cut to the extent. With an extent of 800, x 700 and width
        // 200, right is min(800, 900) = 800 and 100 pixels remain. The casts need x and y not to
        // be negative.
        const std::uint32_t right = std::min<std::uint32_t>(
            extent.width, static_cast<std::uint32_t>(draw.scissor.x) + draw.scissor.width);
        const std::uint32_t bottom = std::min<std::uint32_t>(
            extent.height, static_cast<std::uint32_t>(draw.scissor.y) + draw.scissor.height);
        // Nothing is left to draw. With x at 810 and an extent of 800, right is 800, and the
        // subtraction below would wrap round to a huge width.
        if (right <= static_cast<std::uint32_t>(draw.scissor.x) ||
            bottom <= static_cast<std::uint32_t>(draw.scissor.y))
            continue;
        const VkRect2D scissor{{draw.scissor.x, draw.scissor.y},
                               {right - static_cast<std::uint32_t>(draw.scissor.x),
                                bottom - static_cast<std::uint32_t>(draw.scissor.y)}};
        vk.vkCmdSetScissor(commands, 0, 1, &scissor);
        // All draws share one vertex and one index buffer; first_index and vertex_offset pick this
        // draw's part of them.
        vk.vkCmdDrawIndexed(commands, draw.index_count, 1, draw.first_index, draw.vertex_offset, 0);
    }
}

// Draws and presents one frame. Success can also mean that nothing was shown, as with a window
// without area or a swap chain that is outdated twice in a row; frame then stays as it was. An
// error returned from here ends the renderer, because render() keeps it.
std::expected<void, Failure> VulkanRenderer::State::draw(const ImDrawData& data, ImVec4 clear,
                                                         std::optional<Screenshot>* screenshot) {
    const DrawPlan plan = plan_draws(data);
    int fb_width = 0, fb_height = 0;
    glfwGetFramebufferSize(window, &fb_width, &fb_height);
    if (plan.framebuffer_width == 0 || fb_width <= 0 || fb_height <= 0) return {};  // minimised

    // The slot was last used kFramesInFlight frames ago. After this wait its command buffer,
    // buffers and acquired semaphore are free to be used again.
    FrameSlot& slot = slots[frame % kFramesInFlight];
    const VkResult waited = vk.vkWaitForFences(device, 1, &slot.done, VK_TRUE, kFenceWait);
    TS_VK_TRY(waited == VK_TIMEOUT ? VK_ERROR_DEVICE_LOST : waited, "waiting for a frame");
    // Every earlier slot was waited for in its turn: all frames up to this
    // slot's last one are done.
    destroy_retired(slot.frame);

    if (swapchain_stale || !swapchain || made_for_width != fb_width ||
        made_for_height != fb_height) {
        // Frames from the other slot may still draw into the old images, and create_swapchain()
        // destroys their framebuffers at once.
        TS_VK_TRY(vk.vkDeviceWaitIdle(device), "waiting for the GPU");
        if (auto made = create_swapchain(); !made) return made;
        if (!swapchain) return {};
    }
    std::uint32_t image_index = 0;
    VkResult acquired = vk.vkAcquireNextImageKHR(device, swapchain, kFenceWait, slot.acquired,
                                                 VK_NULL_HANDLE, &image_index);
    if (acquired == VK_ERROR_OUT_OF_DATE_KHR) {
        // The window changed under the swap chain: a new one, and one more try.
        TS_VK_TRY(vk.vkDeviceWaitIdle(device), "waiting for the GPU");
        if (auto made = create_swapchain(); !made) return made;
        if (!swapchain) return {};
        // An outdated swap chain leaves the semaphore unsignalled, so the second try may use the
        // same one.
        acquired = vk.vkAcquireNextImageKHR(device, swapchain, kFenceWait, slot.acquired,
                                            VK_NULL_HANDLE, &image_index);
        if (acquired == VK_ERROR_OUT_OF_DATE_KHR) {
            // Outdated again, as can happen while a window is being dragged: this frame is dropped
            // and the next one starts with a rebuild.
            swapchain_stale = true;
            return {};
        }
    }
    // The image was handed out and its semaphore will be signalled, so it is drawn and shown, and
    // the rebuild waits for the next frame. This code must be caught before TS_VK_TRY, which
    // treats anything but VK_SUCCESS as a failure.
    if (acquired == VK_SUBOPTIMAL_KHR) {
        swapchain_stale = true;
    } else if (acquired == VK_TIMEOUT) {
        return std::unexpected(Failure{"taking an image of the swap chain", VK_ERROR_DEVICE_LOST});
    } else {
        TS_VK_TRY(acquired, "taking an image of the swap chain");
    }
    // Reset only now that an image is in hand. The early returns above submit nothing, and with
    // the fence already reset the next wait on this slot would run into its timeout.
    TS_VK_TRY(vk.vkResetFences(device, 1, &slot.done), "resetting a fence");
    const SwapImage& image = images[image_index];

    // At least one element, because Vulkan allows no buffer of size 0 and a plan without draws
    // still clears the window.
    const VkDeviceSize vertex_bytes =
        std::max<VkDeviceSize>(plan.vertex_count, 1) * sizeof(ImDrawVert);
    const VkDeviceSize index_bytes =
        std::max<VkDeviceSize>(plan.index_count, 1) * sizeof(ImDrawIdx);
    // Buffers grow by half again, so that a growing interface does not make
    // new ones every frame.
    if (slot.vertices.size < vertex_bytes) {
        // With 20-byte vertices, 1000 of them need 20,000 bytes and get 30,000, which then serves
        // up to 1500. Replacing the buffer is fine here because the slot's fence has been waited
        // for.
        if (auto made = make_buffer(slot.vertices, vertex_bytes + vertex_bytes / 2,
                                    VK_BUFFER_USAGE_VERTEX_BUFFER_BIT);
            !made)
            return made;
    }
    if (slot.indices.size < index_bytes) {
        if (auto made = make_buffer(slot.indices, index_bytes + index_bytes / 2,
                                    VK_BUFFER_USAGE_INDEX_BUFFER_BIT);
            !made)
            return made;
    }
    // Writes straight into the mapped memory, so it has to follow both the fence wait and the size
    // checks.
    copy_draw_lists(data, static_cast<ImDrawVert*>(slot.vertices.mapped),
                    static_cast<ImDrawIdx*>(slot.indices.mapped));

    Buffer readback;
    // If the surface forbids copying, the request is passed over and *screenshot stays as the
    // caller left it.
    const bool reading = screenshot != nullptr && can_read_back;
    if (reading) {
        if (auto made = make_buffer(readback, VkDeviceSize(extent.width) * extent.height * 4,
                                    VK_BUFFER_USAGE_TRANSFER_DST_BIT);
            !made) {
            // make_buffer() may have failed after making some of the handles.
            free_buffer(readback);
            return made;
        }
    }
    // Buffer frees nothing by itself, so each return from here on has to call this first. When no
    // screenshot is taken the buffer is empty and the call does nothing.
    const auto release_readback = [&] { free_buffer(readback); };

    VkCommandBuffer commands = slot.commands;
    auto begin = vk_struct<VkCommandBufferBeginInfo>(VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO);
    begin.flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT;
    if (const VkResult r = vk.vkBeginCommandBuffer(commands, &begin); r != VK_SUCCESS) {
        release_readback();
        return std::unexpected(Failure{"recording a frame", r});
    }
    VkClearValue clear_value{};
    clear_value.color = {{clear.x, clear.y, clear.z, clear.w}};
    auto pass = vk_struct<VkRenderPassBeginInfo>(VK_STRUCTURE_TYPE_RENDER_PASS_BEGIN_INFO);
    pass.renderPass = render_pass;
    pass.framebuffer = image.framebuffer;
    pass.renderArea = {{0, 0}, extent};
    pass.clearValueCount = 1;
    pass.pClearValues = &clear_value;
    vk.vkCmdBeginRenderPass(commands, &pass, VK_SUBPASS_CONTENTS_INLINE);
    // Without draws the pass still runs, so the window gets its clear colour.
    if (!plan.draws.empty()) record_draws(commands, plan, slot);
    vk.vkCmdEndRenderPass(commands);
    if (reading) {
        // The render pass has left the image ready for presenting, so it is moved to the layout
        // for copying once the colour writes are done.
        change_layout(vk, commands, image.image, VK_IMAGE_LAYOUT_PRESENT_SRC_KHR,
                      VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT,
                      VK_ACCESS_TRANSFER_READ_BIT, VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT,
                      VK_PIPELINE_STAGE_TRANSFER_BIT);
        VkBufferImageCopy region{};
        region.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
        region.imageExtent = {extent.width, extent.height, 1};
        vk.vkCmdCopyImageToBuffer(commands, image.image, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL,
                                  readback.buffer, 1, &region);
        // Presenting needs the image back in this layout. No later access is named, as the
        // rendered semaphore orders the present after this work.
        change_layout(vk, commands, image.image, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL,
                      VK_IMAGE_LAYOUT_PRESENT_SRC_KHR, VK_ACCESS_TRANSFER_READ_BIT, 0,
                      VK_PIPELINE_STAGE_TRANSFER_BIT, VK_PIPELINE_STAGE_BOTTOM_OF_PIPE_BIT);
    }
    if (const VkResult r = vk.vkEndCommandBuffer(commands); r != VK_SUCCESS) {
        release_readback();
        return std::unexpected(Failure{"recording a frame", r});
    }

    // Only the writing of colour waits for the image; vertex work may start earlier. The render
    // pass's external dependency names the same stage, and the two must be changed together.
    const VkPipelineStageFlags wait_stage = VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT;
    auto submit = vk_struct<VkSubmitInfo>(VK_STRUCTURE_TYPE_SUBMIT_INFO);
    submit.waitSemaphoreCount = 1;
    submit.pWaitSemaphores = &slot.acquired;
    submit.pWaitDstStageMask = &wait_stage;
    submit.commandBufferCount = 1;
    submit.pCommandBuffers = &commands;
    submit.signalSemaphoreCount = 1;
    // Signalled when the commands are done; the present below waits for it, so that no half-drawn
    // image is shown.
    submit.pSignalSemaphores = &image.rendered;
    if (const VkResult r = vk.vkQueueSubmit(queue, 1, &submit, slot.done); r != VK_SUCCESS) {
        release_readback();
        return std::unexpected(Failure{"drawing a frame", r});
    }
    // The slot keeps this frame's number and the counter moves on: after frame 7, slot 1 holds 7
    // and frame is 8. destroy_retired() relies on this number the next time the slot is used.
    slot.frame = frame++;

    auto present = vk_struct<VkPresentInfoKHR>(VK_STRUCTURE_TYPE_PRESENT_INFO_KHR);
    present.waitSemaphoreCount = 1;
    present.pWaitSemaphores = &image.rendered;
    present.swapchainCount = 1;
    present.pSwapchains = &swapchain;
    present.pImageIndices = &image_index;
    const VkResult presented = vk.vkQueuePresentKHR(queue, &present);
    // Neither code is a fault: the window has changed, and the next draw rebuilds the swap chain.
    if (presented == VK_ERROR_OUT_OF_DATE_KHR || presented == VK_SUBOPTIMAL_KHR) {
        swapchain_stale = true;
    } else if (presented != VK_SUCCESS) {
        release_readback();
        return std::unexpected(Failure{"showing a frame", presented});
    }

    if (reading) {
        // The copy must be finished before the CPU reads it. The fence is not reset, so the next
        // draw from this slot passes its wait at once.
        const VkResult done = vk.vkWaitForFences(device, 1, &slot.done, VK_TRUE, kFenceWait);
        if (done != VK_SUCCESS) {
            release_readback();
            return std::unexpected(Failure{"reading the window back",
                                           done == VK_TIMEOUT ? VK_ERROR_DEVICE_LOST : done});
        }
        Screenshot shot{int(extent.width), int(extent.height),
                        std::vector<std::uint8_t>(std::size_t(extent.width) * extent.height * 4)};
        // readback was made for exactly this many bytes, 4 for each pixel of the extent.
        std::memcpy(shot.rgba.data(), readback.mapped, shot.rgba.size());
        // This format stores blue first while the screenshot promises red first, so bytes 0 and 2
        // of each pixel change places: 10 20 30 255 becomes 30 20 10 255. Bytes of any other
        // format are handed over as they are.
        if (format.format == VK_FORMAT_B8G8R8A8_UNORM) {
            for (std::size_t i = 0; i < shot.rgba.size(); i += 4)
                std::swap(shot.rgba[i], shot.rgba[i + 2]);
        }
        *screenshot = std::move(shot);
    }
    release_readback();
    return {};
}

// Takes things down in the reverse of their dependence: what uses an object goes before the
// object, the device after its children, and the instance last. A null handle stands for a step
// that create() did not reach.
VulkanRenderer::State::~State() {
    if (device) {
        // Nothing may be destroyed while the GPU still uses it, and frames may be in flight at
        // this point.
        vk.vkDeviceWaitIdle(device);
        // A texture is either in the map or in the retired queue, since release() moves it from
        // one to the other, so none is destroyed twice.
        for (const auto& [id, texture] : textures) destroy_texture(texture);
        // No frame number is higher than this, so the whole queue is emptied.
        destroy_retired(UINT64_MAX);
        destroy_swapchain_images();
        if (swapchain) vk.vkDestroySwapchainKHR(device, swapchain, nullptr);
        for (FrameSlot& slot : slots) {
            free_buffer(slot.vertices);
            free_buffer(slot.indices);
            if (slot.done) vk.vkDestroyFence(device, slot.done, nullptr);
            if (slot.acquired) vk.vkDestroySemaphore(device, slot.acquired, nullptr);
        }
        free_buffer(staging);
        if (upload_done) vk.vkDestroyFence(device, upload_done, nullptr);
        // The command buffers of the slots and of the uploads are freed with their pool.
        if (command_pool) vk.vkDestroyCommandPool(device, command_pool, nullptr);
        // Only after the textures, whose sets are given back to these pools one by one.
        for (VkDescriptorPool pool : set_pools) vk.vkDestroyDescriptorPool(device, pool, nullptr);
        if (pipeline) vk.vkDestroyPipeline(device, pipeline, nullptr);
        if (pipeline_layout) vk.vkDestroyPipelineLayout(device, pipeline_layout, nullptr);
        if (set_layout) vk.vkDestroyDescriptorSetLayout(device, set_layout, nullptr);
        if (sampler) vk.vkDestroySampler(device, sampler, nullptr);
        if (render_pass) vk.vkDestroyRenderPass(device, render_pass, nullptr);
        vk.vkDestroyDevice(device, nullptr);
    }
    // The surface belongs to the instance and must go before it, but after the swap chain made for
    // it.
    if (surface) vk.vkDestroySurfaceKHR(instance, surface, nullptr);
    if (instance) vk.vkDestroyInstance(instance, nullptr);
}

// Runs the set-up steps in order, each only if the one before succeeded. On failure the unfinished
// State is destroyed on return and the caller gets the text of the first error. The window is only
// borrowed and must outlive the renderer.
std::expected<std::unique_ptr<VulkanRenderer>, std::string> VulkanRenderer::create(
    GLFWwindow* window, const std::optional<std::string>& power_preference) {
    auto state = std::make_unique<State>();
    state->window = window;
    auto made = state->create_instance();
    if (made) made = state->choose_adapter(power_preference);
    if (made) made = state->create_device();
    if (made) made = state->create_pipeline();
    if (made) made = state->create_frames();
    if (made) made = state->create_swapchain();
    if (!made) return std::unexpected(made.error().text());
    return std::unique_ptr<VulkanRenderer>(new VulkanRenderer(std::move(state)));
}

VulkanRenderer::VulkanRenderer(std::unique_ptr<State> state) : state_(std::move(state)) {}
VulkanRenderer::~VulkanRenderer() = default;

const GpuAdapter& VulkanRenderer::adapter() const { return state_->adapter; }

const DeviceLimits& VulkanRenderer::limits() const { return state_->limits; }

// Works on the current ImGui context, which must exist. detach() takes back the same settings and
// has to run while that context is still current.
void VulkanRenderer::attach() {
    ImGuiIO& io = ImGui::GetIO();
    io.BackendRendererName = "tessolan_vulkan";
    // Draws keep their vertex offsets: meshes beyond 64k vertices draw whole.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
}

void VulkanRenderer::detach() {
    // Only queues the texture; it is destroyed by a later draw or with State.
    if (state_->font_texture != 0) release(state_->font_texture);
    state_->font_texture = 0;
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->SetTexID(nullptr);
    io.BackendRendererName = nullptr;
    io.BackendFlags &= ~ImGuiBackendFlags_RendererHasVtxOffset;
}

// Uploads the font atlas if there is no texture for it, which is so at the first call and after
// reload_fonts(). If the upload fails the id stays 0, so the next call tries again.
void VulkanRenderer::new_frame() {
    if (state_->font_texture != 0) return;
    ImGuiIO& io = ImGui::GetIO();
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    // ImGui owns these pixels, so they are not freed here.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    if (const auto id = upload(pixels, width, height)) state_->font_texture = *id;
    // The id itself travels as the ImTextureID, as a number and not as an address. It has to be
    // set before draw lists are built, as they record it.
    io.Fonts->SetTexID(
        reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(state_->font_texture)));
}

// The old atlas may still be in use by a running frame, so it is released like any texture and the
// new one gets a new id.
void VulkanRenderer::reload_fonts() {
    if (state_->font_texture != 0) release(state_->font_texture);
    state_->font_texture = 0;
    new_frame();
}

// The first failed draw is kept, and every later call returns its text without touching the GPU,
// so the caller should replace the renderer after an error. Success does not promise a screenshot;
// the caller has to look whether the optional was filled.
std::expected<void, std::string> VulkanRenderer::render(const ImDrawData& data, ImVec4 clear,
                                                        std::optional<Screenshot>* screenshot) {
    if (!state_->lost) {
        if (auto drawn = state_->draw(data, clear, screenshot); !drawn)
            state_->lost = drawn.error();
    }
    if (state_->lost) return std::unexpected(state_->lost->text());
    return {};
}

// Makes a texture from RGBA bytes and returns its id. Input without pixels or beyond the size
// limit is refused without a log entry, while a failure in Vulkan is logged. Unless the device was
// lost, such a failure costs only this texture and the renderer goes on.
std::optional<TextureId> VulkanRenderer::upload(const std::uint8_t* rgba, int width, int height) {
    // The sign is tested before the casts; a width of -1 would otherwise turn into 4,294,967,295.
    if (state_->lost || rgba == nullptr || width <= 0 || height <= 0 ||
        std::uint32_t(width) > state_->limits.max_texture_side ||
        std::uint32_t(height) > state_->limits.max_texture_side)
        return std::nullopt;
    auto texture = state_->make_texture(rgba, std::uint32_t(width), std::uint32_t(height));
    if (!texture) {
        base::logf(base::LogLevel::warn, kVulkanTarget, "texture of {} x {}: {}", width, height,
                   texture.error().text());
        // A lost device ends the renderer at the next frame.
        if (texture.error().result == VK_ERROR_DEVICE_LOST) state_->lost = texture.error();
        return std::nullopt;
    }
    // The number is taken only after success, so a failed upload uses up none.
    const TextureId id = state_->next_texture++;
    state_->textures.emplace(id, *texture);
    return id;
}

// Takes the texture out of the map at once, so draws recorded from now on skip it, but keeps its
// handles until the GPU is done. Released while frame is 7, it is destroyed when frame 9 has
// waited for the slot that drew frame 7. An unknown or already released id is ignored.
void VulkanRenderer::release(TextureId id) {
    const auto it = state_->textures.find(id);
    if (it == state_->textures.end()) return;
    state_->retired.push_back(Retired{it->second, state_->frame});
    state_->textures.erase(it);
}

}  // namespace ts::ui
