// The two shaders the build compiles for the GPU renderer.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace ts::ui {
namespace embedded {
extern const std::uint8_t imgui_vert_spv_data[];
extern const std::size_t imgui_vert_spv_size;
extern const std::uint8_t imgui_frag_spv_data[];
extern const std::size_t imgui_frag_spv_size;
}  // namespace embedded
namespace {

std::uint32_t spirv_word(const std::uint8_t* bytes, std::size_t index) {
    std::uint32_t word = 0;
    std::memcpy(&word, bytes + index * 4, 4);
    return word;
}

// SPIR-V begins with its magic number, and an entry point "main" of the
// stage (OpEntryPoint with execution model 0 for vertex, 4 for fragment).
TEST(VulkanShaders, AreSpirvWithAMainOfTheirStage) {
    struct Shader {
        const std::uint8_t* bytes;
        std::size_t size;
        std::uint32_t model;
    };
    for (const Shader& shader :
         {Shader{embedded::imgui_vert_spv_data, embedded::imgui_vert_spv_size, 0},
          Shader{embedded::imgui_frag_spv_data, embedded::imgui_frag_spv_size, 4}}) {
        ASSERT_GT(shader.size, 20u);
        ASSERT_EQ(shader.size % 4, 0u);
        EXPECT_EQ(spirv_word(shader.bytes, 0), 0x07230203u);
        bool entry = false;
        for (std::size_t i = 5; i < shader.size / 4;) {
            const std::uint32_t word = spirv_word(shader.bytes, i);
            const std::uint32_t opcode = word & 0xffff, count = word >> 16;
            if (count == 0) break;
            if (opcode == 15 && i + 3 < shader.size / 4 &&
                spirv_word(shader.bytes, i + 1) == shader.model &&
                std::memcmp(shader.bytes + (i + 3) * 4, "main", 5) == 0)
                entry = true;
            i += count;
        }
        EXPECT_TRUE(entry) << "execution model " << shader.model;
    }
}

}  // namespace
}  // namespace ts::ui
