// Items of one window that share an id within one frame: ImGui 1.86 says
// nothing, but only one of them can be hovered, clicked or focused, so a
// drop-down or button drawn that way silently takes no input. The link step
// of the interface's tests (ld's --wrap, ui/CMakeLists.txt) sends every
// ImGui::ItemAdd here; a second item of an id already submitted in the same
// window this frame, at another rectangle, fails the test that drew it. The
// same rectangle again is one item submitted twice, which ImGui allows.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "ui/toolkit/headless_test_support.hpp"

// ImGui's functions (__real_) and the guard's in their place (__wrap_),
// under ImGui's symbol names.
extern "C" {
bool __real__ZN5ImGui7ItemAddERK6ImRectjPS1_i(const ImRect& bb, ImGuiID id, const ImRect* nav_bb,
                                              ImGuiItemFlags extra_flags);
ImGuiID __real__ZN11ImGuiWindow5GetIDEPKcS1_(ImGuiWindow* window, const char* str,
                                             const char* str_end);
bool __wrap__ZN5ImGui7ItemAddERK6ImRectjPS1_i(const ImRect& bb, ImGuiID id, const ImRect* nav_bb,
                                              ImGuiItemFlags extra_flags);
ImGuiID __wrap__ZN11ImGuiWindow5GetIDEPKcS1_(ImGuiWindow* window, const char* str,
                                             const char* str_end);
}

namespace ts::ui::testing {

namespace duplicate_id_guard {

struct Collision {
    std::string window;
    ImGuiID id = 0;
    std::string label;  // empty when the id came from a pointer or a number
    ImRect first;
    ImRect second;
    int frames = 1;
    // The frame last counted, so that a third item of the id in it is not
    // counted as another frame.
    const ImGuiContext* context = nullptr;
    int frame = 0;
};

bool same_rect(const ImRect& a, const ImRect& b) {
    return a.Min.x == b.Min.x && a.Min.y == b.Min.y && a.Max.x == b.Max.x && a.Max.y == b.Max.y;
}

// The items of one context's current frame by (window, id): one open-addressed
// table, emptied at each frame's start by moving to the next generation, so a
// frame costs no allocation once the table has grown to the frame's size.
class FrameItems {
  public:
    void next_frame() {
        ++generation_;
        used_ = 0;
    }

    // The rectangle first submitted for (window, id) this frame, or null when
    // this is the first (which is then kept).
    const ImRect* first_or_keep(ImGuiWindow* window, ImGuiID id, const ImRect& rect) {
        if (2 * (used_ + 1) > slots_.size()) grow();
        for (std::size_t i = slot_of(window, id);; i = (i + 1) & (slots_.size() - 1)) {
            Slot& slot = slots_[i];
            if (slot.generation != generation_) {
                slot = {window, id, generation_, rect};
                ++used_;
                return nullptr;
            }
            if (slot.window == window && slot.id == id) return &slot.rect;
        }
    }

  private:
    struct Slot {
        ImGuiWindow* window = nullptr;
        ImGuiID id = 0;
        std::uint64_t generation = 0;
        ImRect rect;
    };

    std::size_t slot_of(ImGuiWindow* window, ImGuiID id) const {
        const std::uint64_t key =
            (static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(window)) << 32) ^ id;
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & (slots_.size() - 1);
    }

    void grow() {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(old.empty() ? 1024 : 2 * old.size(), Slot{});
        used_ = 0;
        for (const Slot& slot : old) {
            if (slot.generation == generation_) first_or_keep(slot.window, slot.id, slot.rect);
        }
    }

    std::vector<Slot> slots_;
    std::size_t used_ = 0;
    std::uint64_t generation_ = 1;
};

// A context's table lives in a hook of that context, so a context made
// later at the same address starts with none.
const ImGuiID kOwner = ImHashStr("tessolan-duplicate-id-guard");

void start_frame(ImGuiContext*, ImGuiContextHook* hook) {
    static_cast<FrameItems*>(hook->UserData)->next_frame();
}

void forget_context(ImGuiContext*, ImGuiContextHook* hook) {
    delete static_cast<FrameItems*>(hook->UserData);
    hook->UserData = nullptr;
}

FrameItems& frame_items(ImGuiContext& g) {
    for (ImGuiContextHook& hook : g.Hooks) {
        if (hook.Owner == kOwner && hook.Type == ImGuiContextHookType_NewFramePre)
            return *static_cast<FrameItems*>(hook.UserData);
    }
    auto* items = new FrameItems();
    ImGuiContextHook start;
    start.Type = ImGuiContextHookType_NewFramePre;
    start.Owner = kOwner;
    start.Callback = start_frame;
    start.UserData = items;
    ImGui::AddContextHook(&g, &start);
    ImGuiContextHook end;
    end.Type = ImGuiContextHookType_Shutdown;
    end.Owner = kOwner;
    end.Callback = forget_context;
    end.UserData = items;
    ImGui::AddContextHook(&g, &end);
    return *items;
}

// The labels of the last ids made from strings on this thread: an item's id
// is made just before the item is added, so its label is still here when
// the item turns out to collide. Fixed slots: no allocation per id.
struct RecentLabel {
    ImGuiID id = 0;
    char text[96] = {};
};
thread_local RecentLabel recent_labels[32];
thread_local unsigned next_label = 0;

void note_label(ImGuiID id, const char* str, const char* str_end) {
    RecentLabel& recent = recent_labels[next_label++ % std::size(recent_labels)];
    const std::size_t length =
        str_end != nullptr ? static_cast<std::size_t>(str_end - str) : std::strlen(str);
    const std::size_t kept = std::min(length, sizeof recent.text - 1);
    recent.id = id;
    std::memcpy(recent.text, str, kept);
    recent.text[kept] = '\0';
}

// The newest label of `id`: the item just added, not the one it met.
std::string label_of(ImGuiID id) {
    for (unsigned back = 1; back <= std::size(recent_labels); ++back) {
        const RecentLabel& recent = recent_labels[(next_label - back) % std::size(recent_labels)];
        if (recent.id == id) return recent.text;
    }
    return {};
}

// The collisions met since the last report. Frames run on the test's own
// thread, but a lock costs nothing on the rare collision and keeps a frame
// run elsewhere from racing the report.
std::mutex collisions_mutex;
std::vector<Collision> collisions;

void note_collision(const ImGuiContext& g, const ImGuiWindow& window, ImGuiID id,
                    const ImRect& first, const ImRect& second) {
    const std::lock_guard lock(collisions_mutex);
    for (Collision& seen : collisions) {
        if (seen.id == id && seen.window == window.Name) {
            if (seen.context != &g || seen.frame != g.FrameCount) ++seen.frames;
            seen.context = &g;
            seen.frame = g.FrameCount;
            return;
        }
    }
    collisions.push_back({window.Name, id, label_of(id), first, second, 1, &g, g.FrameCount});
}

// Items a test draws outside any window land in ImGui's implicit window
// ("Debug##Default") and are checked as in any other: none collide there.
void note_item(const ImRect& rect, ImGuiID id) {
    ImGuiContext* g = GImGui;
    if (g == nullptr || g->CurrentWindow == nullptr) return;
    ImGuiWindow* window = g->CurrentWindow;
    const ImRect* first = frame_items(*g).first_or_keep(window, id, rect);
    if (first != nullptr && !same_rect(*first, rect)) note_collision(*g, *window, id, *first, rect);
}

std::string point(ImVec2 p) {
    return "(" + std::to_string(static_cast<int>(p.x)) + ", " +
           std::to_string(static_cast<int>(p.y)) + ")";
}

std::string describe(const Collision& c) {
    char id[16];
    std::snprintf(id, sizeof id, "0x%08X", c.id);
    std::string text = "Two items of the window \"" + c.window + "\" share the id " + id;
    if (!c.label.empty()) text += " (label \"" + c.label + "\")";
    text += " in one frame, at " + point(c.first.Min) + "-" + point(c.first.Max) + " and at " +
            point(c.second.Min) + "-" + point(c.second.Max) +
            ": only one of them takes the pointer and the keyboard. Give each its own label or "
            "PushID scope.";
    if (c.frames > 1) text += " Seen in " + std::to_string(c.frames) + " frames.";
    return text;
}

// Fails the current test once per collision met since the last report.
void report_collisions() {
    std::vector<Collision> met;
    {
        const std::lock_guard lock(collisions_mutex);
        met.swap(collisions);
    }
    for (const Collision& c : met) ADD_FAILURE() << describe(c);
}

// Reports at the end of each test, fixture torn down, before the result is
// printed (listeners hear of a test's end in the reverse of their order).
class Listener : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { report_collisions(); }
};

const bool listening = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new Listener);
    return true;
}();

// Draws `body` inside one window in a frame of its own context.
void one_frame(HeadlessImGui& imgui, const std::function<void()>& body) {
    imgui.frame([&] {
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(400, 300));
        ImGui::Begin("guarded", nullptr, ImGuiWindowFlags_NoDecoration);
        body();
        ImGui::End();
    });
}

// The failures the guard reports now, without failing this test.
std::vector<std::string> reported_failures() {
    ::testing::TestPartResultArray results;
    {
        const ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        report_collisions();
    }
    std::vector<std::string> messages;
    for (int i = 0; i < results.size(); ++i)
        messages.push_back(results.GetTestPartResult(i).message());
    return messages;
}

TEST(DuplicateIds, TwoItemsOfOneIdInOneFrameFailTheTest) {
    HeadlessImGui imgui;
    EXPECT_NONFATAL_FAILURE(
        {
            one_frame(imgui, [] {
                ImGui::Button("Remove");
                ImGui::Button("Remove");
            });
            report_collisions();
        },
        "Two items of the window \"guarded\" share the id");
}

TEST(DuplicateIds, TheFailureNamesTheLabelAndBothRectangles) {
    HeadlessImGui imgui;
    ImVec2 first;
    ImVec2 second;
    one_frame(imgui, [&] {
        first = ImGui::GetCursorScreenPos();
        ImGui::Button("Text####choice", ImVec2(50, 20));
        second = ImGui::GetCursorScreenPos();
        ImGui::Button("Other####choice", ImVec2(50, 20));
    });
    const std::vector<std::string> failures = reported_failures();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("(label \"Other####choice\")"), std::string::npos) << failures[0];
    const std::string rects = point(first) + "-" + point(ImVec2(first.x + 50, first.y + 20)) +
                              " and at " + point(second) + "-" +
                              point(ImVec2(second.x + 50, second.y + 20));
    EXPECT_NE(failures[0].find(rects), std::string::npos) << failures[0];
}

TEST(DuplicateIds, ACollisionRepeatedOverFramesFailsOnceAndCountsTheFrames) {
    HeadlessImGui imgui;
    for (int frame = 0; frame < 3; ++frame) {
        one_frame(imgui, [] {
            for (int item = 0; item < 3; ++item) ImGui::Button("x");
        });
    }
    const std::vector<std::string> failures = reported_failures();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("Seen in 3 frames."), std::string::npos) << failures[0];
}

// More items than the table first holds: it grows without losing the first.
TEST(DuplicateIds, AnItemMeetsItsTwinAfterThousandsOfOthers) {
    HeadlessImGui imgui;
    one_frame(imgui, [] {
        ImGui::Button("twin");
        for (int other = 0; other < 5000; ++other) {
            ImGui::PushID(other);
            ImGui::Button("other");
            ImGui::PopID();
        }
        ImGui::Button("twin");
    });
    const std::vector<std::string> failures = reported_failures();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("(label \"twin\")"), std::string::npos) << failures[0];
}

TEST(DuplicateIds, OneLabelUnderTwoIdScopesPasses) {
    HeadlessImGui imgui;
    one_frame(imgui, [] {
        for (int row = 0; row < 2; ++row) {
            ImGui::PushID(row);
            ImGui::Button("Remove");
            ImGui::PopID();
        }
    });
    EXPECT_EQ(reported_failures(), std::vector<std::string>{});
}

TEST(DuplicateIds, OneItemAddedTwiceAtItsRectanglePasses) {
    HeadlessImGui imgui;
    one_frame(imgui, [] {
        const ImVec2 at = ImGui::GetCursorPos();
        ImGui::Button("Again", ImVec2(60, 20));
        ImGui::SetCursorPos(at);
        ImGui::Button("Again", ImVec2(60, 20));
    });
    EXPECT_EQ(reported_failures(), std::vector<std::string>{});
}

TEST(DuplicateIds, OneItemMovedBetweenFramesPasses) {
    HeadlessImGui imgui;
    for (float y : {10.0f, 80.0f}) {
        one_frame(imgui, [y] {
            ImGui::SetCursorPos(ImVec2(10, y));
            ImGui::Button("Moving");
        });
    }
    EXPECT_EQ(reported_failures(), std::vector<std::string>{});
}

// Each window takes the pointer for its own items, so an id may recur in
// another window.
TEST(DuplicateIds, OneIdInTwoWindowsPasses) {
    HeadlessImGui imgui;
    imgui.frame([] {
        const ImGuiID shared = ImHashStr("shared");
        for (const char* name : {"left", "right"}) {
            ImGui::SetNextWindowPos(ImVec2(name[0] == 'l' ? 0.0f : 200.0f, 0.0f));
            ImGui::Begin(name);
            ImGui::PushOverrideID(shared);
            ImGui::Button("Close");
            ImGui::PopID();
            ImGui::End();
        }
    });
    EXPECT_EQ(reported_failures(), std::vector<std::string>{});
}

}  // namespace duplicate_id_guard

}  // namespace ts::ui::testing

// The wrappers look at the item and hand it on unchanged.
bool __wrap__ZN5ImGui7ItemAddERK6ImRectjPS1_i(const ImRect& bb, ImGuiID id, const ImRect* nav_bb,
                                              ImGuiItemFlags extra_flags) {
    if (id != 0) ts::ui::testing::duplicate_id_guard::note_item(bb, id);
    return __real__ZN5ImGui7ItemAddERK6ImRectjPS1_i(bb, id, nav_bb, extra_flags);
}

ImGuiID __wrap__ZN11ImGuiWindow5GetIDEPKcS1_(ImGuiWindow* window, const char* str,
                                             const char* str_end) {
    const ImGuiID id = __real__ZN11ImGuiWindow5GetIDEPKcS1_(window, str, str_end);
    ts::ui::testing::duplicate_id_guard::note_label(id, str, str_end);
    return id;
}
