/*
 * Runs drive_page_rendering frame by frame against a fake queue and a fake texture store, and
 * checks what it asks for, keeps and lets go. A test puts answers into queue.finished, runs a
 * frame that polls them, then reads the caches, the textures and the newest list in queue.queued.
 * Caches, view and textures last for the whole test, so later frames build on earlier ones.
 * Several tests run one more frame after an arrival, to read a list made with the result already
 * held.
 */
#include "ui/canvas/page_rendering.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <set>

#include "ui/canvas/find.hpp"
#include "ui/canvas/find_worker.hpp"
#include "ui/canvas/testing/canvas_fixtures.hpp"
#include "ui/testing/log_lines.hpp"

namespace ts::ui {
namespace {

// Each call to queue adds one whole list, so queued.back() is what the latest frame asked for.
// Results leave finished in the order they were put in.
struct FakeQueue final : PageRenderQueue {
    std::vector<std::vector<render::RenderRequest>> queued;
    std::deque<render::RenderResult> finished;

    void queue(std::vector<render::RenderRequest> wanted) override {
        queued.push_back(std::move(wanted));
    }
    std::optional<render::RenderResult> poll() override {
        if (finished.empty()) return std::nullopt;
        render::RenderResult r = std::move(finished.front());
        finished.pop_front();
        return r;
    }
};

struct FakeTextures final : TextureStore {
    // Handles count up from 1 and are not reused, so none is null and a replaced texture can be
    // told from its successor.
    std::uintptr_t next = 1;
    std::vector<ImTextureID> live;
    // Handles in the order they were let go. They stay here after live has dropped them, so tests
    // can check which image went first.
    std::vector<ImTextureID> released;

    ImTextureID upload(const render::RenderResult&) override {
        live.push_back(reinterpret_cast<ImTextureID>(next++));
        return live.back();
    }
    void release(ImTextureID t) override {
        released.push_back(t);
        std::erase(live, t);
    }
};

PageImageWant whole(std::uint64_t page, float scale) {
    return {page, scale_key(scale), scale, ImageKind::WholePage, 0, 0, 0, 0};
}

// The fake textures read only the size, so no pixels are made.
render::RenderResult raster(std::uint64_t page, float scale, std::uint32_t w, std::uint32_t h) {
    render::RenderResult r;
    r.request.page = page;
    r.request.scale = scale;
    r.width = w;
    r.height = h;
    return r;
}

// The text flag decides where the error is filed: false makes it a failed page image, true a text
// that can't be read. The page counts from zero, while the log lines count from one.
render::RenderResult failure(std::uint64_t page, bool text, std::string error) {
    render::RenderResult r;
    r.request.page = page;
    r.request.want_text = text;
    r.error = std::move(error);
    return r;
}

render::RenderResult text_result(std::uint64_t page, std::shared_ptr<const render::PageText> text) {
    render::RenderResult r;
    r.request.page = page;
    r.request.want_text = true;
    r.page_text = std::move(text);
    return r;
}

// The document has 20 pages of 100 × 100 points, so a scale of 1 gives 100 pixels a side and page
// indexes 0 to 19 exist.
struct DriveFixture : ::testing::Test {
    std::vector<PageInfo> pages = testing::pages_of(20, 100, 100);
    ViewState view = new_view_state(pages, {});
    PageCaches caches;
    FakeQueue queue;
    FakeTextures textures;

    // Whether the frame asks for the next one.
    bool frame(const std::vector<PageImageWant>& wants, VisibleSpan visible) {
        return drive_page_rendering(view, caches, pages, {wants, visible, true, {}, "a.pdf"}, queue,
                                    textures);
    }
};

// Pages of 4096 × 4096 pixels are 64 MiB each: four fit the texture budget.
constexpr float kBigScale = 4096.0f / 100.0f;

std::vector<PageImageWant> big_wants(const std::vector<std::uint64_t>& pages) {
    std::vector<PageImageWant> wants;
    for (const std::uint64_t page : pages) wants.push_back(whole(page, kBigScale));
    return wants;
}

// A frame asks for the next one only for work no result will wake it for:
// showing what it took, or fitting in a wanted image once memory was let go.
struct FollowUpCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    std::vector<std::uint64_t> shown;   // big pages taken in earlier frames
    std::vector<std::uint64_t> wanted;  // big pages wanted in the frame, which shows the first
    std::vector<render::RenderResult> arriving;
    bool asks_for_another_frame;
};

struct FollowUpFixture : DriveFixture, ::testing::WithParamInterface<FollowUpCase> {};

TEST_P(FollowUpFixture, AFrameAsksForTheNextOneOnlyForWorkNoResultWakesItFor) {
    const FollowUpCase& c = GetParam();
    for (const std::uint64_t page : c.shown) {
        // Each page is wanted in the frame its image arrives in, so it ends up held. Four such
        // images fill the budget exactly: 4 × 64 MiB = 256 MiB.
        queue.finished = {raster(page, kBigScale, 4096, 4096)};
        frame(big_wants({page}), {page, page});
    }
    queue.finished.assign(c.arriving.begin(), c.arriving.end());
    const std::uint64_t first = c.wanted.front();
    EXPECT_EQ(frame(big_wants(c.wanted), {first, first}), c.asks_for_another_frame);
    // This holds even when something arrived for page 2: after its image or a failure the text is
    // still missing, and after its text the image is.
    EXPECT_FALSE(queue.queued.back().empty()) << "the frame queued what it wants";
}

// Five big images need 320 MiB, so one of them is left out. With 7 to 10 held, the images asked
// for push the old ones out, and the freed memory is a reason to plan again. With nothing held no
// memory comes free, so another frame would change nothing until a result arrives.
INSTANTIATE_TEST_SUITE_P(
    Cases, FollowUpFixture,
    ::testing::Values(
        FollowUpCase{"waiting_for_what_it_queued", {}, {2, 3}, {}, false},
        FollowUpCase{"took_an_image", {}, {2}, {raster(2, kBigScale, 4096, 4096)}, true},
        FollowUpCase{"took_a_failure", {}, {2}, {failure(2, false, "boom")}, true},
        FollowUpCase{
            "took_a_text", {}, {2}, {text_result(2, testing::line_of_words({"hi"}))}, true},
        FollowUpCase{
            "left_one_out_while_letting_images_go", {7, 8, 9, 10}, {11, 12, 13, 14, 15}, {}, true},
        FollowUpCase{"left_one_out_with_nothing_to_let_go", {}, {11, 12, 13, 14, 15}, {}, false},
        FollowUpCase{"left_one_out_and_took_one",
                     {},
                     {11, 12, 13, 14, 15},
                     {raster(11, kBigScale, 4096, 4096)},
                     true}),
    [](const ::testing::TestParamInfo<FollowUpCase>& info) { return info.param.name; });

TEST_F(DriveFixture, AFailedPageIsLoggedOnceWithTheFileName) {
    testing::LogLines log;
    queue.finished = {failure(3, false, "renderer crashed on page 4: boom"),
                      failure(5, true, "no text")};
    frame({whole(3, 1)}, {3, 5});
    queue.finished = {failure(3, false, "renderer crashed on page 4: boom")};
    frame({whole(3, 1)}, {3, 5});
    // Page indexes 3 and 5 appear as pages 4 and 6. The second failure of index 3 adds no line.
    EXPECT_EQ(log.with("tessolan::render"),
              (std::vector<std::string>{
                  "warn tessolan::render: page 4 of a.pdf can't be rendered: renderer crashed on "
                  "page 4: boom",
                  "warn tessolan::render: page 6 of a.pdf can't be read: no text"}));
}

// Page 4 is wanted but off screen, so its text is not asked for: three images and two texts make
// five requests.
TEST_F(DriveFixture, QueuesImagesThenTextsOfPagesOnScreen) {
    frame({whole(2, 1), whole(3, 1), whole(4, 1)}, {2, 3});
    ASSERT_EQ(queue.queued.size(), 1u);
    const auto& q = queue.queued[0];
    ASSERT_EQ(q.size(), 5u);
    EXPECT_EQ(q[0].page, 2u);
    EXPECT_FALSE(q[0].want_text);
    EXPECT_EQ(q[2].page, 4u);
    EXPECT_TRUE(q[3].want_text);
    EXPECT_EQ(q[3].page, 2u);
    EXPECT_EQ(q[4].page, 3u);
}

TEST_F(DriveFixture, TakesEveryResultIntoTheCaches) {
    // One answer of each kind, plus one for an index outside the document. The text error of page
    // 4 is filed although that page is neither wanted nor on screen.
    queue.finished = {raster(2, 1, 100, 100), failure(3, false, "renderer crashed on page 3: boom"),
                      text_result(2, testing::line_of_words({"hello"})),
                      failure(4, true, "no text"), raster(77, 1, 10, 10)};
    frame({whole(2, 1), whole(3, 1)}, {2, 3});
    ASSERT_TRUE(caches.page_images.contains(2));
    EXPECT_EQ(caches.page_images[2].scale_key, scale_key(1));
    EXPECT_EQ(caches.failed_pages[3], "renderer crashed on page 3: boom");
    EXPECT_TRUE(caches.page_texts.contains(2));
    EXPECT_TRUE(caches.text_errors.contains(4));
    EXPECT_EQ(textures.live.size(), 1u);  // page 77 is not in the document

    // The next frame asks for neither the failed page nor the known text.
    frame({whole(2, 1), whole(3, 1)}, {2, 3});
    // Page 2 has its image and its text, and page 3's image failed, so of four possible requests
    // only the text of page 3 remains.
    const auto& q = queue.queued.back();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_TRUE(q[0].want_text);
    EXPECT_EQ(q[0].page, 3u);
}

// A page has one slot in page_images whatever the scale. The image at scale 2 takes the place of
// the one at scale 1, and the old handle must go back to the store or it would leak.
TEST_F(DriveFixture, ANewImageReplacesTheOldTexture) {
    queue.finished = {raster(5, 1, 100, 100)};
    frame({whole(5, 1)}, {5, 5});
    const ImTextureID first = caches.page_images[5].texture;
    queue.finished = {raster(5, 2, 200, 200)};
    frame({whole(5, 2)}, {5, 5});
    EXPECT_EQ(textures.released, std::vector<ImTextureID>{first});
    EXPECT_EQ(caches.page_images[5].scale_key, scale_key(2));
}

TEST_F(DriveFixture, AFreshPageImageEndsTheWaitOfThatPagesFilledValuesOnly) {
    using Stale = std::set<std::pair<std::string, std::uint64_t>>;
    // Pairs of a field name and a page that still waits for a fresh picture. The field "name"
    // waits on two pages, so clearing by name alone would be noticed.
    caches.stale_field_values = {{"name", 2}, {"city", 2}, {"name", 3}, {"zip", 5}};
    queue.finished = {raster(2, 1, 10, 10), text_result(3, testing::line_of_words({"x"})),
                      failure(5, false, "boom")};
    queue.finished.front().request.tag = kThumbnailTag;  // a thumbnail is not the page
    frame({whole(2, 1), whole(3, 1)}, {2, 5});
    EXPECT_EQ(caches.stale_field_values, (Stale{{"name", 2}, {"city", 2}, {"name", 3}, {"zip", 5}}))
        << "neither a thumbnail, a text nor a failure shows the new values";
    // A real image of page 2 ends both waits on that page. Page 3 keeps waiting because only its
    // text came, and page 5 because its image failed.
    queue.finished = {raster(2, 1, 100, 100)};
    frame({whole(2, 1)}, {2, 3});
    EXPECT_EQ(caches.stale_field_values, (Stale{{"name", 3}, {"zip", 5}}));
}

TEST_F(DriveFixture, TexturesStayWithinTheBudgetFarthestReleasedFirst) {
    // Pages of 4096 × 4096 pixels are 64 MiB each: four fit in 256 MiB.
    // All lie near each other, so only the budget lets one go.
    const float scale = 4096.0f / 100.0f;
    // The four images come to exactly 256 MiB, which still counts as within the budget, so nothing
    // is released in this loop.
    for (std::uint64_t p : {7, 10, 9, 8}) {
        queue.finished = {raster(p, scale, 4096, 4096)};
        frame({whole(p, scale)}, {p, p});
    }
    EXPECT_TRUE(textures.released.empty());
    // A fifth image makes 320 MiB. Pages 10 and 11 are wanted, so the choice is among 7, 8 and 9,
    // which lie 3, 2 and 1 pages from the view. Letting 7 go brings the total back to 256 MiB.
    queue.finished = {raster(11, scale, 4096, 4096)};
    frame({whole(10, scale), whole(11, scale)}, {10, 11});
    ASSERT_EQ(caches.page_images.size(), 4u);
    EXPECT_FALSE(caches.page_images.contains(7));  // farther from 10–11 than page 8
    EXPECT_TRUE(caches.page_images.contains(8));
    std::uint64_t bytes = 0;
    for (const auto& [page, image] : caches.page_images)
        bytes += std::uint64_t{image.width} * image.height * 4;
    EXPECT_LE(bytes, kTextureBudgetBytes);
}

TEST_F(DriveFixture, PagesLeftFarBehindGiveTheirMemoryBackWithinTheBudget) {
    // Each image takes only 40,000 bytes, so distance and not the budget lets them go. Pages 0 to
    // 2 are at most two pages apart while they are shown; from page 10 they are 10, 9 and 8 away.
    for (std::uint64_t p : {0, 1, 2, 10}) {
        queue.finished = {raster(p, 1, 100, 100)};
        frame({whole(p, 1)}, {p, p});
    }
    // Page 10 on screen: pages 0 to 2 lie more than four pages away.
    EXPECT_EQ(textures.released.size(), 3u);
    ASSERT_EQ(caches.page_images.size(), 1u);
    EXPECT_TRUE(caches.page_images.contains(10));
}

TEST_F(DriveFixture, TheSearchAsksForTextsNearestTheCurrentPageAndSearchesThemOnArrival) {
    view.current_page = 10;
    view.find = FindState{};
    view.find->input = "hello";
    start_find(view, caches.page_texts);
    frame({}, {10, 10});
    std::vector<std::uint64_t> asked;
    for (const render::RenderRequest& r : queue.queued.back()) {
        EXPECT_TRUE(r.want_text);
        asked.push_back(r.page);
    }
    // The page on screen first, then the search's nearest pages, later first.
    EXPECT_EQ(asked, (std::vector<std::uint64_t>{10, 11, 9, 12, 8, 13}));

    // The texts arrive out of page order and page 9 fails. Only page 11 contains the word, so
    // there is one match whichever page is searched first.
    queue.finished = {text_result(11, testing::line_of_words({"say", "hello"})),
                      text_result(10, testing::line_of_words({"nothing"})),
                      failure(9, true, "no text here")};
    frame({}, {10, 10});
    // A loaded machine may spend a frame's search budget on one page; the
    // frame loop then draws frames until the texts at hand are searched.
    for (int more = 0; more < 3 && search_texts_at_hand(view, caches); ++more) frame({}, {10, 10});
    ASSERT_EQ(view.find->matches.size(), 1u);
    EXPECT_EQ(view.find->matches[0].page, 11u);
    EXPECT_EQ(view.find->current_match, 0u);
    // Page 9 counts as searched although its text failed; otherwise the search would keep asking
    // for it.
    EXPECT_EQ(view.find->searched, (std::set<std::uint64_t>{9, 10, 11}));
    EXPECT_EQ(caches.text_errors[9], "no text here");
    // Searched pages are not asked for again, and the match's page is now
    // the centre.
    frame({}, {10, 10});
    asked.clear();
    for (const render::RenderRequest& r : queue.queued.back()) asked.push_back(r.page);
    // Counted from page 11, 12 is one page away, 13 two, 14 and 8 three, 15 and 7 four. Pages 9
    // and 10 are skipped as searched.
    EXPECT_EQ(asked, (std::vector<std::uint64_t>{12, 13, 14, 8, 15, 7}));
}

// The print preview's pictures: asked for ahead of the view's pages at the
// scale the preview plans, taken into the print store, and let go with the
// plan.
struct PrintPictureFixture : DriveFixture {
    void plan(std::vector<PrintPictureWant> wanted) { caches.print_images.wanted = wanted; }
    // Hides the base method. The view wants page 0 in each of these frames, so tests plan other
    // pages and asked_for_print can tell the two kinds apart by page.
    void frame() { DriveFixture::frame({whole(0, 1)}, {0, 0}); }
    std::vector<render::RenderRequest> asked_for_print() const {
        std::vector<render::RenderRequest> asked;
        for (const render::RenderRequest& r : queue.queued.back())
            if (r.page != 0) asked.push_back(r);
        return asked;
    }
    // The pool's answer to a request, `side` pixels square.
    static render::RenderResult made(const render::RenderRequest& request, std::uint32_t side) {
        render::RenderResult result = raster(request.page, request.scale, side, side);
        // raster fills in only the page and the scale. Copying the whole request keeps the rest of
        // it, so that the answer is recognised as a print picture.
        result.request = request;
        return result;
    }
};

TEST_F(PrintPictureFixture, AskedFirstAtThePlannedScaleAndTakenIntoThePrintStore) {
    plan({{4, 0.5f}, {9, 1.25f}});
    frame();
    const std::vector<render::RenderRequest> first = queue.queued.back();
    ASSERT_EQ(first.size(), 4u) << "two pictures, the view's page and its text";
    EXPECT_EQ(first[0].page, 4u);
    EXPECT_FLOAT_EQ(first[0].scale, 0.5f);
    EXPECT_EQ(first[1].page, 9u);
    EXPECT_FLOAT_EQ(first[1].scale, 1.25f);
    EXPECT_EQ(first[2].page, 0u) << "the view's page after the preview's";
    EXPECT_FALSE(first[0].want_text);

    // 100 points at scales 0.5 and 1.25 give 50 and 125 pixels.
    queue.finished = {made(first[0], 50), made(first[1], 125)};
    frame();
    frame();
    ASSERT_TRUE(caches.print_images.pages.contains(4));
    ASSERT_TRUE(caches.print_images.pages.contains(9));
    EXPECT_EQ(caches.print_images.pages[9].scale_key, scale_key(1.25f));
    EXPECT_EQ(caches.print_images.pages[9].width, 125u);
    EXPECT_FALSE(caches.page_images.contains(4)) << "the view's pictures are another store";
    EXPECT_FALSE(caches.thumbnails.contains(9));
    EXPECT_TRUE(asked_for_print().empty()) << "held pictures are not asked for again";

    // A changed document: the pictures still show, and are made again.
    mark_page_images_stale(caches);
    frame();
    EXPECT_EQ(asked_for_print().size(), 2u);
    EXPECT_TRUE(caches.print_images.pages.contains(4));
}

TEST_F(PrintPictureFixture, AStaleAnswerIsNotTaken) {
    struct Case {
        const char* name;
        std::vector<PrintPictureWant> plan_on_arrival;
        std::uint8_t choice_on_arrival;
        bool taken;
    };
    // The first case changes nothing and shows that the answer is otherwise acceptable; each other
    // case changes one thing between asking and arrival. Scale 0.5 has the key 32768 and 0.75 has
    // 49152, so an answer at the old scale no longer fits the plan.
    const std::vector<Case> cases = {
        {"still wanted", {{4, 0.5f}}, 0, true},
        {"the layout changed its scale", {{4, 0.75f}}, 0, false},
        {"its page left the preview", {{5, 0.5f}}, 0, false},
        {"made for the other print option", {{4, 0.5f}}, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no pictures and no textures, or one taken earlier would upset the
        // checks. The queue can stay, since only its newest list is read.
        caches = {};
        textures = {};
        plan({{4, 0.5f}});
        frame();
        const render::RenderRequest asked = asked_for_print().at(0);
        caches.print_images.wanted = c.plan_on_arrival;
        caches.print_images.render_choice = c.choice_on_arrival;
        queue.finished = {made(asked, 50)};
        frame();
        EXPECT_EQ(caches.print_images.pages.contains(4), c.taken);
        EXPECT_EQ(textures.live.size(), c.taken ? 1u : 0u) << "a stale answer makes no texture";
    }
}

TEST_F(PrintPictureFixture, TheScaleFollowsThePlanAndTheOldPictureShowsUntilTheNewOneArrives) {
    plan({{4, 0.5f}, {6, 0.5f}});
    frame();
    const std::vector<render::RenderRequest> first = asked_for_print();
    queue.finished = {made(first[0], 50), made(first[1], 50)};
    frame();
    // The handles are saved now because page 4's entry is replaced and page 6's is erased further
    // down, and the release checks still need them.
    const ImTextureID old_four = caches.print_images.pages[4].texture;
    const ImTextureID old_six = caches.print_images.pages[6].texture;

    // Two pages per sheet instead of one: page 4 smaller, page 6 off the
    // shown sheets.
    plan({{4, 0.25f}});
    frame();
    const std::vector<render::RenderRequest> second = asked_for_print();
    ASSERT_EQ(second.size(), 1u);
    EXPECT_FLOAT_EQ(second[0].scale, 0.25f);
    EXPECT_FALSE(caches.print_images.pages.contains(6));
    EXPECT_EQ(textures.released, std::vector<ImTextureID>{old_six});
    EXPECT_EQ(caches.print_images.pages[4].texture, old_four) << "shown until replaced";

    queue.finished = {made(second[0], 25)};
    frame();
    frame();
    EXPECT_EQ(caches.print_images.pages[4].scale_key, scale_key(0.25f));
    // The order shows the two reasons for letting go: page 6 went when the plan dropped it, page 4
    // only when its replacement arrived.
    EXPECT_EQ(textures.released, (std::vector<ImTextureID>{old_six, old_four}));
    EXPECT_TRUE(asked_for_print().empty());
}

TEST_F(PrintPictureFixture, AFailedPageAndPagesPastTheEndAreNotAskedForAgain) {
    testing::LogLines log;
    // Index 20 is the first one past the end of a 20-page document, so only page 4 can be asked
    // for.
    plan({{4, 0.5f}, {20, 0.5f}});
    frame();
    const std::vector<render::RenderRequest> first = asked_for_print();
    ASSERT_EQ(first.size(), 1u) << "page 21 of 20 is not asked for";
    render::RenderResult failed = failure(4, false, "renderer crashed on page 5: boom");
    // Overwrites the request that failure filled in, so the error answers the print picture. It is
    // still filed in failed_pages, the same place as failures of the view's own images.
    failed.request = first[0];
    queue.finished = {failed};
    frame();
    EXPECT_EQ(caches.failed_pages[4], "renderer crashed on page 5: boom");
    frame();
    EXPECT_TRUE(asked_for_print().empty());
    EXPECT_EQ(log.with("tessolan::render").size(), 1u) << "logged once";
}

TEST_F(DriveFixture, DemandedThumbnailsArriveAndStaleOnesAreAskedForAgain) {
    const std::vector<std::size_t> demand = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 25};
    const auto thumbnail_frame = [&] {
        drive_page_rendering(view, caches, pages, {{}, {0, 0}, false, demand, "test.pdf"}, queue,
                             textures);
    };
    const auto asked_thumbnails = [&] {
        std::vector<render::RenderRequest> asked;
        // The tag is tested as a bit, so a thumbnail is found whatever other bits are set.
        for (const render::RenderRequest& r : queue.queued.back())
            if (r.tag & kThumbnailTag) asked.push_back(r);
        return asked;
    };
    thumbnail_frame();
    const std::vector<render::RenderRequest> first = asked_thumbnails();
    ASSERT_EQ(first.size(), 10u) << "each page once; page 25 is not in the document";
    EXPECT_FLOAT_EQ(first[0].scale, kThumbnailSide / 100.0f);

    for (const render::RenderRequest& r : first) {
        render::RenderResult result = raster(r.page, r.scale, 160, 160);
        result.request = r;
        queue.finished.push_back(result);
    }
    thumbnail_frame();
    EXPECT_EQ(caches.thumbnails.size(), 10u);
    EXPECT_TRUE(caches.page_images.empty()) << "thumbnails are no page images";
    EXPECT_EQ(textures.live.size(), 10u);
    thumbnail_frame();
    EXPECT_TRUE(asked_thumbnails().empty());

    mark_page_images_stale(caches);
    EXPECT_EQ(caches.stale_thumbnails.size(), 10u);
    thumbnail_frame();
    EXPECT_EQ(asked_thumbnails().size(), 10u);
    EXPECT_EQ(caches.thumbnails.size(), 10u) << "still shown until replaced";
    // The requests follow the order of the demand, so first[3] is the one for page 3. Replacing
    // that thumbnail releases only its old texture and leaves nine stale ones to ask for.
    render::RenderResult again = raster(3, first[3].scale, 160, 160);
    again.request = first[3];
    queue.finished = {again};
    thumbnail_frame();
    EXPECT_FALSE(caches.stale_thumbnails.contains(3));
    EXPECT_EQ(textures.released.size(), 1u);
    thumbnail_frame();
    EXPECT_EQ(asked_thumbnails().size(), 9u);
}

TEST_F(DriveFixture, StalePageImagesStayShownAndAreAskedForAgain) {
    queue.finished = {raster(2, 1, 100, 100)};
    frame({whole(2, 1)}, {2, 2});
    const ImTextureID old = caches.page_images[2].texture;
    // The page and scale stay the same, so only the stale mark can make the next frame ask for an
    // image it already holds.
    mark_page_images_stale(caches);
    frame({whole(2, 1)}, {2, 2});
    ASSERT_FALSE(queue.queued.back().empty());
    EXPECT_EQ(queue.queued.back()[0].page, 2u);
    EXPECT_FALSE(queue.queued.back()[0].want_text);
    EXPECT_EQ(caches.page_images[2].texture, old) << "shown until the new image arrives";
    queue.finished = {raster(2, 1, 100, 100)};
    frame({whole(2, 1)}, {2, 2});
    EXPECT_FALSE(caches.page_images[2].stale);
    EXPECT_EQ(textures.released, std::vector<ImTextureID>{old});
}

TEST_F(DriveFixture, DroppingReleasesEverything) {
    queue.finished = {raster(1, 1, 10, 10), raster(2, 1, 10, 10)};
    frame({whole(1, 1), whole(2, 1)}, {1, 2});
    // Both sides must end up empty: clearing the cache without releasing would lose the handles to
    // textures that are still live.
    drop_page_images(caches, textures);
    EXPECT_TRUE(textures.live.empty());
    EXPECT_TRUE(caches.page_images.empty());
}

}  // namespace
}  // namespace ts::ui
