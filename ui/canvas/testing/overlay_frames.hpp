#pragma once
// Frames of the page painter with its overlays, driven by a simulated
// pointer: pages laid out at zoom 1 one below the other, their texts
// extracted from generated PDFs, and clicks, presses and drags in page units.
#include <gtest/gtest.h>
#include <imgui.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "text/testing/font_pages.hpp"
#include "text/testing/text_page_runner.hpp"
#include "ui/canvas/page_painting.hpp"
#include "ui/canvas/testing/canvas_fixtures.hpp"
#include "ui/canvas/testing/headless_frame.hpp"
#include "ui/canvas/view_session.hpp"
#include "ui/page_tools/page_step_table.hpp"
#include "ui/toolkit/pointer.hpp"

namespace ts::ui::testing {

// Text of page `index` of a PDF, as the render pool extracts it.
inline std::shared_ptr<const render::PageText> extracted_text(const std::vector<std::uint8_t>& pdf,
                                                              int index) {
    text::fixtures::TextPageRunner runner(pdf);
    EXPECT_TRUE(runner.opened());
    auto text = runner.extract(index);
    EXPECT_TRUE(text.has_value()) << text.error();
    return std::make_shared<const render::PageText>(text.value_or(render::PageText{}));
}

inline const char* const kHelvetica =
    "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>";

// Page 0 (400 × 300): two columns, "alpha beta gamma" over "one two" on the
// left, "delta epsilon" on the right. Page 1: the same size turned by its
// /Rotate 90, one line "turned page words".
inline std::vector<std::uint8_t> column_pdf() {
    return render::fixtures::make_pdf({
        {"/MediaBox [0 0 400 300]", kHelvetica,
         "BT /F1 12 Tf 20 250 Td (alpha beta gamma) Tj ET "
         "BT /F1 12 Tf 20 230 Td (one two) Tj ET "
         "BT /F1 12 Tf 230 250 Td (delta epsilon) Tj ET"},
        {"/MediaBox [0 0 400 300] /Rotate 90", kHelvetica,
         "BT /F1 12 Tf 20 250 Td (turned page words) Tj ET"},
    });
}

// One 300 × 200 page with an Arabic line ("مرحبا بالعالم", drawn in visual
// order) at the top.
inline std::vector<std::uint8_t> arabic_pdf() {
    using text::fixtures::FontLine;
    const std::u32string logical =
        U"\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645";
    return text::fixtures::font_page(
        text::fixtures::FontKind::EmbeddedArabic,
        {FontLine{std::u32string(logical.rbegin(), logical.rend()), 20, 150, 20}});
}

// The run indices whose text, joined, is `word` on the page.
inline std::vector<std::size_t> runs_of_word(const render::PageText& text,
                                             const std::string& word) {
    std::string joined;
    std::vector<std::size_t> owner;
    for (std::size_t i = 0; i < text.size(); ++i) {
        joined += text.runs()[i].text;
        owner.resize(joined.size(), i);
    }
    const std::size_t at = joined.find(word);
    if (at == std::string::npos) return {};
    std::vector<std::size_t> runs;
    for (std::size_t b = at; b < at + word.size(); ++b)
        if (runs.empty() || runs.back() != owner[b]) runs.push_back(owner[b]);
    return runs;
}

// The centre of a run's box in page units.
inline ViewPoint run_centre(const render::PageText& text, std::size_t run) {
    const auto& b = text.runs().at(run).bbox;
    return {(b[0] + b[2]) / 2, (b[1] + b[3]) / 2};
}

class OverlayFrames {
  public:
    HeadlessFrame gui;
    std::vector<PageInfo> pages;
    std::vector<std::uint64_t> order;
    std::vector<ViewRect> rects;
    ViewState view;
    PageCaches caches;
    PageAreaState area;
    ViewSession session;
    PageToolInputs tools;
    ImVec2 origin{8, 8};  // the content's top-left corner on the screen
    PointerShape shape = PointerShape::Default;
    // Drawn after the pages each frame, such as a window over them.
    std::function<void()> drawn_above;

    OverlayFrames() {
        tools.document_changes_allowed = true;
        tools.view_session = &session;
        ImGui::GetIO().DeltaTime = 1.0f / 60.0f;
    }

    // Pages one below the other at x = 0, 20 points apart, at zoom 1.
    void lay_out(std::vector<PageInfo> laid) {
        pages = std::move(laid);
        session.pages = pages;
        order.clear();
        rects.clear();
        float y = 0;
        for (std::uint64_t p = 0; p < pages.size(); ++p) {
            order.push_back(p);
            rects.push_back({0, y, pages[p].width, y + pages[p].height});
            y += pages[p].height + 20;
        }
    }

    // A screen point of a page given in page units of the unrotated page
    // (the view is not turned).
    ViewPoint screen(std::uint64_t page, ViewPoint units) const {
        return {origin.x + rects.at(page).min_x + units.x,
                origin.y + rects.at(page).min_y + units.y};
    }

    ImDrawList& frame(float seconds = 1.0f / 60.0f) {
        ImGui::GetIO().DeltaTime = seconds;
        ImDrawList& draw = gui.run([&](ImDrawList&) {
            origin = ImGui::GetCursorScreenPos();
            PagePaintInputs in{view, caches, area, pages, order, rects, {1000, 2000}};
            in.view_rect = {0, 0, 1000, 800};
            in.render_scale = 1;
            in.render_scale_key = scale_key(1);
            in.tools = tools;
            in.steps = page_step_table();
            paint_document_pages(in, {0, 0, 1000, 800});
            if (drawn_above) drawn_above();
        });
        shape = frame_pointer_shape(ImGui::GetCurrentContext());
        return draw;
    }

    void hover(ViewPoint at) { ImGui::GetIO().MousePos = {at.x, at.y}; }
    void button(bool down) { ImGui::GetIO().MouseDown[ImGuiMouseButton_Left] = down; }

    // A press and release at the point, one frame each.
    void click(ViewPoint at) {
        hover(at);
        button(true);
        frame();
        button(false);
        frame();
    }
    void clicks(ViewPoint at, int n) {
        for (int i = 0; i < n; ++i) click(at);
    }
    // Press at `from`, drag through to `to`, release there.
    void drag(ViewPoint from, ViewPoint to, bool release = true) {
        hover(from);
        button(true);
        frame();
        hover({(from.x + to.x) / 2, (from.y + to.y) / 2});
        frame();
        hover(to);
        frame();
        if (!release) return;
        button(false);
        frame();
    }
    // Several frames without input, long enough to end any click series.
    void pause() {
        frame(0.5f);
        frame(0.5f);
    }
};

}  // namespace ts::ui::testing
