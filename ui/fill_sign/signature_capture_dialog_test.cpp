// The signature capture dialog over real frames of the program: a typed
// name painted, saved and held to its length, strokes drawn on the pad, a
// picture the test writes imported with its paper made transparent, and a
// photo scanned with the pointer showing what a press on it does; late picks
// and oversized files.
#include "ui/fill_sign/signature_capture_dialog.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "cos/testing/save_oracle.hpp"
#include "engine/save_session.hpp"
#include "ui/app/app.hpp"
#include "ui/app/app_state.hpp"
#include "ui/app/dispatcher.hpp"
#include "ui/comments/comment_layer_state.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/fill_sign/signature_import.hpp"
#include "ui/forms/form_tool_ids.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/settings/testing/signature_pictures.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/gray_page.hpp"
#include "ui/testing/modal_windows.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"
#include "ui/toolkit/pointer.hpp"

namespace ts::ui {
namespace {

// GLFW's own numbers, because press_shortcut is given a GLFW key and modifier here, while
// press_key below takes an ImGui key.
constexpr int kGlfwKeyZ = 90;
constexpr int kGlfwControl = 2;

// Each test starts with the dialog already open on a one-page document, on the Type tab and with
// "Ada" filled in. A test that needs another tab either clicks it with choose_tab or writes
// capture().tab and draws a frame.
class CaptureDialog : public ::testing::Test {
  protected:
    // The order matters: the document and the author are in place before the command runs, because
    // the opening dialog takes its prefilled name from the author. The assertions are fatal, so
    // when the dialog doesn't show, the test body is skipped and never dereferences a null window.
    void SetUp() override {
        // One blank 600 x 800 point page.
        const cos::Bytes blank = render::fixtures::make_pdf(
            std::vector<render::fixtures::TestPage>{{"/MediaBox [0 0 600 800]", "<< >>", ""}});
        open_paths(area_scope(app), testing::write_file(folder.path() / "a.pdf",
                                                        std::string(blank.begin(), blank.end())));
        frames.start();
        app.comment_tools.author = "Ada";
        ASSERT_TRUE(run_command(app, "sign.fill.signature"));
        frames.frame();
        frames.frame();
        ASSERT_NE(window(), nullptr) << "the dialog shows";
    }
    // Looked up anew on every call and null while no dialog shows, so the result isn't kept across
    // frames.
    ImGuiWindow* window() { return testing::modal_window(frames, "dialog"); }
    // A button of the dialog, named as the widgets name theirs.
    ImVec2 find_button(std::string_view label) { return find(std::string(label) + "##button"); }
    // A miss records a failure but doesn't stop the test. The caller then gets (-1, -1), a point
    // outside the dialog, so a click that follows presses nothing in it.
    ImVec2 find(std::string_view label, float x = 12.0f) {
        const std::string id(label);
        const auto at = testing::find_item(frames, window(), id.c_str(), x);
        EXPECT_TRUE(at) << label;
        return at.value_or(ImVec2(-1, -1));
    }
    // A tab button: the row of "Type", searched across once the card has
    // taken the size a picture that just came in gives it.
    void choose_tab(std::string_view label) {
        frames.frame();
        frames.frame();
        const ImVec2 row = find_button(tr_ctx("signature pad", "Type"));
        // ImGui hashes the label together with the window's own id, so this matches a button
        // submitted directly in the window, with no id pushed around it.
        const ImGuiID id = window()->GetID((std::string(label) + "##button").c_str());
        // Steps of 4 px over 400 px make at most 100 probes, fine enough for a button wider than 4
        // px. HoveredId is worked out while a frame is built, so each move needs its own frame
        // before the id is read. The click then lands on the very point that was hovered.
        for (float x = row.x; x < row.x + 400; x += 4) {
            frames.shell.move_pointer(ImVec2(x, row.y));
            frames.frame();
            if (ImGui::GetCurrentContext()->HoveredId == id) {
                testing::click_at(frames, ImVec2(x, row.y));
                return;
            }
        }
        ADD_FAILURE() << "no tab " << label;
    }
    void apply() {
        // An auto-sized card takes a new size in its second frame (a
        // picture that just came in makes it taller): the button is found
        // where it then stands.
        frames.frame();
        frames.frame();
        // The list must match the dialog's button row, since the click position is worked out from
        // it. Index 0 in the next call is Apply.
        const std::array<RowButton, 2> buttons{RowButton{tr("Apply"), true},
                                               RowButton{tr("Cancel"), false}};
        testing::click_at(frames, testing::row_button_centre(frames, "dialog", buttons, 0));
    }
    // Frames until `done`, as the window would draw them while a worker runs.
    bool frames_until(const std::function<bool()>& done) {
        // The limit turns a worker that never answers into a failed assertion instead of a hanging
        // test. The steady clock keeps it right when the system time changes.
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done() && std::chrono::steady_clock::now() < give_up) {
            frames.frame();
            // The short sleep leaves the worker some processor time between frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Asked once more after the loop, so a condition met by the last frame still counts
        // although the time is up.
        return done();
    }
    // Dereferenced without a check, so it needs a capture to exist. Tests that look at the outcome
    // of Apply read user_settings instead.
    SignatureCaptureState& capture() { return *app.fill_sign.capture; }
    // Looks for the texture in the draw commands of the last frame, so a frame has to be drawn
    // after the picture changes and before this is asked. The window's own draw list is searched,
    // not those of child windows.
    bool window_draws_texture(const std::optional<SignatureTexture>& texture) {
        if (!texture || !window()) return false;
        for (const ImDrawCmd& command : window()->DrawList->CmdBuffer)
            if (command.TextureId == imgui_texture(texture->id)) return true;
        return false;
    }

    // Declaration order counts twice here: `app` refers into `frames`, so it must come after it,
    // and members are destroyed in reverse, so the program goes before the folder holding its open
    // document.
    TestFolder folder;
    AppFrames frames;
    App& app = frames.app;
};

TEST_F(CaptureDialog, ATypedNameIsPaintedAndSaved) {
    EXPECT_EQ(capture().text, "Ada");
    EXPECT_EQ(capture().tab, SignatureCaptureTab::Type);
    // The cache keeps the graphic next to the texture painted from it, so the test can check both
    // what was painted and that the window draws it.
    const SignatureTextureCache& cache = app.fill_sign.dialog_cache;
    ASSERT_TRUE(cache.graphic);
    EXPECT_TRUE(sign_graphic_eq(*cache.graphic, TypedGraphic{"Ada"}));
    EXPECT_TRUE(window_draws_texture(cache.texture)) << "the preview paints the typed name";
    EXPECT_EQ(cache.texture->width, kTypedPreviewWidth);

    apply();
    ASSERT_TRUE(app.user_settings.signature);
    EXPECT_TRUE(sign_graphic_eq(*app.user_settings.signature, TypedGraphic{"Ada"}));
    EXPECT_FALSE(app.requests.dialog) << "Apply closes the dialog";
    // Apply also switches to the signature tool, so the next click on the page places what was
    // just saved.
    EXPECT_EQ(app.workspace.page_tool, (PageTool{PageToolKind::FillSign, kFillSignSignature, 0}));
    EXPECT_EQ(write_settings(app).find(R"("signature_text":"Ada")") != std::string::npos, true);
}

TEST_F(CaptureDialog, TheNameFieldTakesTheKeysAndEnterApplies) {
    // Typed with no click into the field first. Were the prefilled name not selected, the field
    // would now read "AdaAda L".
    testing::type_text(frames, "Ada L");
    frames.frame();
    EXPECT_EQ(capture().text, "Ada L")
        << "the field has the keyboard from the start, the prefilled name selected";
    frames.shell.press_key(ImGuiKey_Enter);
    frames.frame();
    frames.frame();
    ASSERT_TRUE(app.user_settings.signature);
    EXPECT_TRUE(sign_graphic_eq(*app.user_settings.signature, TypedGraphic{"Ada L"}));
    EXPECT_FALSE(app.requests.dialog);
}

TEST_F(CaptureDialog, TheNameFieldHoldsAtMost256CharactersAlsoFromOneFrame) {
    // 300 two-byte characters in one frame, as a paste brings them,
    // replace the selected name.
    std::string many;
    // 300 characters of two bytes are 600 bytes. The field must keep 256 characters, which is 512
    // bytes: a limit counted in bytes would stop at 128 characters, and a cut in the middle of a
    // character would leave broken UTF-8.
    for (int i = 0; i < 300; ++i) many += "\u00e9";
    testing::type_text(frames, many.c_str());
    frames.frame();
    std::string kept;
    for (std::size_t i = 0; i < kMaxTypedSignatureCharacters; ++i) kept += "\u00e9";
    EXPECT_EQ(capture().text, kept);
    EXPECT_TRUE(signature_capture_usable(capture()));
    // The earlier typing replaced the selection, so this "x" is an addition to a full field and
    // has to be turned away.
    testing::type_text(frames, "x");
    frames.frame();
    EXPECT_EQ(capture().text, kept) << "no 257th";
}

TEST_F(CaptureDialog, APictureDroppedOnTheImageTabIsImported) {
    const cos::Bytes png = testing::ink_on_white_png(60, 30);
    const std::string path =
        testing::write_file(folder.path() / "drop.png", std::string(png.begin(), png.end()));
    capture().tab = SignatureCaptureTab::Image;
    // Draws the Image tab once, so it is the page shown when the drop arrives.
    frames.frame();
    // The drop is placed in the input of the coming frame, as the window would report it. Loading
    // may take longer than that one frame, which is why the test then waits for the picture.
    frames.shell.context().frame_input().dropped_files = {path};
    frames.frame();
    ASSERT_TRUE(frames_until([&] { return capture().picture.has_value(); }));
    EXPECT_EQ(capture().picture->width, 60u);
}

TEST_F(CaptureDialog, StrokesAreDrawnOnThePadAndCtrlZTakesTheLastBack) {
    choose_tab(tr("Draw"));
    ASSERT_EQ(capture().tab, SignatureCaptureTab::Draw);
    const ImVec2 pad = find("signature-pad");
    // Eleven positions, dx from 0 to 200 in steps of 20, while y moves 20 px down the screen. The
    // button is held again before each frame, so the positions join into one stroke.
    for (float dx = 0; dx <= 200; dx += 20) {
        frames.shell.hold_pointer(ImVec2(pad.x + dx, pad.y + dx / 10));
        frames.frame();
    }
    // A frame without hold_pointer ends the stroke before it is counted.
    frames.frame();
    ASSERT_EQ(capture().strokes.size(), 1u);
    const auto& stroke = capture().strokes.front();
    // Fewer than the eleven positions are accepted, so the pad may leave out some points without
    // failing the test.
    EXPECT_GT(stroke.size(), 5u);
    for (const auto& [x, y] : stroke) {
        EXPECT_GE(x, 0.0f);
        EXPECT_LE(x, 1.0f);
        EXPECT_GE(y, 0.0f);
        // Both axes use the pad's width as their unit, so x runs to 1 and y to height divided by
        // width. This keeps a stroke's proportions whatever the pad's size on screen.
        EXPECT_LE(y, kSignaturePadHeight / kSignaturePadWidth);
    }
    // The pointer moved down the screen, where ImGui's y grows, so the first point has the larger
    // pad y.
    EXPECT_GT(stroke.front()[1], stroke.back()[1]) << "pad units grow upward";

    frames.shell.press_shortcut(kGlfwKeyZ, kGlfwControl);
    frames.frame();
    EXPECT_TRUE(capture().strokes.empty()) << "Ctrl+Z undoes the stroke";
    frames.frame();

    for (float dx = 0; dx <= 100; dx += 25) {
        frames.shell.hold_pointer(ImVec2(pad.x + dx, pad.y));
        frames.frame();
    }
    frames.frame();
    // Copied before Apply, because the dialog closes then and its state is no longer something to
    // compare with.
    const Strokes drawn = capture().strokes;
    apply();
    ASSERT_TRUE(app.user_settings.signature);
    EXPECT_TRUE(sign_graphic_eq(*app.user_settings.signature, DrawnGraphic{drawn}));
}

TEST_F(CaptureDialog, APictureIsImportedWithItsPaperTransparent) {
    const std::string path = testing::write_file(folder.path() / "ink.png", [] {
        const cos::Bytes png = testing::ink_on_white_png(200, 100);
        return std::string(png.begin(), png.end());
    }());
    choose_tab(tr("Image"));
    ASSERT_EQ(capture().tab, SignatureCaptureTab::Image);
    // The answer the file dialog would give. It has to be set before the click that asks for it.
    app.transfers.preset_file_answer = std::vector<std::string>{path};
    testing::click_at(frames, find_button(tr("Browse…")));
    ASSERT_TRUE(frames_until([&] { return capture().picture.has_value(); }));
    const engine::SignatureImage& picture = *capture().picture;
    ASSERT_EQ(picture.width, 200u);
    const auto alpha = [&](std::uint32_t x, std::uint32_t y) {
        // Four bytes a pixel, row after row, alpha last. For (100, 50) in a picture 200 wide: (50
        // * 200 + 100) * 4 + 3 = 40403. The index is widened to size_t before it is multiplied.
        return (*picture.rgba)[(std::size_t{y} * picture.width + x) * 4 + 3];
    };
    EXPECT_EQ(alpha(5, 5), 0) << "the paper is gone";
    EXPECT_EQ(alpha(100, 50), 255) << "the ink stays";
    // The wait ends as soon as the picture is in the state, so one more frame is drawn to be sure
    // the preview has painted it.
    frames.frame();
    EXPECT_TRUE(window_draws_texture(app.fill_sign.dialog_cache.texture));

    apply();
    ASSERT_TRUE(app.user_settings.signature);
    EXPECT_TRUE(std::holds_alternative<ImageGraphic>(*app.user_settings.signature));
}

TEST_F(CaptureDialog, APhotoIsScannedBeforeItCanBeApplied) {
    const std::string path = testing::write_file(folder.path() / "photo.png", [] {
        const cos::Bytes png = testing::ink_on_white_png(600, 400);
        return std::string(png.begin(), png.end());
    }());
    choose_tab(tr("Scan"));
    ASSERT_EQ(capture().tab, SignatureCaptureTab::Scan);
    EXPECT_FALSE(capture().scan);
    EXPECT_FALSE(signature_capture_usable(capture())) << "no photo, no Apply";
    app.transfers.preset_file_answer = std::vector<std::string>{path};
    testing::click_at(frames, find_button(tr("Choose photo…")));
    // Waiting for a result alone wouldn't do: a quick scan may deliver one first with result_final
    // unset, and Apply stays off until the full scan is in and nothing is running or queued.
    ASSERT_TRUE(frames_until([&] { return signature_capture_usable(capture()); }))
        << "usable once the full scan is in";
    EXPECT_TRUE(capture().scan->result_final);
    // A copy, as the scan belongs to the dialog that Apply closes. It is compared with the saved
    // graphic afterwards.
    const engine::SignatureImage picture = *capture().scan->result;
    EXPECT_LT(picture.width, 600u) << "only the ink's part of the photo";
    apply();
    ASSERT_TRUE(app.user_settings.signature);
    EXPECT_TRUE(sign_graphic_eq(*app.user_settings.signature, ImageGraphic{picture}));
}

TEST_F(CaptureDialog, TheChosenPictureAndTheScannedSignatureKeepToTheirPages) {
    // The two files differ in width, 600 and 90, so the width alone tells later which picture a
    // page holds.
    const auto write_png = [&](const char* name, std::uint32_t width, std::uint32_t height) {
        const cos::Bytes png = testing::ink_on_white_png(width, height);
        return testing::write_file(folder.path() / name, std::string(png.begin(), png.end()));
    };
    const std::string photo = write_png("photo.png", 600, 400);
    const std::string chosen = write_png("chosen.png", 90, 40);

    choose_tab(tr("Scan"));
    app.transfers.preset_file_answer = std::vector<std::string>{photo};
    testing::click_at(frames, find_button(tr("Choose photo…")));
    ASSERT_TRUE(frames_until([&] { return signature_capture_usable(capture()); }));
    choose_tab(tr("Image"));
    ASSERT_EQ(capture().tab, SignatureCaptureTab::Image);
    // The scan's signature lives in scan->result and the chosen picture in `picture`. If scanning
    // wrote to the second, the Image page would offer a signature nobody chose there.
    EXPECT_FALSE(capture().picture);
    EXPECT_FALSE(signature_capture_usable(capture())) << "the scan is no chosen picture";

    app.transfers.preset_file_answer = std::vector<std::string>{chosen};
    testing::click_at(frames, find_button(tr("Browse…")));
    ASSERT_TRUE(frames_until([&] { return capture().picture.has_value(); }));
    choose_tab(tr("Scan"));
    // Coming back to the page may start a new scan, so the test waits until the result is usable
    // again before it reads it.
    ASSERT_TRUE(frames_until([&] { return signature_capture_usable(capture()); }))
        << "the photo is still there and scanned again";
    ASSERT_TRUE(capture().scan->result);
    EXPECT_NE(capture().scan->result->width, 90u) << "the Scan page shows its own result";

    choose_tab(tr("Image"));
    ASSERT_TRUE(capture().picture);
    EXPECT_EQ(capture().picture->width, 90u) << "the chosen picture outlived the scan";
    frames.frame();
    ASSERT_TRUE(app.fill_sign.dialog_cache.graphic);
    EXPECT_TRUE(
        sign_graphic_eq(*app.fill_sign.dialog_cache.graphic, ImageGraphic{*capture().picture}))
        << "the Image page paints the chosen picture";
    // Both pages now hold a usable picture, so what is saved shows that Apply goes by the tab on
    // screen: 90 px wide, the chosen one.
    apply();
    ASSERT_TRUE(app.user_settings.signature);
    const auto* saved = std::get_if<ImageGraphic>(&*app.user_settings.signature);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->picture.width, 90u);
}

TEST_F(CaptureDialog, ThePointerOverThePhotoShowsWhatAPressThereDoes) {
    const std::string path = testing::write_file(folder.path() / "photo.png", [] {
        const cos::Bytes png = testing::ink_on_white_png(600, 400);
        return std::string(png.begin(), png.end());
    }());
    choose_tab(tr("Scan"));
    app.transfers.preset_file_answer = std::vector<std::string>{path};
    testing::click_at(frames, find_button(tr("Choose photo…")));
    // The scan has to be over before the frame is replaced below, so no worker is busy with the
    // old frame while the pointer is tested.
    ASSERT_TRUE(frames_until([&] { return capture().scan && !capture().scan->running; }));
    ASSERT_EQ(capture().scan->photo->width, 600u);
    // Set by hand, so the corners' places on screen can be worked out: 200 pixels across and down,
    // starting at (200, 100) in the photo.
    capture().scan->frame = engine::FrameRect{200, 100, 200, 200};

    // The photo area's middle: its row found down the window, its ends across.
    const ImVec2 row = find("photo-area");
    const ImGuiID area = window()->GetID("photo-area");
    std::optional<float> left, right;
    // Moves across the whole window one pixel at a time and keeps the first and last x where the
    // area is hovered. Their mean is the area's middle, however wide the card is.
    for (float x = window()->Pos.x; x < window()->Pos.x + window()->Size.x; x += 1.0f) {
        frames.shell.move_pointer(ImVec2(x, row.y));
        frames.frame();
        if (ImGui::GetCurrentContext()->HoveredId != area) continue;
        if (!left) left = x;
        right = x;
    }
    ASSERT_TRUE(left && right);
    // 600 x 400 fitted into the area less 8 px a side (444 x 214): 0.535 px
    // a pixel, the frame from (107, 53.5) to (214, 160.5) of a 321 x 214 photo.
    const ImVec2 photo((*left + *right) / 2 - 160.5f, row.y - 107.0f);
    // The corner cases lie 4 px inside the frame, such as (111, 57.5) for the corner at (107,
    // 53.5), and opposite corners share a shape. (160.5, 107) is the frame's centre, where a press
    // moves it. (27, 27) and (300, 200) are on the photo but outside the frame, and x = -30 is in
    // the area's empty margin beside the photo.
    const struct {
        ImVec2 at;  // from the photo's top left
        PointerShape shape;
    } cases[] = {
        {{111, 57.5f}, PointerShape::ResizeNwSe}, {{210, 156.5f}, PointerShape::ResizeNwSe},
        {{210, 57.5f}, PointerShape::ResizeNeSw}, {{111, 156.5f}, PointerShape::ResizeNeSw},
        {{160.5f, 107}, PointerShape::Grab},      {{27, 27}, PointerShape::Crosshair},
        {{300, 200}, PointerShape::Crosshair},    {{-30, 107}, PointerShape::Default},
    };
    ImGuiContext* context = frames.shell.context().imgui();
    for (const auto& c : cases) {
        frames.shell.move_pointer(ImVec2(photo.x + c.at.x, photo.y + c.at.y));
        // The shape is chosen while the frame is built, so it is read after the frame that saw the
        // pointer's new place.
        frames.frame();
        EXPECT_EQ(frame_pointer_shape(context), c.shape) << c.at.x << ", " << c.at.y;
    }
}

TEST_F(CaptureDialog, APickForAnotherDialogIsDropped) {
    const std::string path = testing::write_file(folder.path() / "ink.png", [] {
        const cos::Bytes png = testing::ink_on_white_png(20, 10);
        return std::string(png.begin(), png.end());
    }());
    capture().tab = SignatureCaptureTab::Image;
    // The pick notes which dialog asked for the file. The cases change one thing about that dialog
    // before the answer arrives, and each change alone must be enough to drop it.
    const SignaturePick pick = signature_pick_for(capture(), app.requests.dialog_changes);
    const struct {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"switched to Scan", [&] { capture().tab = SignatureCaptureTab::Scan; }},
        {"reopened", [&] { ++app.requests.dialog_changes; }},
        {"the other graphic", [&] { capture().initials = true; }},
    };
    for (const auto& c : cases) {
        // Undoes the previous case's change, so a refusal can't come from a leftover tab or
        // initials flag.
        capture() = typed_signature_from_name(false, "Ada");
        capture().tab = SignatureCaptureTab::Image;
        const std::uint64_t generation = app.requests.dialog_changes;
        c.change();
        signature_picture_picked(pick, app.requests, app.fill_sign, {path}, app.gui_context);
        EXPECT_FALSE(app.fill_sign.loading) << c.name;
        // The counter lives outside the capture state, so the reset above doesn't cover it. Left
        // raised, it would make the next case pass for the wrong reason.
        app.requests.dialog_changes = generation;
    }
    // A new state object with the same tab and kind: the pick is matched by these values and the
    // counter, not by the object it was made from.
    capture() = typed_signature_from_name(false, "Ada");
    capture().tab = SignatureCaptureTab::Image;
    signature_picture_picked(pick, app.requests, app.fill_sign, {}, app.gui_context);
    EXPECT_FALSE(app.fill_sign.loading) << "a cancelled dialog changes nothing";
    // The counterpart to the cases above: the same pick and path are taken when nothing has
    // changed, so the refusals were due to the changes.
    signature_picture_picked(pick, app.requests, app.fill_sign, {path}, app.gui_context);
    EXPECT_TRUE(app.fill_sign.loading) << "the same dialog takes it";
}

TEST_F(CaptureDialog, TheSignatureToolPutsTheSavedSignatureOnThePage) {
    apply();
    ASSERT_TRUE(app.user_settings.signature);
    DocumentTab& tab = app.documents.tabs.at(app.documents.active_tab.value());
    const engine::DocumentId id = tab.document_id;
    // Puts the click straight into the comment layer's state, first page at (100, 500) in PDF
    // points, so the test needn't know where the page lies on screen.
    tool_record<CommentLayerState>(tab).fill_sign_at =
        std::pair{std::uint64_t{0}, PdfPoint{100, 500}};
    ASSERT_TRUE(frames_until([&] {
        // Looked up in every frame and checked for null, as the pointer may not last from one
        // frame to the next.
        const engine::Session* session = engine::find_session(app.documents.engine, id);
        return session && session->edit_count > 0;
    })) << "the click adds the signature";
    const auto saved = engine::save_rewritten(app.documents.engine, id);
    ASSERT_TRUE(saved);
    // The first star unwraps the save's result, the second follows the pointer to the bytes.
    const auto check = cos::testing::qpdf_check(**saved);
    EXPECT_EQ(check.exit_code, 0) << check.output;
    const std::string pdf = testing::write_file(folder.path() / "signed-by-hand.pdf",
                                                std::string((*saved)->begin(), (*saved)->end()));
    const testing::GrayPage page = testing::drawn_page(pdf, folder.path() / "page.pgm");
    // Keeps `row` above zero. A page of the wrong height stops the test here.
    ASSERT_GT(page.height, 500);
    // PDF y grows from the bottom and rows count from the top, at one pixel a point: 800 - 500 =
    // row 300.
    const int row = page.height - 500;  // the click, in rows from the top
    // The name's outlines, filled: a few hundred pixels of ink.
    EXPECT_GT(page.dark_in(100, row - 17, 251, row + 17), 100) << "the typed name is drawn there";
    // The name is looked for in rows 283 to 317, and everything above 280 and below 320 must be
    // blank. The few rows between are not counted, so a soft edge there fails nothing.
    EXPECT_EQ(page.dark_in(0, 0, page.width, row - 20) +
                  page.dark_in(0, row + 20, page.width, page.height),
              0)
        << "and nowhere else";
}

TEST(SignatureImport, FilesAreRefusedWithTheirTexts) {
    TestFolder folder;
    cos::Bytes big = testing::ink_on_white_png(20, 10);
    // 5 << 20 is 5242880 bytes, over the limit of 4 MiB (4194304). The picture itself is just 20 x
    // 10, so its size in bytes is what gets it refused.
    big.resize(5u << 20, 0);
    const std::string big_path =
        testing::write_file(folder.path() / "big.png", std::string(big.begin(), big.end()));
    // Named .png but holding plain text: the content decides, not the ending.
    const std::string text_path = testing::write_file(folder.path() / "note.png", "hello");
    const struct {
        std::string path;
        const char* error;
    } cases[] = {
        {big_path,
         "Choose an image smaller than 4 MiB and 32 megapixels (at most 8192 pixels per side)."},
        {text_path, "Choose a PNG or JPEG image."},
    };
    for (const auto& c : cases) {
        const PictureLoadOutcome outcome = load_signature_file(c.path, false);
        const auto& picture = std::get<0>(outcome);
        ASSERT_FALSE(picture) << c.path;
        EXPECT_EQ(picture.error(), c.error);
    }
    const PictureLoadOutcome missing =
        load_signature_file((folder.path() / "none.png").string(), false);
    ASSERT_FALSE(std::get<0>(missing));
    // The beginning alone is compared, so the test doesn't depend on the reason that follows it.
    EXPECT_TRUE(std::get<0>(missing).error().starts_with("Couldn't read the signature image: "));

    SignatureCaptureState state;
    NoticeState notice;
    // A refused import goes into the notice with its reason after a fixed opening and leaves the
    // state without a picture, so Apply stays off.
    import_signature_image(state, notice,
                           std::unexpected(std::string("Choose a PNG or JPEG image.")));
    EXPECT_EQ(notice.notice.value_or(""),
              "Couldn't import the signature image: Choose a PNG or JPEG image.");
    EXPECT_FALSE(state.picture);
}

}  // namespace
}  // namespace ts::ui
