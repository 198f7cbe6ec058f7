// A real document through the App's frames: its tab's visible pages are
// rendered by the session's pool and arrive as textures of the window shell;
// closing the tab gives them back.
#include "ui/canvas/document_view.hpp"

#include <gtest/gtest.h>
#include <imgui.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>

#include "annot/comment_list.hpp"
#include "cos/full_save.hpp"
#include "cos/testing/save_oracle.hpp"
#include "renderpool/render_pool.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/initial_view.hpp"
#include "ui/document_files/document_tabs.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"
#include "ui/testing/worker_gate.hpp"

namespace ts::ui {
namespace {

TEST(DocumentView, VisiblePagesArriveAsShellTextures) {
    TestFolder folder;
    AppFrames frames;
    open_paths(area_scope(frames.app), testing::write_pdf(folder.path() / "a.pdf", 5));
    ASSERT_EQ(frames.app.documents.tabs.size(), 1u);
    frames.start();
    const DocumentTab& tab = frames.app.documents.tabs[0];
    // Frames come only when due, as in the window shell: the render pool's
    // results wake it.
    while (!tab.caches.page_images.contains(0)) {
        ASSERT_TRUE(frames.shell.wait_for_next_frame(std::chrono::seconds(60)))
            << "a frame was asked for while pages were awaited";
        frames.frame();
    }
    EXPECT_EQ(frames.shell.uploads(), tab.caches.page_images.size() + tab.caches.page_tiles.size());
    EXPECT_FALSE(tab.frame.painted.visible_pages.empty());
    EXPECT_GT(frames.shell.context().texture_bytes(), 0u);

    close_tab(area_scope(frames.app), 0);
    EXPECT_EQ(frames.shell.releases(), frames.shell.uploads());
    EXPECT_EQ(frames.shell.context().texture_bytes(), 0u);
    EXPECT_TRUE(frames.app.documents.engine.sessions.empty());
}

// Whether the draw lists of the last frame draw `texture`.
bool last_frame_draws(ImTextureID texture) {
    const ImDrawData* drawn = ImGui::GetDrawData();
    if (!drawn) return false;
    for (int i = 0; i < drawn->CmdListsCount; ++i)
        for (const ImDrawCmd& command : drawn->CmdLists[i]->CmdBuffer)
            if (command.TextureId == texture && command.ElemCount > 0) return true;
    return false;
}

// A pool of the session's document whose page jobs wait at `gate` until the
// test opens it. The gate is shared: a worker may still pass it after the
// test has dropped the pool.
renderpool::RenderPool gated_pool(const engine::Session& session,
                                  std::shared_ptr<WorkerGate> gate) {
    renderpool::RenderPoolHooks hooks;
    hooks.page_job = [gate](renderpool::RenderDocument& document, std::uint64_t page_count,
                            renderpool::RenderCache& cache,
                            const renderpool::InterpreterSettings& settings,
                            const std::optional<renderpool::ReadingParams>& reading,
                            const renderpool::RenderRequest& request) {
        gate->pass();
        return renderpool::render_page_job(document, page_count, cache, settings, reading, request);
    };
    return renderpool::start_render_pool(session.render_source, 2, session.render_options, false,
                                         std::move(hooks));
}

// A page whose render ended before a frame began is drawn by that frame,
// not left to the next one: the frame takes finished renders before it
// paints the pages.
TEST(DocumentView, APageRenderedBeforeAFrameIsDrawnByThatFrame) {
    TestFolder folder;
    AppFrames frames;
    open_paths(area_scope(frames.app), testing::write_pdf(folder.path() / "a.pdf", 1));
    ASSERT_EQ(frames.app.documents.tabs.size(), 1u);
    frames.start();
    DocumentTab& tab = frames.app.documents.tabs[0];
    // With its text there too, the page's image is all a frame asks for.
    while (!tab.caches.page_images.contains(0) || !tab.caches.page_texts.contains(0)) {
        ASSERT_TRUE(frames.shell.wait_for_next_frame(std::chrono::seconds(60)));
        frames.frame();
    }
    engine::Session* session = session_of(frames.app.documents, tab.document_id);
    ASSERT_TRUE(session && session->render_pool);
    // The render waits at the gate until the frame that asks for it is over;
    // from then on the test hears of each result the pool stores.
    const auto gate = std::make_shared<WorkerGate>();
    const ReleaseAtEnd release{*gate};
    session->render_pool = gated_pool(*session, gate);
    const auto stored = std::make_shared<std::atomic<int>>(0);
    renderpool::set_result_waker(*session->render_pool,
                                 [stored, shell = frames.shell.context().weak_from_this()] {
                                     ++*stored;
                                     if (const auto context = shell.lock())
                                         context->request_repaint();
                                 });
    const ImTextureID first = tab.caches.page_images.at(0).texture;
    tab.caches.page_images.at(0).stale = true;
    // Results are counted from before the request: the render may be stored
    // as soon as the gate opens, before the loop below first looks.
    int seen = stored->load();
    frames.frame();  // asks for the page again
    gate->release();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (tab.caches.page_images.at(0).texture == first) {
        // No frame runs until a result is stored, so the next frame begins
        // with it waiting in the pool.
        while (stored->load() == seen) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "no render was stored";
            std::this_thread::yield();
        }
        seen = stored->load();
        frames.frame();
    }
    EXPECT_TRUE(last_frame_draws(tab.caches.page_images.at(0).texture))
        << "the frame that took the page's new image draws it";
}

// A four-page file opened in a fresh App with the Pages panel shown, past
// the frames that install the fonts; with a gate, its renders wait there.
void open_with_pages_panel(AppFrames& frames, const TestFolder& folder,
                           std::shared_ptr<WorkerGate> gate = nullptr) {
    open_paths(area_scope(frames.app), testing::write_pdf(folder.path() / "a.pdf", 4));
    ASSERT_EQ(frames.app.documents.tabs.size(), 1u);
    if (gate) {
        engine::Session* session =
            session_of(frames.app.documents, frames.app.documents.tabs[0].document_id);
        ASSERT_TRUE(session && session->render_pool);
        session->render_pool = gated_pool(*session, std::move(gate));
    }
    frames.app.workspace.side_panel = kPagesPanel;
    frames.app.workspace.panel_reveal_queue.push_back(PanelId::Inspector);
    frames.start();
}

// A thumbnail taken from the pool in a frame is drawn only by the next one:
// the frame that takes the last one still asks for that next frame, so no
// pointer move is needed to see it. The renders wait until the frames that
// install the fonts are over, so that the thumbnails arrive in the frames
// watched here.
TEST(DocumentView, TheFrameThatTakesAThumbnailAsksForTheNextFrame) {
    TestFolder folder;
    AppFrames frames;
    const auto gate = std::make_shared<WorkerGate>();
    const ReleaseAtEnd release{*gate};
    ASSERT_NO_FATAL_FAILURE(open_with_pages_panel(frames, folder, gate));
    gate->release();
    const DocumentTab& tab = frames.app.documents.tabs[0];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::size_t arrivals = 0;
    while (tab.caches.thumbnails.size() < 4 && std::chrono::steady_clock::now() < deadline) {
        const std::size_t before = tab.caches.thumbnails.size();
        const std::uint64_t repaints = frames.shell.context().repaint_requests();
        frames.frame();
        if (tab.caches.thumbnails.size() > before) {
            ++arrivals;
            EXPECT_GT(frames.shell.context().repaint_requests(), repaints)
                << "the frame that took thumbnail " << tab.caches.thumbnails.size()
                << " asks for the frame that draws it";
        }
        // The next frame runs when the shell would run it: asked for, or woken
        // by a worker that finished.
        frames.shell.wait_for_next_frame(deadline - std::chrono::steady_clock::now());
    }
    ASSERT_EQ(tab.caches.thumbnails.size(), 4u) << "the Pages tab shows four thumbnails";
    EXPECT_GT(arrivals, 0u);
}

TEST(DocumentView, EveryThumbnailArrivesWithFramesOnlyWhenTheShellIsWoken) {
    TestFolder folder;
    AppFrames frames;
    ASSERT_NO_FATAL_FAILURE(open_with_pages_panel(frames, folder));
    const DocumentTab& tab = frames.app.documents.tabs[0];
    while (tab.caches.thumbnails.size() < 4 || !tab.caches.page_images.contains(0)) {
        ASSERT_TRUE(frames.shell.wait_for_next_frame(std::chrono::seconds(60)))
            << tab.caches.thumbnails.size() << " thumbnails, and no frame was asked for";
        frames.frame();
    }
}

TEST(DocumentView, AShowPageRequestBringsItsPageIntoViewAndTheScrollIsWrittenBack) {
    TestFolder folder;
    AppFrames frames;
    open_paths(area_scope(frames.app), testing::write_pdf(folder.path() / "a.pdf", 20));
    frames.start();
    DocumentTab& tab = frames.app.documents.tabs[0];
    EXPECT_EQ(tab.scroll_offset, (ViewPoint{0, 0}));

    tab.show_page_request = 25;  // past the end: ignored
    frames.frame();
    EXPECT_EQ(tab.view.current_page, 0u);
    EXPECT_FALSE(tab.show_page_request);

    tab.show_page_request = 12;
    frames.frame();
    frames.frame();
    EXPECT_EQ(tab.view.current_page, 12u);
    EXPECT_FALSE(tab.show_page_request);
    EXPECT_GT(tab.scroll_offset.y, 0.0f);
    const ViewPoint shown = tab.scroll_offset;

    tab.show_page_request = 12;  // on screen already: the view stays
    frames.frame();
    EXPECT_EQ(tab.scroll_offset, shown);
}

// The preview keeps the picture it holds of a page it shows until that
// page's picture at the planned scale arrives, and every picture is given
// back once the dialog closes. The renders wait at a gate: otherwise a
// worker scheduled before the frame's own poll may finish them within the
// dialog's first frame.
TEST(DocumentView, PrintPicturesLiveOnlyWhileThePrintDialogIsOpen) {
    TestFolder folder;
    AppFrames frames;
    open_paths(area_scope(frames.app), testing::write_pdf(folder.path() / "a.pdf", 2));
    frames.start();
    ShellContext& context = frames.shell.context();
    DocumentTab& tab = frames.app.documents.tabs[0];
    engine::Session* session = session_of(frames.app.documents, tab.document_id);
    ASSERT_TRUE(session && session->render_pool);
    const auto gate = std::make_shared<WorkerGate>();
    const ReleaseAtEnd release{*gate};
    session->render_pool = gated_pool(*session, gate);
    const std::vector<std::uint8_t> pixels(4 * 4 * 4, 255);
    const auto texture = context.upload_texture(pixels.data(), 4, 4);
    ASSERT_TRUE(texture);
    const auto placed = reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(*texture));
    // Page 1 is on the sheet after the shown one, which the preview holds too.
    tab.caches.print_images.pages[1] = {placed, 1, 4, 4};

    frames.app.requests.dialog = DialogKind{Dialog::Print, 0};
    frames.frame();
    const auto& pictures = tab.caches.print_images.pages;
    EXPECT_EQ(pictures.size(), 1u) << "the Print dialog shows them";
    ASSERT_TRUE(pictures.contains(1));
    EXPECT_EQ(pictures.at(1).texture, placed) << "kept while its successor is rendered";

    gate->release();
    const auto both_rendered = [&] {
        return pictures.contains(0) && pictures.contains(1) && pictures.at(1).texture != placed;
    };
    while (!both_rendered()) {
        ASSERT_TRUE(frames.shell.wait_for_next_frame(std::chrono::seconds(60)));
        frames.frame();
    }

    frames.app.requests.dialog.reset();
    frames.frame();
    EXPECT_TRUE(tab.caches.print_images.pages.empty());
    const std::uint64_t held = texture_counts(tab.caches.page_images).bytes +
                               texture_counts(tab.caches.page_tiles).bytes +
                               texture_counts(tab.caches.thumbnails).bytes;
    EXPECT_EQ(context.texture_bytes(), held) << "the pictures' textures are given back";
}

TEST(DocumentView, ATabWithoutItsDocumentDrawsAndAsksForNothing) {
    AppFrames frames;
    frames.add_document("gone.pdf");
    frames.app.documents.active_tab = 0;
    frames.app.documents.engine.sessions.clear();
    frames.start();
    frames.frame();
    EXPECT_EQ(frames.shell.uploads(), 0u);
}

// A click on the middle of the first page with the custom stamp tool on;
// the comments of the document afterwards.
std::vector<annot::CommentRecord> click_with_custom_stamp(AppFrames& frames, std::uint32_t index) {
    App& app = frames.app;
    // An 80 × 40 PDF page as the stamp's picture.
    const std::vector<std::uint8_t> picture =
        render::fixtures::make_pdf(std::vector<render::fixtures::TestPage>{
            {"/MediaBox [0 0 80 40]", "<< >>", "1 0 0 rg 0 0 80 40 re f"}});
    app.user_settings.custom_stamps = {CustomStamp{"Office", "Seal", "seal.pdf", 0, picture}};
    app.workspace.page_tool = PageTool{PageToolKind::CustomStamp, 0, index};
    frames.start();
    frames.frame();
    const DocumentTab& tab = app.documents.tabs.at(0);
    EXPECT_FALSE(tab.view.page_screen_rects.empty());
    if (tab.view.page_screen_rects.empty()) return {};
    const ViewRect shown = tab.view.page_screen_rects.front().rect;
    frames.shell.click(ImVec2(shown.centre().x, shown.centre().y));
    frames.frame();
    for (int i = 0; i < 3; ++i) frames.frame();
    EXPECT_FALSE(tab.pending_edit.has_value());
    return annot::read_comment_list(*session_of(app.documents, tab.document_id)->document);
}

TEST(DocumentView, TheCustomStampToolPlacesItsPictureWhereThePageIsClicked) {
    TestFolder folder;
    AppFrames frames;
    open_paths(area_scope(frames.app), testing::write_pdf(folder.path() / "a.pdf", 1));
    ASSERT_EQ(frames.app.documents.tabs.size(), 1u);
    const std::vector<annot::CommentRecord> comments = click_with_custom_stamp(frames, 0);
    ASSERT_EQ(comments.size(), 1u);
    EXPECT_EQ(comments[0].subtype, "Stamp");
    // The 80 × 40 picture at its own size around the middle of the
    // 200 × 100 page.
    const std::array<float, 4> expected{60, 30, 140, 70};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(comments[0].rect[i], expected[i], 1.0) << i;
    EXPECT_EQ(frames.app.workspace.page_tool, (PageTool{PageToolKind::CustomStamp, 0, 0}))
        << "the stamp tool stays, as the standard stamps do";

    const engine::Session& session =
        *session_of(frames.app.documents, frames.app.documents.tabs[0].document_id);
    const auto bytes = cos::save_document(*session.document, cos::SaveOptions{});
    ASSERT_TRUE(bytes);
    cos::testing::TempFile file(*bytes);
    const auto json = cos::testing::run_command("qpdf --json " + file.path().string());
    ASSERT_EQ(json.exit_code, 0) << json.output;
    const nlohmann::json parsed = nlohmann::json::parse(json.output);
    int stamps = 0;
    for (const auto& [key, object] : parsed["qpdf"][1].items()) {
        const nlohmann::json& value = object.contains("value") ? object["value"] : object;
        if (!value.is_object() || value.value("/Subtype", "") != "/Stamp") continue;
        ++stamps;
        EXPECT_TRUE(value.contains("/AP")) << "the saved stamp shows its picture";
    }
    EXPECT_EQ(stamps, 1);
}

TEST(DocumentView, ACustomStampIndexPastTheEndPlacesNothing) {
    TestFolder folder;
    AppFrames frames;
    open_paths(area_scope(frames.app), testing::write_pdf(folder.path() / "a.pdf", 1));
    ASSERT_EQ(frames.app.documents.tabs.size(), 1u);
    EXPECT_TRUE(click_with_custom_stamp(frames, 1).empty());
}

}  // namespace
}  // namespace ts::ui
