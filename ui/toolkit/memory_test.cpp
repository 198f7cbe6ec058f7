// The context memory forgets the entries of widgets no longer drawn, keeps
// what is stored for the context's lifetime, and drops a scope's entries
// together.
#include "ui/toolkit/memory.hpp"

#include <gtest/gtest.h>

#include <string>

#include "ui/toolkit/headless_test_support.hpp"

namespace ts::ui {
namespace {

// Three entries take different paths: one is looked up in every frame, one is left alone, and one
// is left alone but stored for the context's lifetime.
TEST(ContextMemory, AnEntryUnseenForSomeFramesIsDroppedUnlessKept) {
    testing::HeadlessImGui imgui;
    ImGuiContext* context = imgui.context();
    const ImGuiID drawn = memory_id("drawn");
    const ImGuiID hidden = memory_id("hidden");
    const ImGuiID kept = memory_id("kept");
    imgui.frame([&] {
        memory_insert(context, drawn, 1);
        memory_insert(context, hidden, 2);
        memory_insert(context, kept, std::string("palette"), MemoryLife::Context);
    });
    // Fewer frames than the limit: all stay.
    for (int i = 0; i < kMemoryFrames - 1; ++i) {
        imgui.frame([&] { ASSERT_NE(memory_get<int>(context, drawn), nullptr); });
    }
    // This look-up also marks the entry seen, so the wait below is counted from here.
    EXPECT_NE(memory_get<int>(context, hidden), nullptr) << "seen again: its count starts over";
    // An entry goes at the first sweep that finds it more than 120 frames old. Ages 121 to 241
    // span 121 frames, which must include a multiple of 120, so 241 frames are enough wherever the
    // count stands.
    for (int i = 0; i < 2 * kMemoryFrames + 1; ++i) {
        imgui.frame([&] { ASSERT_NE(memory_get<int>(context, drawn), nullptr); });
    }
    EXPECT_EQ(memory_get<int>(context, hidden), nullptr);
    ASSERT_NE(memory_get<std::string>(context, kept), nullptr);
    EXPECT_EQ(*memory_get<std::string>(context, kept), "palette");
    EXPECT_EQ(*memory_get<int>(context, drawn), 1);
}

TEST(ContextMemory, ForgettingAScopeDropsItsEntriesWhateverTheirLife) {
    testing::HeadlessImGui imgui;
    ImGuiContext* context = imgui.context();
    const ImGuiID tab_a = memory_id("tab a");
    const ImGuiID tab_b = memory_id("tab b");
    imgui.frame([&] {
        memory_insert(context, memory_id("outside"), 0);
        {
            const MemoryScope scope(context, tab_a);
            memory_insert(context, memory_id("a1"), 1);
            memory_insert(context, memory_id("a2"), 2, MemoryLife::Context);
            // Both scopes end at the same brace, the inner one first, as the stack needs. An entry
            // records the innermost scope only, so "b1" does not belong to the first tab.
            const MemoryScope inner(context, tab_b);
            memory_insert(context, memory_id("b1"), 3);
        }
        memory_insert(context, memory_id("after"), 4);
    });
    memory_forget_scope(context, tab_a);
    EXPECT_EQ(memory_get<int>(context, memory_id("a1")), nullptr);
    EXPECT_EQ(memory_get<int>(context, memory_id("a2")), nullptr);
    EXPECT_NE(memory_get<int>(context, memory_id("b1")), nullptr) << "the inner scope is its own";
    EXPECT_NE(memory_get<int>(context, memory_id("outside")), nullptr);
    EXPECT_NE(memory_get<int>(context, memory_id("after")), nullptr) << "stored after the scope";
}

// Without sweeps the map would grow to 200,000 entries. Just before a sweep it holds at most the
// 120 frames the last sweep spared and the 120 drawn since, 240 x 20 = 4,800; the limit of 4,840
// leaves two frames to spare.
TEST(ContextMemory, TenThousandFramesOfChangingWidgetsStayBounded) {
    testing::HeadlessImGui imgui;
    ImGuiContext* context = imgui.context();
    constexpr int kWidgetsPerFrame = 20;
    std::size_t largest = 0;
    for (int frame = 0; frame < 10'000; ++frame) {
        imgui.frame([&] {
            // Each frame draws widgets never drawn before, as a scrolled
            // list of many rows does.
            for (int k = 0; k < kWidgetsPerFrame; ++k) {
                // The slash keeps keys apart: without it frame 1, row 12 and frame 11, row 2 would
                // both be "112".
                const std::string key = std::to_string(frame) + "/" + std::to_string(k);
                memory_get_or_insert<float>(context, memory_id(key));
            }
        });
        // Taken after each frame, since the peak comes just before a sweep and would be missed at
        // the end.
        largest = std::max(largest, context_memory(context).values.size());
    }
    EXPECT_LE(largest, static_cast<std::size_t>(kWidgetsPerFrame * (2 * kMemoryFrames + 2)));
}

}  // namespace
}  // namespace ts::ui
