#include "ui/editing/paragraph_backdrop.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "ui/canvas/document_view.hpp"
#include "ui/command_rules/availability.hpp"
#include "ui/comments/comment_tab_record.hpp"
#include "ui/document_files/document_tabs.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/editing/editing_tab_record.hpp"
#include "ui/editing/text_regions_step.hpp"
#include "ui/shell/fake_shell.hpp"
#include "ui/testing/one_page_app.hpp"

namespace ts::ui {
namespace {

// Keeps what it was given, so the test reads the picture's pixels.
class KeptPictures final : public TextureStore {
  public:
    ImTextureID upload(const render::RenderResult& raster) override {
        pictures.push_back(raster);
        return reinterpret_cast<ImTextureID>(std::uintptr_t(pictures.size()));
    }
    void release(ImTextureID texture) override { released.push_back(texture); }
    std::vector<render::RenderResult> pictures;
    std::vector<ImTextureID> released;
};

struct Inks {
    std::size_t dark = 0;
    std::size_t red = 0;
};
Inks inks_of(const render::RenderResult& picture) {
    Inks inks;
    for (const render::Rgba& p : picture.pixels) {
        inks.dark += p.r < 128 && p.g < 128 && p.b < 128;
        inks.red += p.r > 200 && p.g < 80 && p.b < 80;
    }
    return inks;
}

// Drives the backdrop until its picture is in; false after ten seconds.
bool picture_arrives(DocumentTab& tab, const engine::Session& session, float scale,
                     TextureStore& textures) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (drive_paragraph_backdrop(tab, session, scale, textures)) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// The page under the open paragraph is the page without it: its text gone,
// the red square kept. It is shown only for the document as it was taken
// from; another paragraph, a changed document or a closed editor lets it go.
TEST(ParagraphBackdrop, ThePageUnderTheEditorLacksTheParagraphAndFollowsTheEditor) {
    testing::OnePageApp doc;
    DocumentTab& tab = doc.app.documents.tabs[0];
    const engine::Session& session = *active_session(doc.app.documents);
    cached_text_regions_of(tab, session, 0);
    open_region_editor(tab, 0, 0);
    KeptPictures textures;
    ASSERT_TRUE(picture_arrives(tab, session, 2.0f, textures));
    ASSERT_TRUE(paragraph_backdrop_picture(tab, session));
    ASSERT_EQ(textures.pictures.size(), 1u);
    const render::RenderResult& picture = textures.pictures.back();
    EXPECT_EQ(picture.width, 400u) << "two pixels a point";
    const Inks inks = inks_of(picture);
    EXPECT_EQ(inks.dark, 0u) << "the paragraph's text is not in the picture";
    EXPECT_GT(inks.red, 4000u) << "the rest of the page is";

    // A larger zoom asks for a sharper picture of the same copy.
    ASSERT_TRUE(picture_arrives(tab, session, 3.0f, textures));
    ASSERT_EQ(textures.pictures.size(), 2u);
    EXPECT_EQ(textures.pictures.back().width, 600u);
    EXPECT_EQ(textures.released.size(), 1u) << "the first picture went";

    ASSERT_TRUE(apply_edit(edit_scope(doc.app), engine::edits::SetInfo{"Title", "Changed"}));
    EXPECT_FALSE(paragraph_backdrop_picture(tab, session)) << "the document changed";

    tool_record<EditingTabRecord>(tab).text_edit.reset();
    EXPECT_FALSE(drive_paragraph_backdrop(tab, session, 3.0f, textures));
    EXPECT_EQ(textures.released.size(), 2u);
    EXPECT_FALSE(tool_record<EditingTabRecord>(tab).paragraph_backdrop.key);
}

// A tab closed with the editor open lets the page under it go, and the
// picture of a stamp being dragged, as it does its page images.
TEST(ParagraphBackdrop, ClosingTheTabLetsItsPicturesGo) {
    FakeShell shell;
    testing::OnePageApp doc;
    doc.app.gui_context = shell.context().shared_from_this();
    DocumentTab& tab = doc.app.documents.tabs[0];
    const engine::Session& session = *active_session(doc.app.documents);
    cached_text_regions_of(tab, session, 0);
    open_region_editor(tab, 0, 0);
    ShellTextures textures(shell.context());
    ASSERT_TRUE(picture_arrives(tab, session, 1.0f, textures));
    render::RenderResult stamp;
    stamp.width = stamp.height = 2;
    stamp.pixels.resize(4);
    tool_record<CommentTabRecord>(tab).stamp_preview.background = textures.upload(stamp);
    const std::size_t releases = shell.releases();
    close_tab(area_scope(doc.app), 0);
    EXPECT_EQ(shell.releases() - releases, 2u) << "the backdrop and the stamp's background";
}

// Another paragraph opened while the copy for the last one is still being
// made lets that copy go on its own: the interface does not wait for it.
TEST(ParagraphBackdrop, DroppingAPreparationStillAtWorkDoesNotWaitForIt) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::unique_ptr<PreparingBackdrop> preparing =
        start_backdrop_preparation([released]() -> std::optional<engine::EditPreview> {
            released.wait();
            return std::nullopt;
        });
    const auto before = std::chrono::steady_clock::now();
    preparing.reset();
    const auto waited = std::chrono::steady_clock::now() - before;
    release.set_value();
    EXPECT_LT(waited, std::chrono::milliseconds(500));
}

TEST(ParagraphBackdrop, ScalesAreKeptInThousandthsWithinBounds) {
    EXPECT_EQ(backdrop_scale_key(1.5f), 1500u);
    EXPECT_EQ(backdrop_scale_key(100.0f), 8000u);
    EXPECT_EQ(backdrop_scale_key(0.0f), 50u);
    EXPECT_EQ(backdrop_scale_key(std::nanf("")), 1000u);
}

}  // namespace
}  // namespace ts::ui
