// The rows of the Preferences dialog in real frames.
#include "ui/preferences/preference_rows.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "engine/date_formats.hpp"
#include "ui/testing/app_frames.hpp"

namespace ts::ui {
namespace {

// Starts the application's frames once per test, so that draw() can put a list into a window of
// known place and size.
struct PreferenceRows : ::testing::Test {
    AppFrames frames;
    PreferenceRows() { frames.start(); }
    // Draws `body` in a window at the top left.
    void draw(const std::function<void()>& body) {
        frames.shell.frame([&](ShellContext&) {
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::SetNextWindowSize(ImVec2(600, 800));
            ImGui::Begin("pieces");
            body();
            ImGui::End();
        });
    }
};

TEST_F(PreferenceRows, TheFirstDateLanguageEntryStandsForNoLanguage) {
    engine::Engine& engine = frames.app.documents.engine;
    // Starts from a set language, so the empty value at the end can only come from the pick.
    ASSERT_TRUE(engine::find_date_language(engine, "de"));
    ASSERT_TRUE(engine.date_language);
    ImVec2 first;
    const auto list = [&] {
        // Taken before the list draws, this is the first entry's top left corner; the click lands
        // 20 right and 6 below it.
        first = ImGui::GetCursorScreenPos();
        date_language_choices(engine, "Same as interface (English)");
    };
    draw(list);
    frames.shell.click(ImVec2(first.x + 20, first.y + 6));
    // An entry reports its pick only in a frame that draws it, so the list is drawn again after
    // the click.
    draw(list);
    draw(list);
    EXPECT_FALSE(engine.date_language) << "the dates follow the interface again";
}

}  // namespace
}  // namespace ts::ui
