/*
 * Checks that layer, comment and reading-colour settings take effect and that the render pool is
 * replaced only on a real change. The fixture opens a small generated file with two layers in one
 * radio group, and the tests call the setters on that session. They then compare the layer flags,
 * the address of the pool's core and the edit count with what they were before. One test also
 * renders the page and reads pixels, to show that the flags reach the drawing.
 */
#include "engine/render_settings.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/open_session.hpp"
#include "render/poll_render_pool.hpp"
#include "render/testing/pdf_builder.hpp"

namespace ts::engine {
namespace {

// Two layers in one radio group, each drawing a square: red (object 3) on
// the left, blue (object 4) on the right; the blue one starts hidden.
std::string radio_layers_file() {
    // The catalog and the page tree are reserved before the rest, so that they take the first
    // object numbers and the page can name its parent as 2 0 R before the tree's contents are set.
    render::fixtures::PdfBuilder pdf;
    const int catalog = pdf.reserve();
    const int tree = pdf.reserve();
    const int red = pdf.add("<< /Type /OCG /Name (Red) >>");
    const int blue = pdf.add("<< /Type /OCG /Name (Blue) >>");
    const int content = pdf.add_stream(
        "", "/OC /L1 BDC 1 0 0 rg 20 20 40 40 re f EMC /OC /L2 BDC 0 0 1 rg 120 20 40 40 re f EMC");
    const int page = pdf.add(
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Resources "
        "<< /Properties << /L1 3 0 R /L2 4 0 R >> >> /Contents " +
        std::to_string(content) + " 0 R >>");
    pdf.set(tree, "<< /Type /Pages /Kids [" + std::to_string(page) + " 0 R] /Count 1 >>");
    pdf.set(catalog,
            "<< /Type /Catalog /Pages 2 0 R /OCProperties << /OCGs [3 0 R 4 0 R] /D "
            "<< /OFF [4 0 R] /RBGroups [[3 0 R 4 0 R]] >> >> >>");
    // The page and catalog strings spell out 3 0 R and 4 0 R, so the numbers handed out by the
    // builder have to match them.
    EXPECT_EQ(red, 3);
    EXPECT_EQ(blue, 4);
    const std::vector<std::uint8_t> bytes = pdf.finish(catalog);
    return {bytes.begin(), bytes.end()};
}

class LayerSettings : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string file = radio_layers_file();
        auto opened = open_session_guarded(engine_, "layers.pdf", std::nullopt,
                                           cos::share_bytes(cos::Bytes(file.begin(), file.end())),
                                           std::nullopt);
        ASSERT_TRUE(opened.has_value()) << opened.error().message();
        id_ = *opened;
    }
    // Needs an id_ that names an open session, since the pointer found is dereferenced directly.
    Session& session() { return *find_session(engine_, id_); }
    // The address of the pool's core stands for the pool, which lets a test tell a replaced pool
    // from a kept one without drawing.
    const void* pool_identity() { return &session().render_pool->core(); }
    std::vector<bool> visibility() {
        std::vector<bool> flags;
        for (const LayerRecord& layer : session().structure.inspected.layers) {
            flags.push_back(layer.visible);
        }
        return flags;
    }

    // The colour at the centres of the left and right squares.
    std::pair<render::Rgba, render::Rgba> square_colours() {
        render::RenderRequest request;
        request.tag = 1;
        request.scale = 1.0f;
        render::queue_render_requests(*session().render_pool, {request});
        // The picture arrives through polling, so the loop asks every 5 milliseconds for up to 60
        // seconds. A picture of an unexpected size ends the wait early and falls through to the
        // failure below.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            if (auto result = render::poll_render_pool(*session().render_pool)) {
                EXPECT_FALSE(result->error.has_value()) << result->error.value_or("");
                if (result->width != 200 || result->height != 100) break;
                // Pixels are stored row by row from the top, 200 to a row, while the file measures
                // from the bottom. The left square spans 20 to 60 in both directions, so its
                // centre (40, 40) lies in row 100 - 40 = 60, column 40; the right one is 100
                // columns further on.
                return {result->pixels[60 * 200 + 40], result->pixels[60 * 200 + 140]};
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ADD_FAILURE() << "no page picture";
        return {};
    }

    Engine engine_;
    DocumentId id_ = 0;
};

// The bounds are loose, so a slight deviation in the drawn colour still counts as red, blue or
// white.
bool is_red(render::Rgba c) { return c.r > 200 && c.g < 60 && c.b < 60; }
bool is_blue(render::Rgba c) { return c.b > 200 && c.r < 60 && c.g < 60; }
bool is_white(render::Rgba c) { return c.r > 240 && c.g > 240 && c.b > 240; }

TEST_F(LayerSettings, TurningOnOneRadioLayerHidesTheOther) {
    EXPECT_EQ(visibility(), (std::vector<bool>{true, false}));
    const auto [left, right] = square_colours();
    EXPECT_TRUE(is_red(left));
    EXPECT_TRUE(is_white(right));

    const void* before = pool_identity();
    EXPECT_TRUE(set_layer_visibility(engine_, id_, {{LayerOp::On, 4, 0}}, true));
    EXPECT_EQ(visibility(), (std::vector<bool>{false, true}));
    EXPECT_NE(pool_identity(), before);
    const auto [left_after, right_after] = square_colours();
    EXPECT_TRUE(is_white(left_after));
    EXPECT_TRUE(is_blue(right_after));

    // The same request again changes nothing and keeps the pool.
    const void* replaced = pool_identity();
    EXPECT_FALSE(set_layer_visibility(engine_, id_, {{LayerOp::On, 4, 0}}, true));
    EXPECT_EQ(pool_identity(), replaced);
    // Showing or hiding layers is not counted as an edit, even though the pool was replaced above.
    EXPECT_EQ(session().edit_count, 0u);
}

TEST_F(LayerSettings, ChangeRulesTable) {
    struct Case {
        const char* name;
        std::vector<LayerChange> changes;
        bool preserve;
        bool changed;
        std::vector<bool> visible;
    };
    // The two unknown references miss in different ways: 9 0 has an object number that no layer
    // has, while 3 1 has the red layer's number with another generation. The last row ends where
    // it began, so it must report no change although both of its steps did something.
    const Case cases[] = {
        {"empty list", {}, true, false, {true, false}},
        {"unknown reference",
         {{LayerOp::On, 9, 0}, {LayerOp::Off, 3, 1}},
         true,
         false,
         {true, false}},
        {"on without preserving", {{LayerOp::On, 4, 0}}, false, true, {true, true}},
        {"off never shows another", {{LayerOp::Off, 3, 0}}, true, true, {false, false}},
        {"toggle a visible layer", {{LayerOp::Toggle, 3, 0}}, true, true, {false, false}},
        {"toggle on preserves the group", {{LayerOp::Toggle, 4, 0}}, true, true, {false, true}},
        {"on then off again",
         {{LayerOp::Off, 3, 0}, {LayerOp::On, 3, 0}},
         true,
         false,
         {true, false}},
    };
    for (const Case& c : cases) {
        // Called by hand to open the file afresh for each row, so that the flags start as {true,
        // false} whatever the row before did; id_ then names the new session.
        SetUp();
        const void* before = pool_identity();
        EXPECT_EQ(set_layer_visibility(engine_, id_, c.changes, c.preserve), c.changed) << c.name;
        EXPECT_EQ(visibility(), c.visible) << c.name;
        EXPECT_EQ(pool_identity() != before, c.changed) << c.name;
    }
    EXPECT_FALSE(set_layer_visibility(engine_, 999, {{LayerOp::On, 4, 0}}, true));
}

TEST_F(LayerSettings, LayerInTwoGroupsTurnsOffBoth) {
    // The third layer is added to the session's data only, not to the file. Blue now shares one
    // group with red and another with green, so turning it on has to hide both.
    session().structure.inspected.layers.push_back({"Green", 7, 0, true});
    session().structure.inspected.radio_groups.push_back({{4, 0}, {7, 0}});
    EXPECT_TRUE(set_layer_visibility(engine_, id_, {{LayerOp::On, 4, 0}}, true));
    EXPECT_EQ(visibility(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(session().render_options.layers->size(), 3u);
}

TEST_F(LayerSettings, SingleLayerByIndex) {
    // Index 2 is one past the last layer, and layer 0 is already visible; both calls are refused
    // without a change.
    EXPECT_FALSE(set_layer_visible(engine_, id_, 2, true));
    EXPECT_FALSE(set_layer_visible(engine_, id_, 0, true));
    // Setting a layer by index does not look at the radio groups, so red stays visible beside
    // blue.
    EXPECT_TRUE(set_layer_visible(engine_, id_, 1, true));
    EXPECT_EQ(visibility(), (std::vector<bool>{true, true}));
    ASSERT_EQ(session().render_options.layers->size(), 2u);
    EXPECT_TRUE((*session().render_options.layers)[1].visible);
}

TEST_F(LayerSettings, CommentsAndReadingColoursChangeOnlyOnADifference) {
    const void* start = pool_identity();
    EXPECT_FALSE(set_comments_hidden(engine_, id_, false));
    EXPECT_EQ(pool_identity(), start);
    EXPECT_TRUE(set_comments_hidden(engine_, id_, true));
    const void* hidden = pool_identity();
    EXPECT_NE(hidden, start);
    EXPECT_FALSE(set_comments_hidden(engine_, id_, true));
    EXPECT_EQ(pool_identity(), hidden);
    EXPECT_EQ(session().edit_count, 1u);

    // Parameters that are all zero are still a value, distinct from having none, so setting them
    // over the empty optional is a change.
    const render::ReadingParams zero{{0, 0, 0}, {0, 0, 0}, false, false};
    EXPECT_TRUE(set_reading_params(engine_, id_, zero));
    EXPECT_FALSE(set_reading_params(engine_, id_, zero));
    render::ReadingParams lighter = zero;
    lighter.background.b = 1;
    EXPECT_TRUE(set_reading_params(engine_, id_, lighter));
    EXPECT_TRUE(set_reading_params(engine_, id_, std::nullopt));
    EXPECT_FALSE(set_reading_params(engine_, id_, std::nullopt));
    // One change of the comments plus three of the reading colours (zero, lighter, none) make
    // four; the refused repeats add nothing.
    EXPECT_EQ(session().edit_count, 4u);
    EXPECT_FALSE(set_comments_hidden(engine_, 999, false));
}

}  // namespace
}  // namespace ts::engine
