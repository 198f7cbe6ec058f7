// The pages the Rotate Pages choice names, and the notice when none match.

#include "ui/organize/rotate_pages.hpp"

#include <gtest/gtest.h>

#include "engine/testing/session_fixtures.hpp"
#include "ui/app/app.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/testing/one_page_app.hpp"

namespace ts::ui {
namespace {

// The box starts at the origin and the page is unrotated, so width against height alone decides
// its orientation.
PageInfo page(float width, float height) { return {0, 0, width, height, width, height, 0, ""}; }

TEST(RotatePagesAction, TheChoiceAndFiltersNameThePages) {
    const std::vector<PageInfo> portrait(10, page(612, 792));
    std::vector<PageInfo> mixed = {page(792, 612), page(612, 792), page(500, 500)};
    using Pages = std::vector<std::uint64_t>;
    // The state's numbers stand for degrees, choice, from, to, parity and orientation. The cases
    // show parity 1 keeping even page numbers and 2 odd ones, and orientation 1 keeping landscape
    // and 2 portrait. Parity goes by the number a reader sees, so even pages are the indices 1, 3,
    // 5 and so on.
    const struct Case {
        const char* name;
        RotatePagesState state;
        std::set<std::uint64_t> selection;
        const std::vector<PageInfo>& pages;
        Pages want;
    } cases[] = {
        {"all, even pages", {90, 0, 1, 1, 1, 0}, {}, portrait, {1, 3, 5, 7, 9}},
        {"all, odd pages", {90, 0, 1, 1, 2, 0}, {}, portrait, {0, 2, 4, 6, 8}},
        {"range past the end", {90, 2, 3, 50, 0, 0}, {}, portrait, {2, 3, 4, 5, 6, 7, 8, 9}},
        {"range from 0", {90, 2, 0, 2, 0, 0}, {}, portrait, {0, 1}},
        {"range backwards", {90, 2, 8, 3, 0, 0}, {}, portrait, {}},
        {"selection", {90, 1, 1, 1, 0, 0}, {4, 1}, portrait, {1, 4}},
        {"no selection: the current page", {90, 1, 1, 1, 0, 0}, {}, portrait, {3}},
        {"landscape among portraits", {90, 0, 1, 1, 0, 1}, {}, portrait, {}},
        {"landscape", {90, 0, 1, 1, 0, 1}, {}, mixed, {0}},
        {"portrait takes the square", {90, 0, 1, 1, 0, 2}, {}, mixed, {1, 2}},
        {"unknown choice is all", {90, 7, 1, 1, 0, 0}, {}, mixed, {0, 1, 2}},
    };
    // The current page is index 3 in all cases, but it matters only where choice 1 meets an empty
    // selection.
    for (const Case& c : cases)
        EXPECT_EQ(pages_to_rotate(c.state, c.selection, 3, c.pages), c.want) << c.name;
}

TEST(RotatePagesAction, NothingMatchingSaysSoAndAddsNoStep) {
    App app = default_app();
    const engine::DocumentId id =
        testing::add_tab_of(app, engine::testing::shared(engine::testing::text_pages(3)));
    app.documents.active_tab = 0;
    // From 8 to 3 over three pages gives first 7 and end 3, so no page is left for the filters.
    app.dialogs.dialog_states.rotate_pages = {90, 2, 8, 3, 0, 0};
    apply_page_subset_choice(area_scope(app), app.dialogs.dialog_states.rotate_pages);
    ASSERT_TRUE(app.notice.notice);
    EXPECT_EQ(*app.notice.notice, "No pages match those choices");
    EXPECT_TRUE(engine::find_session(app.documents.engine, id)->undo.empty());

    // Odd pages of three are indices 0 and 2. Both turn in one edit, which is why a single undo
    // step is expected below while the middle page keeps rotation 0.
    app.dialogs.dialog_states.rotate_pages = {180, 0, 1, 1, 2, 0};
    apply_page_subset_choice(area_scope(app), app.dialogs.dialog_states.rotate_pages);
    const engine::Session& session = *engine::find_session(app.documents.engine, id);
    ASSERT_EQ(session.undo.size(), 1u);
    EXPECT_EQ(session.undo.back().label.text, "Rotate pages");
    EXPECT_EQ(session_pages(session)[0].rotation, 180);
    EXPECT_EQ(session_pages(session)[1].rotation, 0);
    EXPECT_EQ(session_pages(session)[2].rotation, 180);
}

}  // namespace
}  // namespace ts::ui
