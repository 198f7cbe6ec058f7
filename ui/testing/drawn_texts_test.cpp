// The texts a frame draws, for the checks that read where they landed: every
// ImDrawList::AddText of the interface's tests comes here (ld's --wrap,
// ui/CMakeLists.txt), and the real one runs after the text is noted.
#include "ui/testing/drawn_texts.hpp"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <string_view>

#include "ui/testing/text_layout_faults.hpp"
#include "ui/theme/testing/widget_frame.hpp"
#include "ui/toolkit/widget_tree.hpp"

extern "C" {
// ld's --wrap works on symbol names, so these are the mangled names of ImDrawList's two AddText
// overloads with a prefix, and extern "C" keeps the compiler from mangling them again. The member
// functions' hidden this pointer appears here as the plain first parameter. Names and parameter
// lists must match ImGui's exactly: the compiler cannot check one against the other.
void __real__ZN10ImDrawList7AddTextEPK6ImFontfRK6ImVec2jPKcS7_fPK6ImVec4(
    ImDrawList* list, const ImFont* font, float size, const ImVec2& pos, ImU32 col,
    const char* begin, const char* end, float wrap_width, const ImVec4* fine_clip);
void __real__ZN10ImDrawList7AddTextERK6ImVec2jPKcS4_(ImDrawList* list, const ImVec2& pos, ImU32 col,
                                                     const char* begin, const char* end);
void __wrap__ZN10ImDrawList7AddTextEPK6ImFontfRK6ImVec2jPKcS7_fPK6ImVec4(
    ImDrawList* list, const ImFont* font, float size, const ImVec2& pos, ImU32 col,
    const char* begin, const char* end, float wrap_width, const ImVec4* fine_clip);
void __wrap__ZN10ImDrawList7AddTextERK6ImVec2jPKcS4_(ImDrawList* list, const ImVec2& pos, ImU32 col,
                                                     const char* begin, const char* end);
}

namespace ts::ui::testing {

namespace {

// Frames run on the test's thread.
thread_local bool recording = false;
// Belongs to the thread that records, like the flag above: text drawn on another thread finds that
// thread's own flag unset and is not noted.
thread_local std::vector<DrawnText> recorded;

// Finds a list's owner by comparing pointers, trying the current window first because most text is
// drawn into it. A list that no window owns, such as the foreground's, gives null, and its text
// keeps window id 0 and an empty name.
const ImGuiWindow* window_of(const ImDrawList* list) {
    const ImGuiContext* g = ImGui::GetCurrentContext();
    if (g == nullptr) return nullptr;
    if (g->CurrentWindow != nullptr && g->CurrentWindow->DrawList == list) return g->CurrentWindow;
    for (const ImGuiWindow* window : g->Windows)
        if (window->DrawList == list) return window;
    return nullptr;
}

ImRect to_rect(const ImVec4& v) { return ImRect(v.x, v.y, v.z, v.w); }

// Works out what AddText is about to draw from the same arguments, without touching the list. Null
// or empty text is dropped, as it leaves nothing on screen to check.
void note_text(const ImDrawList* list, const ImFont* font, float size, const ImVec2& pos,
               const char* begin, const char* end, float wrap_width, const ImVec4* fine_clip) {
    if (begin == nullptr) return;
    if (end == nullptr) end = begin + std::strlen(begin);
    if (begin == end) return;
    // The short overload's wrapper passes a null font and size 0, which stand for the list's
    // current font and size. They have to be filled in before the text can be measured.
    if (font == nullptr) font = list->_Data->Font;
    if (size == 0.0f) size = list->_Data->FontSize;
    if (font == nullptr) return;
    // FLT_MAX sets no limit on the line's width, so the extent is that of the whole text, and a
    // wrap width of 0 means no wrapping.
    const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, wrap_width, begin, end);
    const ImGuiWindow* window = window_of(list);
    // ImGui's own window for what a test draws outside any: not the interface.
    if (window != nullptr && window->IsFallbackWindow) return;
    DrawnText text;
    // Copied, since the caller's characters need not outlive the call.
    text.text.assign(begin, end);
    if (window != nullptr) {
        text.window = window->ID;
        text.window_name = window->Name;
    }
    text.rect = ImRect(pos, ImVec2(pos.x + extent.x, pos.y + extent.y));
    text.shown = text.rect;
    // ClipWithFull clamps both corners into the clip, so a text wholly outside it ends as an empty
    // rectangle on the clip's edge, not an inverted one.
    if (!list->_ClipRectStack.empty())
        text.shown.ClipWithFull(to_rect(list->_ClipRectStack.back()));
    if (fine_clip != nullptr) {
        const ImRect clip = to_rect(*fine_clip);
        text.shown.ClipWithFull(clip);
        // Measured against the widget's own clip only, so text that is merely scrolled out of its
        // window does not count as cut. A label from x 10 to 130 in a clip from 10 to 70 runs 60
        // points over on the right, and is cut as long as the slack is smaller than that. Height
        // is not looked at.
        text.cut = text.rect.Min.x < clip.Min.x - text_layout::kSlack ||
                   text.rect.Max.x > clip.Max.x + text_layout::kSlack;
    }
    recorded.push_back(std::move(text));
}

}  // namespace

void start_text_recording() {
    // Drops whatever an earlier recording left untaken.
    recorded.clear();
    recording = true;
}

std::vector<DrawnText> take_drawn_texts() {
    recording = false;
    return std::exchange(recorded, {});
}

}  // namespace ts::ui::testing

void __wrap__ZN10ImDrawList7AddTextEPK6ImFontfRK6ImVec2jPKcS7_fPK6ImVec4(
    ImDrawList* list, const ImFont* font, float size, const ImVec2& pos, ImU32 col,
    const char* begin, const char* end, float wrap_width, const ImVec4* fine_clip) {
    if (ts::ui::testing::recording)
        ts::ui::testing::note_text(list, font, size, pos, begin, end, wrap_width, fine_clip);
    __real__ZN10ImDrawList7AddTextEPK6ImFontfRK6ImVec2jPKcS7_fPK6ImVec4(
        list, font, size, pos, col, begin, end, wrap_width, fine_clip);
}

// Has to note the text itself: --wrap redirects only references left undefined in an object file,
// so a call from this overload to the longer one inside ImGui's own source does not pass through
// the wrapper above.
void __wrap__ZN10ImDrawList7AddTextERK6ImVec2jPKcS4_(ImDrawList* list, const ImVec2& pos, ImU32 col,
                                                     const char* begin, const char* end) {
    if (ts::ui::testing::recording)
        ts::ui::testing::note_text(list, nullptr, 0.0f, pos, begin, end, 0.0f, nullptr);
    __real__ZN10ImDrawList7AddTextERK6ImVec2jPKcS4_(list, pos, col, begin, end);
}

namespace ts::ui::testing {
namespace {

// One frame of `body` in a window of its own, with the texts it drew and
// the widgets it recorded.
struct LaidOut {
    std::vector<DrawnText> texts;
    WidgetTree tree;
};

// Both recordings start and end inside the same frame, so the texts' and widgets' rectangles can
// be compared. The fixed position and size keep the layout the same from run to run, and a window
// without decoration adds no title text of its own.
template <typename Body>
LaidOut lay_out(WidgetFrame& frames, Body&& body) {
    LaidOut out;
    frames.frame([&] {
        ImGuiContext* context = ImGui::GetCurrentContext();
        start_widget_recording(context);
        start_text_recording();
        ImGui::SetNextWindowPos(ImVec2(40.0f, 40.0f));
        ImGui::SetNextWindowSize(ImVec2(300.0f, 200.0f));
        ImGui::Begin("laid-out", nullptr, ImGuiWindowFlags_NoDecoration);
        body();
        ImGui::End();
        out.texts = take_drawn_texts();
        out.tree = take_widget_tree(context);
        stop_widget_recording(context);
    });
    return out;
}

// Matches by prefix, so a test need not spell out the rest of a long label or of the fault's
// wording.
bool has_fault(const std::vector<TextLayoutFault>& faults, std::string_view text,
               std::string_view what) {
    for (const TextLayoutFault& f : faults)
        if (f.text.starts_with(text) && f.what.starts_with(what)) return true;
    return false;
}

TEST(TextLayoutFaults, ATextDrawnOverTheNextButtonIsFoundAndNamed) {
    WidgetFrame frames;
    const LaidOut laid = lay_out(frames, [] {
        ImGui::Button("<##previous");
        ImGui::SameLine();
        const ImVec2 at = ImGui::GetCursorScreenPos();
        ImGui::Button(">##next");
        // A label drawn by hand where the next button already is.
        ImGui::GetWindowDrawList()->AddText(ImVec2(at.x - 20.0f, at.y + 2.0f), IM_COL32_WHITE,
                                            "Previous sheet");
    });
    const std::vector<TextLayoutFault> faults = text_layout_faults(laid.texts, laid.tree);
    EXPECT_TRUE(has_fault(faults, "Previous sheet", "over >"));
    // Stops the test here when the list is empty, because front() below needs an element.
    ASSERT_FALSE(faults.empty());
    EXPECT_EQ(faults.front().window, "laid-out");
}

TEST(TextLayoutFaults, TwoTextsOverOneAnotherAndALabelCutByItsFrameAreFound) {
    WidgetFrame frames;
    const LaidOut laid = lay_out(frames, [] {
        const ImVec2 at = ImGui::GetCursorScreenPos();
        ImGui::TextUnformatted("Pages from");
        // Starts 20 points into the first text on the same line, so the two overlap.
        ImGui::SetCursorScreenPos(ImVec2(at.x + 20.0f, at.y));
        ImGui::TextUnformatted("to the end");
        ImGui::Button("A label far wider than its button##cut", ImVec2(60.0f, 0.0f));
    });
    const std::vector<TextLayoutFault> faults = text_layout_faults(laid.texts, laid.tree);
    EXPECT_TRUE(has_fault(faults, "Pages from", "over text to the end"));
    EXPECT_TRUE(has_fault(faults, "A label far wider", "cut by its box"));
}

TEST(TextLayoutFaults, TextsInsideTheirWidgetsAndApartFromOneAnotherAreNoFault) {
    WidgetFrame frames;
    const LaidOut laid = lay_out(frames, [] {
        ImGui::TextUnformatted("Pages from");
        ImGui::SameLine();
        ImGui::Button("Print##print");
        ImGui::SameLine();
        ImGui::Button("Cancel", ImVec2(90.0f, 0.0f));
        bool on = true;
        ImGui::Checkbox("Grayscale", &on);
    });
    // The two button labels, the checkbox's label and the plain text make four. Without this
    // check, a recording that caught nothing would pass the loop below.
    EXPECT_GE(laid.texts.size(), 4u);
    for (const TextLayoutFault& f : text_layout_faults(laid.texts, laid.tree))
        ADD_FAILURE() << f.window << ": " << f.text << " " << f.what;
}

}  // namespace
}  // namespace ts::ui::testing
