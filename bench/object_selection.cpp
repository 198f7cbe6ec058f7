// A frame of the App with the edit tool over a page listing 5,000 page
// objects (the list cached) of which 1,000 are selected, while the pointer
// hovers inside the selection, beside the same frame with nothing selected:
// the difference is what the selection costs a frame (its hit tests and
// frames).
#include "ui/editing/object_selection.hpp"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/open_session.hpp"
#include "ui/canvas/testing/text_pdf.hpp"
#include "ui/editing/editing_tab_record.hpp"
#include "ui/testing/app_frames.hpp"

namespace {

using namespace ts;
using namespace ts::ui;

constexpr std::uint64_t kObjects = 5'000;
// The selection is the first 1,000 boxes, which at 100 a row are the ten rows from y = 20 to y =
// 165. It must not exceed kObjects, since the boxes are copied from the front of the list.
constexpr std::uint64_t kSelected = 1'000;

// 50 rows of 100 small boxes over the page.
std::vector<PageObjectBox> many_objects() {
    std::vector<PageObjectBox> out;
    for (std::uint64_t i = 0; i < kObjects; ++i) {
        PageObjectBox box;
        box.index = i;
        box.source = edit::ObjectSource::TextRegion;
        box.kind = "text";
        box.label = "w";
        // The remainder gives the column and the whole-number division the row. Box 4,999 is
        // column 99 of row 49, so x = 584.2 and y = 755. Boxes 5 wide at steps of 5.8, and 10 high
        // at steps of 15, never overlap.
        const double x = 10 + static_cast<double>(i % 100) * 5.8;
        const double y = 20 + static_cast<double>(i / 100) * 15;
        box.rect = {x, y, x + 5, y + 10};
        out.push_back(box);
    }
    return out;
}

// Both benchmarks run this one body, so their setups differ only in the selection fields filled
// when `selected` is true.
void edit_tool_frames(benchmark::State& state, bool selected) {
    AppFrames frames;
    const std::vector<std::uint8_t> pdf = ui::testing::text_pdf_bytes(1);
    const auto opened = engine::open_session_guarded(
        frames.app.documents.engine, "objects.pdf", std::nullopt,
        std::make_shared<const std::vector<std::uint8_t>>(pdf), std::nullopt);
    if (!opened) {
        state.SkipWithError("the page did not open");
        return;
    }
    const engine::Session* opened_session =
        engine::find_session(frames.app.documents.engine, *opened);
    frames.app.documents.tabs.push_back(
        new_tab(*opened, session_pages(*opened_session), frames.app.documents.default_view));
    frames.app.documents.active_tab = 0;
    frames.app.workspace.page_tool = PageTool::EditText;
    frames.start();
    DocumentTab& tab = frames.app.documents.tabs.at(0);
    const engine::Session& session = *session_of(frames.app.documents, tab.document_id);
    const std::vector<PageObjectBox> objects = many_objects();
    // The boxes are planted as page 0's cached list and do not come from the opened file. The
    // stamp set next is the session's own edit count, which ties the list to the document's
    // present state.
    tool_record<EditingTabRecord>(tab).object_selection.page_object_cache[0] = objects;
    tool_record<EditingTabRecord>(tab).object_selection.document_stamp = session.edit_count;
    if (selected) {
        tool_record<EditingTabRecord>(tab).object_selection.selection_active = true;
        tool_record<EditingTabRecord>(tab).object_selection.selection_page = 0;
        tool_record<EditingTabRecord>(tab).object_selection.selected_boxes.assign(
            objects.begin(), objects.begin() + kSelected);
    }
    // This untimed frame has to come before the lookup below: the page's screen rectangle is read
    // from what the frame recorded, and `at(0)` throws if there is none.
    frames.frame();
    const PageScreenRect& shown = tab.view.page_screen_rects.at(0);
    // Halfway across the page and 40 pixels above its lower screen edge. With page y growing
    // upward from 0 that is a height of 40 / scale, which lies within the selected rows' 20 to 165
    // for scales from about 0.25 to 2.
    const ImVec2 inside{(shown.rect.min_x + shown.rect.max_x) / 2, shown.rect.max_y - 40};
    for (auto _ : state) {
        frames.shell.move_pointer(inside);
        frames.frame();
        // Emptied on each turn so that what the shell has gathered does not pile up over the
        // iterations.
        frames.shell.sent().clear();
    }
}

void BM_EditToolFrameWithSelection(benchmark::State& state) { edit_tool_frames(state, true); }
BENCHMARK(BM_EditToolFrameWithSelection)->Unit(benchmark::kMicrosecond);

void BM_EditToolFrameWithoutSelection(benchmark::State& state) { edit_tool_frames(state, false); }
BENCHMARK(BM_EditToolFrameWithoutSelection)->Unit(benchmark::kMicrosecond);

}  // namespace
