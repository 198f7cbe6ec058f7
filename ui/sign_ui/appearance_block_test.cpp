// The appearance block in real frames: where the preview puts its parts,
// the texts it shows, the note about English labels, and the picture's
// texture made once for the dialog and freed with it.
#include "ui/sign_ui/appearance_block.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/signature_image.hpp"
#include "ui/app/app.hpp"
#include "ui/i18n/languages.hpp"
#include "ui/settings/testing/signature_pictures.hpp"
#include "ui/sign_ui/digital_id_list.hpp"
#include "ui/sign_ui/new_digital_id.hpp"
#include "ui/sign_ui/sign_area.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/logged_text.hpp"
#include "ui/testing/modal_windows.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

// Needs no frame, since the layout is plain arithmetic on the box.
TEST(AppearancePreview, ThePartsTakeTheirPlaces) {
    const ImRect box(ImVec2(0, 0), ImVec2(400, 96));
    const ImRect inner(ImVec2(10, 10), ImVec2(390, 86));
    const ImRect left(ImVec2(10, 10), ImVec2(194, 86));  // half of 380, less 6
    const struct {
        const char* what;
        bool graphic, lines, name;
        std::optional<ImRect> graphic_at, large_name_at;
        // 206 is the inner centre at 200 plus the half gap of 6; 10 is the inner left edge, used
        // when nothing takes the left half.
        float lines_left;
    } cases[] = {
        {"graphic and lines", true, true, true, left, std::nullopt, 206},
        {"a graphic without lines fills the inner area", true, false, true, inner, std::nullopt,
         10},
        {"the large name without a graphic", false, true, true, std::nullopt, left, 206},
        {"the large name alone", false, false, true, std::nullopt, left, 206},
        {"lines alone", false, true, false, std::nullopt, std::nullopt, 10},
    };
    // Two empty optionals count as equal, and an empty one never equals a rectangle. Exact
    // comparison works because the coordinates here are whole numbers that a float holds exactly.
    const auto same = [](const std::optional<ImRect>& a, const std::optional<ImRect>& b) {
        if (a.has_value() != b.has_value()) return false;
        return !a || (a->Min.x == b->Min.x && a->Min.y == b->Min.y && a->Max.x == b->Max.x &&
                      a->Max.y == b->Max.y);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const AppearancePreviewLayout layout =
            appearance_preview_layout(box, c.graphic, c.lines, c.name);
        EXPECT_TRUE(same(layout.inner, inner));
        EXPECT_TRUE(same(layout.graphic, c.graphic_at));
        EXPECT_TRUE(same(layout.large_name, c.large_name_at));
        EXPECT_EQ(layout.lines_left, c.lines_left);
    }
}

// Makes a real certificate, because the entry is built from one. The entry gets a fixed path of
// its own, not that of the local folder in which the ID was made.
DigitalIdEntry made_id(const char* name) {
    DigitalIdSetupForm form;
    form.name = name;
    form.password = form.confirm_password = "correct horse";
    form.key_algorithm = 3;
    TestFolder folder;
    return digital_id_entry_for("/ids/ada.p12",
                                make_new_digital_id(form, 1772366400, folder.path())->certificate);
}

// Runs the app in test frames with one digital ID in its settings. block_text() draws the block by
// itself for its text and height, while frames.frame() runs the whole app, with the dialog and its
// texture handling.
class AppearanceFrames : public ::testing::Test {
  protected:
    AppFrames frames;
    void SetUp() override {
        frames.app.synchronous_work = true;
        frames.start();
        frames.app.user_settings.digital_ids = {made_id("Ada Signer")};
    }
    // The language is set through a free function and not on the fixture's app, so it has to be
    // put back for the tests that follow, also when an assertion ends a test early.
    void TearDown() override { set_current_language(*find_language("en")); }

    // Starts signing on document 0 and jumps straight to the sign page. The settings a test wants
    // remembered must be in place before this call, as start_signing carries them into `pending`.
    void open_sign_page(SignaturePlacement placement) {
        start_signing(frames.app.sign, area_scope(frames.app), 0, placement, std::nullopt, false);
        frames.app.sign.pending->dialog_page = kSignPage;
    }
    // The block alone in a window of its own, as the toolkit's log reads
    // it, and its height.
    std::string block_text() {
        std::string text;
        // The window has the same size on every call, so text wraps alike and the heights of two
        // calls can be compared.
        frames.shell.frame([&](ShellContext&) {
            ImGui::SetNextWindowSize(ImVec2(560, 400));
            ImGui::Begin("appearance-test");
            // The distance the cursor travels over the block is its height, spacing included. The
            // note cannot be told by its text in every language, but it does make the block
            // taller.
            const float top = ImGui::GetCursorPosY();
            text = logged_text([&] {
                SignScope scope = sign_scope(frames.app.sign, area_scope(frames.app));
                signature_appearance_block(scope, *frames.app.sign.pending, "Ada Signer");
            });
            block_height = ImGui::GetCursorPosY() - top;
            ImGui::End();
        });
        return text;
    }
    float block_height = 0.0f;
    static std::size_t count(const std::string& text, std::string_view part) {
        std::size_t n = 0;
        // Goes on one character after each hit, so overlapping hits count too: "aa" is found twice
        // in "aaa".
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }
};

// The note is a wrapped label of its own below the preview: it shows as the
// block's extra height.
TEST_F(AppearanceFrames, TheNameShowsTwiceWithoutAGraphicAndTheNoteOnlyWhileLabelsFallBack) {
    open_sign_page({SignaturePlacement::Rectangle{{20, 20, 220, 80}}});
    std::string text = block_text();
    const float without_note = block_height;
    // Once as the large name on the left and once in the text lines on the right.
    EXPECT_EQ(count(text, "Ada Signer"), 2u) << text;
    EXPECT_EQ(count(text, "Digitally signed by"), 1u) << text;

    // A language without its label translations falls back, with the note
    // while "Labels" is ticked.
    set_current_language(*find_language("ja"));
    text = block_text();
    // The margin of 10 pixels asks for a real line of text and not just a small shift in spacing.
    EXPECT_GT(block_height, without_note + 10.0f) << "the note shows";
    EXPECT_EQ(count(text, "Digitally signed by"), 1u);
    frames.app.sign.pending->show_labels = false;
    text = block_text();
    EXPECT_EQ(block_height, without_note) << "no note without labels";
    EXPECT_EQ(count(text, "Digitally signed by"), 0u) << "the line goes, not only its label";

    // English never shows it; with a graphic the name is only a line.
    set_current_language(*find_language("en"));
    frames.app.sign.pending->show_labels = true;
    const auto picture = engine::decode_signature_image(testing::ink_on_white_png(60, 30)).value();
    // Both fields are set, as they are after choosing a picture: imported_image enables the
    // "Image" button, and graphic is what the preview draws.
    frames.app.sign.pending->imported_image = picture;
    frames.app.sign.pending->graphic = {SignatureGraphicChoice::Kind::Image, picture};
    text = block_text();
    EXPECT_EQ(block_height, without_note);
    // The graphic takes the place of the large name, so only the text line still has the name.
    EXPECT_EQ(count(text, "Ada Signer"), 1u) << text;
}

TEST_F(AppearanceFrames, ThePictureIsUploadedOnceAndFreedWithTheDialog) {
    const auto picture = engine::decode_signature_image(testing::ink_on_white_png(60, 30)).value();
    // Set before the page opens, because the remembered picture is taken over when signing starts.
    frames.app.user_settings.sign_graphic = {SignatureGraphicChoice::Kind::Image, picture};
    open_sign_page({SignaturePlacement::Rectangle{{20, 20, 220, 80}}});
    ASSERT_TRUE(frames.app.sign.pending->imported_image) << "the remembered picture comes back";
    // Read before the first frame of the dialog, so the difference counts its uploads alone. One
    // upload over four frames shows that the texture is kept and not made anew for each frame.
    const std::size_t uploads = frames.shell.uploads();
    for (int i = 0; i < 4; ++i) frames.frame();
    EXPECT_EQ(frames.shell.uploads() - uploads, 1u);
    ImGuiWindow* dialog = testing::modal_window(frames, "dialog");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(frames.app.sign.preview_texture.texture);
    const ImTextureID texture = imgui_texture(frames.app.sign.preview_texture.texture->id);
    // An upload alone would not prove that the picture is seen, so the dialog's own draw commands
    // are searched for its texture.
    EXPECT_TRUE(std::any_of(dialog->DrawList->CmdBuffer.begin(), dialog->DrawList->CmdBuffer.end(),
                            [&](const ImDrawCmd& command) { return command.TextureId == texture; }))
        << "the preview draws the picture";

    // Counted from just before the dialog closes: a difference of 0 would mean a texture left
    // behind, and 2 one release too many. The empty optional at the end shows that no stale ID
    // remains in the sign state.
    const std::size_t releases = frames.shell.releases();
    frames.shell.press_key(ImGuiKey_Escape);
    frames.frame();
    frames.frame();
    EXPECT_FALSE(frames.app.sign.pending);
    EXPECT_EQ(frames.shell.releases() - releases, 1u);
    EXPECT_FALSE(frames.app.sign.preview_texture.texture);
}

TEST_F(AppearanceFrames, AnInvisibleSignatureHasNoPreview) {
    const auto picture = engine::decode_signature_image(testing::ink_on_white_png(60, 30)).value();
    frames.app.user_settings.sign_graphic = {SignatureGraphicChoice::Kind::Image, picture};
    // A placement without a rectangle makes the signature invisible. The picture is remembered all
    // the same, so the missing upload comes from the placement and not from having nothing to
    // draw.
    open_sign_page({});
    const std::size_t uploads = frames.shell.uploads();
    frames.frame();
    frames.frame();
    // Without an open dialog the upload count would stay the same for the wrong reason.
    ASSERT_NE(testing::modal_window(frames, "dialog"), nullptr);
    EXPECT_EQ(frames.shell.uploads(), uploads);
    EXPECT_FALSE(frames.app.sign.preview_texture.texture);
}

}  // namespace
}  // namespace ts::ui
