/*
 * Tests the picture section from its plain state functions up to real presses in ImGui frames. The
 * first two tests call the turn and crop functions directly. The third drags a crop field frame by
 * frame, and the last one clicks a button while the edits are held back, then lets them finish and
 * reads the result from the document.
 */
#include "ui/editing/image_section.hpp"

#include <gtest/gtest.h>

#include "create/image_export.hpp"
#include "edit/added_items.hpp"
#include "ui/app/app.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/editing/testing/item_finder.hpp"
#include "ui/testing/held_edits.hpp"
#include "ui/testing/one_page_app.hpp"
#include "ui/theme/testing/widget_frame.hpp"

namespace ts::ui {
namespace {

// Only the rectangle is set; the rest keeps its defaults, so the turn count starts at 0.
AddedImageState box(double x0, double y0, double x1, double y1) {
    AddedImageState state;
    state.rect = {x0, y0, x1, y1};
    return state;
}

TEST(AddedImageSection, QuarterTurnsKeepTheCentre) {
    const AddedImageState start = box(100, 300, 300, 400);  // 200 × 100 about (200, 350)
    const AddedImageState left = turned(start, true);
    EXPECT_EQ(left.quarter_turns, 1);
    // The half sizes 100 and 50 change places about the centre: 200 ∓ 50 across and 350 ∓ 100 up.
    EXPECT_EQ(left.rect, (std::array<double, 4>{150, 250, 250, 450}));
    EXPECT_EQ(turned(start, false).quarter_turns, 3);
    // Both directions give the same box; only the turn count tells them apart.
    EXPECT_EQ(turned(start, false).rect, left.rect);
    for (const bool counterclockwise : {true, false}) {
        AddedImageState state = start;
        for (int i = 0; i < 4; ++i) state = turned(state, counterclockwise);
        EXPECT_EQ(state.quarter_turns, 0);
        // Exact equality is fair here, since the halves and sums of these whole numbers have no
        // rounding error.
        EXPECT_EQ(state.rect, start.rect);
    }
}

TEST(AddedImageSection, CropShownWholeAndChangedOnlyWhenDifferent) {
    AddedImageState state;
    state.crop = {0.104, 0.0, 0.25, 0.449};
    EXPECT_EQ(crop_percentages(state), (std::array<double, 4>{10, 0, 25, 45}));
    // A change on one side sets all four from what is shown: 10.4 % becomes 10 %.
    const ImageEditRequest request = crop_request(state, {10, 0, 30, 45});
    const auto* update = std::get_if<image_request::Update>(&request);
    ASSERT_NE(update, nullptr);
    EXPECT_EQ(update->change(state).crop, (std::array<double, 4>{0.10, 0.0, 0.30, 0.45}));
    AddedImageState whole;
    whole.crop = {0.1, 0.2, 0.0, 0.0};
    // 10 / 100 and 20 / 100 give the very doubles written as 0.1 and 0.2, so the exact comparison
    // finds nothing to change.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(crop_request(whole, {10, 20, 0, 0})));
}

TEST(AddedImageSection, ADragOfACropFieldChangesOnceAndStopsAtFortyFive) {
    testing::WidgetFrame ui(false, ImVec2(400, 200));
    std::array<double, 4> percent{0, 0, 0, 0};
    int changes = 0;
    // An x of 0 means not yet placed; the first frame fills it in from the style.
    ImVec2 field;
    const auto frame = [&] {
        ui.frame([&] {
            bool changed = false;
            crop_fields_row(percent, changed);
            if (changed) ++changes;
            if (field.x == 0) {
                // The first field: right of the letter "L".
                field = ImVec2(ImGui::GetStyle().WindowPadding.x + 30.0f,
                               ImGui::GetStyle().WindowPadding.y + 8.0f);
            }
        });
    };
    frame();
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = field;
    // A frame with the pointer resting on the field comes before the button goes down, so that the
    // field is already hovered when the press arrives.
    frame();
    io.MouseDown[0] = true;
    frame();
    // The pointer moves 200 pixels in 20 frames, which would add up to 100 without the limit.
    for (int step = 1; step <= 20; ++step) {
        io.MousePos = ImVec2(field.x + step * 10.0f, field.y);
        frame();
    }
    EXPECT_EQ(changes, 0) << "nothing while the drag goes on";
    EXPECT_EQ(percent[0], 45.0) << "200 points at 0.5 stops at 45";
    io.MouseDown[0] = false;
    frame();
    // One more frame after the release shows that the change is reported once and not again.
    frame();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(percent[1], 0.0);
}

// Presses made while the edit of an earlier one still runs each turn the
// picture that edit leaves, so none is lost: four presses of one rotate
// button return to the start.
TEST(AddedImageSection, PressesWhileAnEditRunsBuildOnItsResult) {
    testing::OnePageApp doc;
    App& app = doc.app;
    // Four bytes for each of the 20 × 10 pixels, 800 in all.
    const cos::Bytes rgba(std::size_t{20} * 10 * 4, 200);
    ASSERT_TRUE(apply_edit(
        edit_scope(app),
        engine::edits::AddImage{std::nullopt, "p.png",
                                cos::share_bytes(create::write_rgba_png(20, 10, rgba).value()), 0}))
        << app.notice.notice.value_or("");
    // Reads the picture from the document at each call, so that it shows what the edits have done
    // so far. It throws when page 0 has no added item or the first one is no picture.
    const auto listed = [&] {
        return std::get<edit::AddedImage>(
            edit::page_added_items(*doc.session().document, 0).at(0).content);
    };
    const AddedImageState start = listed();
    const std::size_t steps = doc.session().undo.size();
    testing::WidgetFrame ui(false, ImVec2(400, 300));
    testing::ItemFinder finder(ui, [&] { show_added_image_section(area_scope(app), {0, 0}, listed()); });
    // The window has to be begun once before FindWindowByName can return it below.
    finder.frame();
    const auto rotate =
        finder.find(testing::item_id(ImGui::FindWindowByName("widgets"), {}, "rotate-ccw##icon"));
    ASSERT_TRUE(rotate);

    testing::HeldEdits held(app);
    for (int press = 0; press < 3; ++press) finder.click(*rotate);
    ASSERT_TRUE(held.running());
    EXPECT_EQ(listed(), start) << "the first turn is still running";
    held.finish();
    EXPECT_EQ(doc.session().undo.size(), steps + 3) << "one step a press";
    EXPECT_EQ(listed().quarter_turns, 3);
    // The box repeats after every two quarter turns, so three turns leave the same box as one.
    EXPECT_EQ(listed().rect, turned(start, true).rect);

    // The fourth press starts from 3 turns and wraps to 0.
    finder.click(*rotate);
    held.finish();
    EXPECT_EQ(listed().quarter_turns, 0);
    EXPECT_EQ(listed().rect, start.rect);
}

}  // namespace
}  // namespace ts::ui
