/*
 * Checks the mapping between reading colours and chooser keys, then follows a choice through to
 * rendered pixels. Each tab is given a placeholder page image, and a choice that changes a
 * document must drop or outdate it, while an unchanged document keeps it. The corner pixel shows
 * that the value also reached the renderer. Placeholders have to be put back before each step that
 * looks at them, because an earlier step may have removed them.
 */
#include "ui/preferences/reading_colors.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/render_settings.hpp"
#include "renderpool/poll_render_pool.hpp"
#include "renderpool/render_pool.hpp"
#include "ui/app/app.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

using render::ReadingParams;

// An App with two open documents and a page image held by each tab.
struct ColouredApp {
    // Declared before the app so that it is destroyed after it: the files stay in place while the
    // app still has them open.
    TestFolder folder;
    App app = default_app();

    ColouredApp() {
        // Set before the files are opened, since the tab count is checked straight after the loop.
        app.synchronous_work = true;
        for (const char* name : {"a.pdf", "b.pdf"})
            open_paths(area_scope(app), testing::write_pdf(folder.path() / name));
        EXPECT_EQ(app.documents.tabs.size(), 2u);
        hold_images();
    }
    void hold_images() {
        // Overwrites whatever is under page 0, including an image marked stale, so each tab starts
        // again from a current one.
        for (DocumentTab& tab : app.documents.tabs) tab.caches.page_images[0] = PageImage{};
    }
    // A current image: one marked stale is still shown but rendered again.
    bool holds_image(std::size_t tab) const {
        const auto& images = app.documents.tabs[tab].caches.page_images;
        const auto it = images.find(0);
        return it != images.end() && !it->second.stale;
    }
};

// The colour of the page's top-left corner, rendered by the session's pool.
std::optional<render::Rgba> corner_colour(App& app, std::size_t tab) {
    // Nothing is returned for a missing session, a missing pool, an empty picture or a timeout, so
    // callers see a failed comparison and not a crash.
    engine::Session* session = session_of(app.documents, app.documents.tabs[tab].document_id);
    if (!session || !session->render_pool) return std::nullopt;
    renderpool::queue_render_requests(*session->render_pool, {render::RenderRequest{}});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Polling does not block, hence the loop. The steady clock keeps the deadline right when the
    // system time is changed.
    while (std::chrono::steady_clock::now() < deadline) {
        if (auto result = renderpool::poll_render_pool(*session->render_pool)) {
            if (result->pixels.empty()) return std::nullopt;
            return result->pixels.front();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return std::nullopt;
}

// The last three values each miss the named entries in another way: green on black with the first
// flag on, black on white with the second flag off, and colours that no entry has.
TEST(ReadingColors, KeysFollowTheValue) {
    const struct {
        std::optional<ReadingParams> params;
        std::string_view key;
    } cases[] = {
        {std::nullopt, "off"},
        {ReadingParams{{0, 0, 0}, {255, 255, 255}, false, true}, "black-on-white"},
        {ReadingParams{{255, 255, 255}, {0, 0, 0}, false, true}, "white-on-black"},
        {ReadingParams{{255, 255, 0}, {0, 0, 0}, false, true}, "yellow-on-black"},
        {ReadingParams{{0, 255, 0}, {0, 0, 0}, false, true}, "green-on-black"},
        {ReadingParams{{0, 255, 0}, {0, 0, 0}, true, true}, "custom"},
        {ReadingParams{{0, 0, 0}, {255, 255, 255}, false, false}, "custom"},
        {ReadingParams{{1, 2, 3}, {4, 5, 6}, false, true}, "custom"},
    };
    for (const auto& c : cases) EXPECT_EQ(reading_color_key(c.params), c.key) << c.key;
}

TEST(ReadingColors, ChoicesSetTheValueAndOnlyChangedDocumentsRenderAgain) {
    ColouredApp c;
    const auto corner_before = corner_colour(c.app, 0);
    // Stops the test here on failure, because the next line dereferences the value.
    ASSERT_TRUE(corner_before);
    EXPECT_EQ(*corner_before, (render::Rgba{255, 255, 255, 255}));

    c.hold_images();
    choose_reading_colors(c.app.documents, c.app.user_settings, "off");
    EXPECT_FALSE(c.app.user_settings.reading_params);
    EXPECT_TRUE(c.holds_image(0) && c.holds_image(1)) << "off while off changes nothing";

    choose_reading_colors(c.app.documents, c.app.user_settings, "white-on-black");
    EXPECT_EQ(c.app.user_settings.reading_params,
              (ReadingParams{{255, 255, 255}, {0, 0, 0}, false, true}));
    EXPECT_FALSE(c.holds_image(0) || c.holds_image(1));
    // The corner of the sample page is blank, so it takes the background colour: white before,
    // black now.
    EXPECT_EQ(corner_colour(c.app, 0), (render::Rgba{0, 0, 0, 255}));

    // Custom keeps a colour entry's value: nothing renders again.
    c.hold_images();
    choose_reading_colors(c.app.documents, c.app.user_settings, "custom");
    EXPECT_EQ(reading_color_key(c.app.user_settings.reading_params), "white-on-black");
    EXPECT_TRUE(c.holds_image(0) && c.holds_image(1));

    // A document that already holds the value keeps its images.
    engine::set_reading_params(c.app.documents.engine, c.app.documents.tabs[1].document_id,
                               ReadingParams{{255, 255, 0}, {0, 0, 0}, false, true});
    c.hold_images();
    // Tab 1 was given yellow on black directly, so this choice is news to tab 0 alone.
    choose_reading_colors(c.app.documents, c.app.user_settings, "yellow-on-black");
    EXPECT_FALSE(c.holds_image(0));
    EXPECT_TRUE(c.holds_image(1));

    // Custom while off gives black on white.
    choose_reading_colors(c.app.documents, c.app.user_settings, "off");
    // The choice of off just before emptied the settings. Without it custom would keep yellow on
    // black.
    choose_reading_colors(c.app.documents, c.app.user_settings, "custom");
    EXPECT_EQ(reading_color_key(c.app.user_settings.reading_params), "black-on-white");
}

TEST(ReadingColors, TabsAddedLaterTakeTheValue) {
    TestFolder folder;
    App app = default_app();
    app.synchronous_work = true;
    // There are no tabs yet, so this changes the settings alone. The document opened next has to
    // pick the value up from there.
    choose_reading_colors(app.documents, app.user_settings, "green-on-black");
    open_paths(area_scope(app), testing::write_pdf(folder.path() / "a.pdf"));
    ASSERT_EQ(app.documents.tabs.size(), 1u);
    EXPECT_EQ(tab_session(app.documents, 0)->render_options.reading_params,
              app.user_settings.reading_params);
    EXPECT_EQ(corner_colour(app, 0), (render::Rgba{0, 0, 0, 255}));
}

}  // namespace
}  // namespace ts::ui
