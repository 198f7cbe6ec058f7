// The image commands on an open document: moves, crops and deletes saved
// and read back by mutool and MuPDF, copies refused by the document's
// permissions, by the engine or by the file system, a stale selection,
// redaction marks and links on an image.
#include "ui/editing/image_commands.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>

#include "cos/testing/save_oracle.hpp"
#include "edit/testing/image_pages.hpp"
#include "engine/save_session.hpp"
#include "engine/session_queries.hpp"
#include "engine/testing/session_files.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "render/testing/mupdf_reference.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/editing/editing_tab_record.hpp"
#include "ui/editing/image_file_copy.hpp"
#include "ui/editing/image_overlay.hpp"
#include "ui/editing/undo_redo.hpp"
#include "ui/page_tools/image_menu_actions.hpp"
#include "ui/page_tools/page_tool_requests.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/environment_variable.hpp"
#include "ui/testing/test_folder.hpp"
#include "ui/zoom_snap/testing/fake_clipboard.hpp"

namespace ts::ui {
namespace {

// Gives each test a whole App with a fake image clipboard, whose call count and refusal the test
// can read and set. A test calls open first; the helpers then work on that document's first page
// and on tab 0, and apply always addresses image 0.
struct ImageCommands : ::testing::Test {
    AppFrames frames;
    App& app = frames.app;
    engine::DocumentId id = 0;
    std::shared_ptr<testing::FakeImageClipboard> clipboard =
        std::make_shared<testing::FakeImageClipboard>();

    void open(const std::string& file) {
        // The fixture keeps its own share of the fake, so tests can still reach it after the app
        // has taken it.
        app.snapshots.image_clipboard = clipboard;
        id = engine::testing::open_in(app.documents.engine, engine::testing::shared(file),
                                      "Q3 report.final.pdf");
        // A fatal assertion returns from this helper, before the session lookup below is
        // dereferenced for an id that was never given out.
        ASSERT_NE(id, 0u);
        app.documents.tabs.push_back(
            new_tab(id, session_pages(*engine::find_session(app.documents.engine, id)),
                    app.documents.default_view));
        app.documents.active_tab = 0;
    }
    engine::Session& session() { return *engine::find_session(app.documents.engine, id); }
    std::vector<edit::ImagePlacement> images() { return engine::page_images(session(), 0); }
    std::string notice() const { return app.notice.notice.value_or(""); }
    // Records the bounds the image has at this moment, so a later edit or undo that moves it makes
    // the selection stale. The at() call throws when the page has no such image.
    void select(std::uint64_t image) {
        ImageSelection& s = tool_record<EditingTabRecord>(app.documents.tabs[0]).image_selection;
        s = {};
        s.mode = ImageMode::Selected;
        s.image = image;
        s.bounds_at_selection = images().at(image).bounds;
    }
    bool apply(engine::edits::ImageOp op) {
        return apply_edit(edit_scope(app), engine::edits::ImageOperation{std::move(op), 0, 0});
    }
    // This helper returns a value, so it can't use a fatal assertion. It records the failure with
    // its message and hands back an empty file.
    std::vector<std::uint8_t> saved() {
        const auto bytes = engine::save_rewritten(app.documents.engine, id);
        EXPECT_TRUE(bytes) << (bytes ? "" : bytes.error().message());
        if (!bytes) return {};
        return {(*bytes)->begin(), (*bytes)->end()};
    }
};

// The first page's content as mutool shows it: the stream, or the streams
// of its /Contents array one after the other.
std::string shown_content(const std::vector<std::uint8_t>& file) {
    cos::testing::TempFile temp(cos::Bytes(file.begin(), file.end()));
    const auto show = [&](const std::string& path) {
        const auto shown =
            cos::testing::run_command("mutool show -b " + temp.path().string() + " " + path);
        EXPECT_EQ(shown.exit_code, 0) << shown.output;
        return shown.output;
    };
    const std::string whole = show("pages/1/Contents");
    // An array prints with a leading bracket, and its streams then have to be fetched one by one.
    // Anything else is already the content itself.
    if (!whole.starts_with("[")) return whole;
    std::string content;
    for (int i = 0; i < 16; ++i) {
        const std::string part = show("pages/1/Contents/" + std::to_string(i));
        if (part.starts_with("null")) break;
        // The line break keeps the last operator of one stream from running into the first of the
        // next.
        content += part + "\n";
    }
    return content;
}

// Whether MuPDF draws the page point (PDF space, 200 × 200 page at scale 1)
// red.
bool red_at(const render::fixtures::ReferenceRaster& raster, int x, int y) {
    // PDF heights grow upwards while raster rows run down from the top. The point (70, 140) lies
    // in row 60, so its three bytes start at (60 × 200 + 70) × 3 = 36210. A y of 0 would name row
    // 200, one past the last, so y has to be at least 1.
    const std::size_t at = (static_cast<std::size_t>(200 - y) * raster.width + x) * 3;
    return raster.rgb[at] > 200 && raster.rgb[at + 1] < 60 && raster.rgb[at + 2] < 60;
}

// Three edits build on each other: the crop takes the upper half of the rectangle the move
// produced, and the delete removes what is left. After each one the saved bytes are drawn by MuPDF
// and the engine's own image list is checked too, so the file and the session have to agree.
TEST_F(ImageCommands, MovedCroppedAndDeletedImagesAsSavedAndDrawn) {
    open(edit::testing::one_placed_image_pdf());
    ASSERT_EQ(images().size(), 1u);
    ASSERT_TRUE(apply(engine::edits::ImageMove{{50, 110, 90, 170}}));
    {
        const auto file = saved();
        const std::string content = shown_content(file);
        EXPECT_NE(content.find("Do"), std::string::npos) << content;
        render::fixtures::MupdfReference mupdf(file);
        const auto raster = mupdf.render(0, 1.0f);
        ASSERT_EQ(raster.width, 200);
        // (70, 140) is the centre of the new rectangle. (25, 175) lies outside it, so red there
        // would mean that the old drawing was still in the file.
        EXPECT_TRUE(red_at(raster, 70, 140)) << "the image's new place";
        EXPECT_FALSE(red_at(raster, 25, 175)) << "its old place";
        ASSERT_EQ(images().size(), 1u);
        const cos::Rect b = images()[0].bounds;
        EXPECT_NEAR(b.x0, 50, 0.01);
        EXPECT_NEAR(b.y0, 110, 0.01);
        EXPECT_NEAR(b.x1, 90, 0.01);
        EXPECT_NEAR(b.y1, 170, 0.01);
    }
    ASSERT_TRUE(apply(engine::edits::ImageCrop{{50, 140, 90, 170}}));
    {
        const auto file = saved();
        render::fixtures::MupdfReference mupdf(file);
        const auto raster = mupdf.render(0, 1.0f);
        // Both points lie inside the moved image, which spans heights 110 to 170. Only the first
        // is above the crop's lower edge at 140.
        EXPECT_TRUE(red_at(raster, 70, 160)) << "inside the crop";
        EXPECT_FALSE(red_at(raster, 70, 120)) << "cropped away";
        ASSERT_EQ(images().size(), 1u);
        // Cropping shows in the visible box. The assertion has to come first, because the next
        // line reads through the optional.
        ASSERT_TRUE(images()[0].visible_box);
        EXPECT_NEAR(images()[0].visible_box->y0, 140, 0.01);
    }
    ASSERT_TRUE(apply(engine::edits::ImageDelete{}));
    {
        const auto file = saved();
        EXPECT_EQ(shown_content(file).find("/Im1 Do"), std::string::npos);
        render::fixtures::MupdfReference mupdf(file);
        const auto raster = mupdf.render(0, 1.0f);
        EXPECT_FALSE(red_at(raster, 70, 160));
        EXPECT_TRUE(images().empty());
    }
}

TEST_F(ImageCommands, AStaleSelectionRefusesWithTheNotice) {
    open(edit::testing::one_placed_image_pdf());
    select(0);
    // Shows that a fresh selection passes, so the refusal further down can only come from what
    // happens in between.
    ASSERT_TRUE(image_selection_current(app.documents, app.notice, app.documents.tabs[0]));
    ASSERT_TRUE(apply(engine::edits::ImageMove{{50, 110, 90, 170}}));
    select(0);  // selected at its new place
    undo(edit_scope(app), app.combine);  // the image goes back under the selection
    // The check does more than answer: on a stale selection it also sets the notice and clears the
    // selection mode, as the next two expectations show.
    EXPECT_FALSE(image_selection_current(app.documents, app.notice, app.documents.tabs[0]));
    EXPECT_EQ(notice(), "The page has changed; select the image again");
    EXPECT_EQ(tool_record<EditingTabRecord>(app.documents.tabs[0]).image_selection.mode,
              ImageMode::NothingSelected);
}

TEST_F(ImageCommands, ACutWhoseCopyFailsKeepsTheImage) {
    open(edit::testing::one_placed_image_pdf());
    // The fake now refuses, so the copy gets as far as the clipboard and fails there.
    clipboard->refusal = ClipboardError{ClipboardFailure::Occupied, {}};
    // Taken before the cut. An unchanged count afterwards proves that no edit was made, which the
    // image list alone would not show.
    const std::uint64_t edits = session().edit_count;
    cut_image(edit_scope(app), app.snapshots, 0, 0);
    // A search for the prefix at position 0 only, so the clipboard's own error text after it is
    // left open.
    EXPECT_EQ(notice().rfind("Couldn't copy the image: ", 0), 0u) << notice();
    EXPECT_EQ(images().size(), 1u);
    EXPECT_EQ(session().edit_count, edits);
    EXPECT_EQ(clipboard->calls, 1);
}

TEST_F(ImageCommands, CopyingRefusedByTheDocumentsPermissions) {
    // --extract=n takes away the permission to copy content. All three commands below have to
    // respect it.
    open(engine::testing::qpdf_copy(edit::testing::one_placed_image_pdf(), "--encrypt '' owner 256 --extract=n --"));
    const std::string refusal =
        "The document's security settings don't allow copying text and images";
    EXPECT_FALSE(copy_image(app.documents, app.notice, app.snapshots, 0, 0));
    EXPECT_EQ(notice(), refusal);
    // Cleared before each further command, so the text found afterwards was set by that command
    // and isn't left over from the one before.
    app.notice = {};
    cut_image(edit_scope(app), app.snapshots, 0, 0);
    EXPECT_EQ(notice(), refusal);
    EXPECT_EQ(images().size(), 1u) << "a refused cut deletes nothing";
    app.notice = {};
    copy_image_file_to_clipboard(app.documents, app.notice, app.snapshots, 0, 0);
    EXPECT_EQ(notice(), refusal);
    // The refusal comes before the clipboard is touched, for pixels and for files.
    EXPECT_EQ(clipboard->calls, 0);
}

TEST_F(ImageCommands, AnImageTheEngineCannotExportIsNotCopied) {
    open(edit::testing::one_placed_image_pdf());
    // Image 5 counts from zero while the message counts from one, hence "image 6" on "page 1". The
    // page holds a single image, so the engine has nothing to give.
    EXPECT_FALSE(copy_image(app.documents, app.notice, app.snapshots, 0, 5));
    EXPECT_EQ(notice(), "Couldn't copy the image: page 1 has no image 6");
    copy_image_file_to_clipboard(app.documents, app.notice, app.snapshots, 0, 5);
    EXPECT_EQ(notice(), "Couldn't copy the image: page 1 has no image 6");
    EXPECT_EQ(clipboard->calls, 0);
}

TEST_F(ImageCommands, AClipboardFolderThatCannotBeMadeGivesTheSystemsText) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    open(edit::testing::one_placed_image_pdf());
    TestFolder folder;
    const std::filesystem::path locked = folder.path() / "locked";
    std::filesystem::create_directory(locked);
    using std::filesystem::perms;
    // Without the write right the owner can enter the folder but create nothing in it, so making
    // "data" below it fails.
    std::filesystem::permissions(locked, perms::owner_read | perms::owner_exec);
    {
        // clipboard_folder asks for LOCALAPPDATA before the other variables, which steers the copy
        // into the locked folder.
        const EnvironmentVariable data("LOCALAPPDATA", (locked / "data").string());
        copy_image_file_to_clipboard(app.documents, app.notice, app.snapshots, 0, 0);
    }
    std::filesystem::permissions(locked, perms::owner_all);
    // This is the error from making the folders. Asking afterwards about the missing folder would
    // only have said that it doesn't exist.
    EXPECT_EQ(notice(), "Couldn't copy the image: Permission denied (os error 13)");
    EXPECT_EQ(clipboard->calls, 0);
}

TEST_F(ImageCommands, RedactionMarkAndLinkOverTheShownRectangle) {
    // Clipped to its left half: the visible rectangle is (20, 120)–(40, 180).
    open(edit::testing::one_image_pdf("q 20 120 20 60 re W n 40 0 0 60 20 120 cm /Im1 Do Q"));
    const auto shown = image_page_rect(app.documents, 0, 0);
    ASSERT_TRUE(shown);
    // The unclipped image reaches x = 60, as it is 40 wide and starts at 20. Getting 40 shows that
    // the visible rectangle was chosen over the full one.
    EXPECT_NEAR(shown->x1, 40, 0.01);
    EXPECT_FALSE(image_page_rect(app.documents, 0, 1));
    mark_image_for_redaction(edit_scope(app), app.redaction.current_props, 0, 0);
    EXPECT_EQ(notice(), "The image is marked for redaction. Apply it with Redact a PDF");
    EXPECT_EQ(engine::count_redaction_marks(session()), 1u);
    // The saved file is rewritten by qpdf without compression or object streams, because the plain
    // text search for /QuadPoints below would otherwise miss the entry.
    const auto saved_file = saved();
    const cos::Bytes file = cos::testing::qpdf_transform(
        cos::Bytes(saved_file.begin(), saved_file.end()), "--qdf --object-streams=disable");
    const std::string text(file.begin(), file.end());
    const std::size_t quads = text.find("/QuadPoints");
    ASSERT_NE(quads, std::string::npos);
    std::string numbers = text.substr(text.find('[', quads) + 1);
    numbers = numbers.substr(0, numbers.find(']'));
    std::vector<double> values;
    std::istringstream in(numbers);
    for (double v; in >> v;) values.push_back(v);
    // Read in pairs: top left (20, 180), top right (40, 180), bottom left (20, 120), bottom right
    // (40, 120).
    EXPECT_EQ(values, (std::vector<double>{20, 180, 40, 180, 20, 120, 40, 120}));

    create_link_on_image(area_scope(app), 0, 0);
    ASSERT_TRUE(app.dialogs.property_dialogs.link_props);
    // The link takes the same visible rectangle as the redaction mark, so its right edge is 40 as
    // well.
    EXPECT_NEAR(app.dialogs.property_dialogs.link_props->area.x1, 40, 0.01);
    EXPECT_NEAR(app.dialogs.property_dialogs.link_props->area.y0, 120, 0.01);
}

TEST_F(ImageCommands, RecognizeTextOpensItsDialog) {
    open(edit::testing::one_placed_image_pdf());
    carry_out_image_menu_action(area_scope(app), page_tool_areas(app),
                                {ImageMenuActionKind::RecognizeText, 0, 0});
    ASSERT_TRUE(app.requests.dialog);
    EXPECT_EQ(app.requests.dialog->kind, Dialog::RecognizeText);
    // The image's page is the range the dialog shows.
    EXPECT_EQ(app.recognition.options.ocr_page_choice, OcrPageChoice::Range);
    // Page 0 of the action becomes page 1 in the options. Equal ends make the range that single
    // page.
    EXPECT_EQ(app.recognition.options.ocr_from, 1u);
    EXPECT_EQ(app.recognition.options.ocr_to, 1u);
}

}  // namespace
}  // namespace ts::ui
