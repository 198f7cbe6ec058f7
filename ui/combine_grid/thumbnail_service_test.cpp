// The Combine picture service over real render pools: how many pools run at
// once, which results are taken, what a new check of a file drops, the
// texture budget, and that a picture is the page as MuPDF draws it.
#include "ui/combine_grid/thumbnail_service.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <thread>

#include "ui/combine_ui/page_choice.hpp"
#include "ui/combine_ui/testing/combine_pdfs.hpp"

namespace ts::ui {
namespace {

// Textures as numbered handles, keeping the uploaded pixels.
class KeptTextures final : public TextureStore {
  public:
    ImTextureID upload(const render::RenderResult& raster) override {
        const auto id = reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(++next_));
        pixels_[id] = {raster.pixels.begin(), raster.pixels.end()};
        return id;
    }
    void release(ImTextureID texture) override { pixels_.erase(texture); }
    std::size_t alive() const { return pixels_.size(); }
    const std::vector<render::Rgba>& pixels(ImTextureID id) { return pixels_.at(id); }

  private:
    std::uintptr_t next_ = 0;
    std::map<ImTextureID, std::vector<render::Rgba>> pixels_;
};

cos::SharedBytes pdf_with_page(float width, float height, int pages = 1) {
    std::vector<render::fixtures::TestPage> list;
    for (int i = 0; i < pages; ++i) {
        render::fixtures::TestPage page;
        page.entries =
            "/MediaBox [0 0 " + std::to_string(width) + " " + std::to_string(height) + "]";
        // A red band over the top half and a dark square, so that pictures differ.
        page.content = "1 0 0 rg 0 " + std::to_string(height / 2) + " " + std::to_string(width) +
                       " " + std::to_string(height / 2) + " re f 0.1 0.1 0.4 rg 20 20 60 60 re f";
        list.push_back(page);
    }
    const std::vector<std::uint8_t> bytes = render::fixtures::make_pdf(list);
    return std::make_shared<const cos::Bytes>(bytes.begin(), bytes.end());
}

CombineEntry ready_entry(std::uint64_t id, cos::SharedBytes bytes, std::uint64_t pages = 1) {
    CombineEntry entry;
    entry.id = entry.render_key = id;
    entry.name = "file" + std::to_string(id) + ".pdf";
    entry.pdf_bytes = std::move(bytes);
    entry.page_count = pages;
    return entry;
}

ThumbnailRequest request_for(const CombineEntry& entry, std::uint64_t page, float scale,
                             std::uint32_t w, std::uint32_t h, ThumbnailKey key = {}) {
    if (!(key == kPreviewThumbnailKey)) key = {entry.render_key, page};
    return {entry.pdf_bytes,
            key,
            ThumbnailIdentity{bytes_address_of(entry.pdf_bytes), entry.revision, page,
                              pixel_size_word(w, h)},
            std::nullopt,
            scale,
            true};
}

struct ServiceRun {
    CombineState combine;
    CombineGridState grid;
    KeptTextures textures;
    double now = 0.0;

    std::optional<double> pass(bool shown = true) {
        now += 0.016;
        return service_combine_thumbnails(combine, grid, textures, {shown, now});
    }
    // Passes until the condition holds (the render threads work meanwhile).
    bool pass_until(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            pass();
        }
        return true;
    }
};

TEST(CombineThumbnails, AtMostThreePoolsStartAndTheRestWait) {
    ServiceRun run;
    for (std::uint64_t id = 0; id < 4; ++id)
        run.combine.combine_files.push_back(ready_entry(id, pdf_with_page(300, 200)));
    for (const CombineEntry& entry : run.combine.combine_files)
        run.grid.thumbnail_store.requests.push_back(request_for(entry, 0, 0.5f, 160, 112));
    const std::optional<double> repaint = run.pass();
    EXPECT_EQ(run.grid.thumbnail_store.jobs.size(), 3u);
    EXPECT_TRUE(run.grid.thumbnail_store.requests.empty());
    ASSERT_TRUE(repaint);
    EXPECT_DOUBLE_EQ(*repaint, 0.016);
    EXPECT_EQ(thumbnail_status_text(thumbnail_status_of(run.grid.thumbnail_store, 0, 0)),
              "Pending");
    EXPECT_EQ(thumbnail_status_text(thumbnail_status_of(run.grid.thumbnail_store, 3, 0)), "None");

    // Asked again every frame, the fourth gets its pool once one is free.
    ASSERT_TRUE(run.pass_until([&] {
        for (const CombineEntry& entry : run.combine.combine_files)
            if (!run.grid.thumbnail_store.cache.contains({entry.render_key, 0}))
                run.grid.thumbnail_store.requests.push_back(request_for(entry, 0, 0.5f, 160, 112));
        return run.grid.thumbnail_store.cache.size() == 4;
    }));
    EXPECT_EQ(thumbnail_status_text(thumbnail_status_of(run.grid.thumbnail_store, 3, 0)),
              "Ready { page: 0, width: 150, height: 100 }");
    EXPECT_LE(run.grid.thumbnail_store.parked.size(), kThumbnailParkedPools);
}

// Render pools alive: the jobs' (each once) and the parked ones.
std::size_t live_pools(const ThumbnailStore& store) {
    std::set<const renderpool::RenderPool*> pools;
    for (const ThumbnailJob& job : store.jobs) pools.insert(job.pool.get());
    return pools.size() + store.parked.size();
}

// The pages of one file go through the pools already holding the parsed
// file: a reused pool takes a place, and pictures beyond three wait on the
// working pools, so no fourth pool (and parse) starts.
TEST(CombineThumbnails, OneFilesPagesShareItsThreePools) {
    ServiceRun run;
    constexpr std::uint64_t kPages = 12;
    run.combine.combine_files.push_back(ready_entry(0, pdf_with_page(300, 200, kPages), kPages));
    run.combine.expanded_files = {0};
    ThumbnailStore& store = run.grid.thumbnail_store;
    const auto ask_missing = [&] {
        for (std::uint64_t page = 0; page < kPages; ++page)
            if (!store.cache.contains({0, page}))
                store.requests.push_back(
                    request_for(run.combine.combine_files[0], page, 0.5f, 160, 112));
    };
    ask_missing();
    run.pass();
    EXPECT_EQ(store.jobs.size(), kPages);  // three on new pools, the rest queued on them
    EXPECT_EQ(live_pools(store), 3u);
    std::size_t most_pools = 0;
    ASSERT_TRUE(run.pass_until([&] {
        most_pools = std::max(most_pools, live_pools(store));
        ask_missing();
        return store.cache.size() == kPages;
    }));
    EXPECT_EQ(most_pools, 3u);
    for (std::uint64_t page = 0; page < kPages; ++page)
        EXPECT_NE(store.cache.at({0, page}).texture, nullptr) << page;
}

TEST(CombineThumbnails, OversizedResultsFailACardButNotThePreview) {
    ServiceRun run;
    run.combine.combine_files.push_back(ready_entry(0, pdf_with_page(800, 500)));
    CombineEntry& entry = run.combine.combine_files.front();
    run.combine.preview = CombinePreview{0, 0};
    run.grid.preview = PreviewLayout{0, 0, {}};
    ThumbnailStore& store = run.grid.thumbnail_store;
    store.requests.push_back(request_for(entry, 0, 2.0f, 1600, 1008));
    store.requests.push_back(request_for(entry, 0, 2.0f, 1600, 1008, kPreviewThumbnailKey));
    run.pass();
    ASSERT_EQ(store.jobs.size(), 2u);
    EXPECT_EQ(store.jobs.front().key, kPreviewThumbnailKey);  // served first
    ASSERT_TRUE(run.pass_until([&] { return store.jobs.empty(); }));
    const ThumbnailEntry& card = store.cache.at({0, 0});
    EXPECT_EQ(card.failure, "the thumbnail came back 1600\u00d71000 pixels");
    EXPECT_EQ(card.texture, nullptr);
    EXPECT_NE(store.cache.at(kPreviewThumbnailKey).texture, nullptr);
    // A failure answers every size and isn't rendered again.
    const ThumbnailLookup again = lookup_thumbnail(
        store, {0, 0},
        {bytes_address_of(entry.pdf_bytes), entry.revision, 0, pixel_size_word(96, 64)});
    EXPECT_TRUE(std::holds_alternative<thumbnail_lookup::Failed>(again));
    EXPECT_EQ(combine_preview_state(run.combine, run.grid)->status,
              (ThumbnailStatus{thumbnail_status::Ready{0, 1600, 1000}}));
    // Once the Combine view isn't shown the preview closes and its picture goes.
    run.pass(false);
    EXPECT_FALSE(run.combine.preview);
    EXPECT_FALSE(store.cache.contains(kPreviewThumbnailKey));
}

TEST(CombineThumbnails, ANewCheckOrRangeDropsPicturesAndJobs) {
    ServiceRun run;
    run.combine.combine_files.push_back(ready_entry(0, pdf_with_page(300, 200, 3), 3));
    run.combine.expanded_files = {0};
    ThumbnailStore& store = run.grid.thumbnail_store;
    const auto ask_all = [&] {
        const CombineEntry& entry = run.combine.combine_files.front();
        for (std::uint64_t page = 0; page < 3; ++page)
            if (!store.cache.contains({0, page}))
                store.requests.push_back(request_for(entry, page, 0.5f, 160, 112));
    };
    ASSERT_TRUE(run.pass_until([&] {
        ask_all();
        return store.cache.size() == 3;
    }));
    EXPECT_EQ(run.textures.alive(), 3u);
    // Page 2 alone: the pictures of pages 1 and 3 go.
    run.combine.combine_files.front().page_range = "2";
    run.pass();
    EXPECT_EQ(store.cache.size(), 1u);
    EXPECT_TRUE(store.cache.contains({0, 1}));
    EXPECT_EQ(run.textures.alive(), 1u);
    // Checked again: the rest goes, and a job for the old revision stops.
    run.combine.combine_files.front().page_range.clear();
    store.requests.push_back(request_for(run.combine.combine_files.front(), 0, 0.5f, 160, 112));
    run.pass();
    ASSERT_EQ(store.jobs.size(), 1u);
    run.combine.combine_files.front().revision = 9;
    run.pass();
    EXPECT_TRUE(store.jobs.empty());
    EXPECT_TRUE(store.cache.empty());
    EXPECT_EQ(run.textures.alive(), 0u);
    // Nothing wanted, nothing running: no frame is asked for, once the
    // parked pools have gone.
    run.combine.combine_files.clear();
    run.now += 10.0;
    run.pass();
    const std::uint64_t frame = store.frame;
    EXPECT_FALSE(run.pass());
    EXPECT_EQ(store.frame, frame + 1);
}

TEST(CombineThumbnails, TheBudgetDropsTheLeastRecentlyUsedButNotThisFrames) {
    ServiceRun run;
    run.combine.combine_files.push_back(ready_entry(0, pdf_with_page(300, 200, 6), 6));
    run.combine.expanded_files = {0};
    const CombineEntry& entry = run.combine.combine_files.front();
    ThumbnailStore& store = run.grid.thumbnail_store;
    store.frame = 10;
    const std::uint64_t ten_mib = 10ull << 20;
    // Pages 0-4 at 10 MiB each, last used at frames 3, 1, 10, 2, 10; the
    // preview's 10 MiB isn't counted.
    const std::vector<std::uint64_t> used = {3, 1, 10, 2, 10};
    render::RenderResult one;
    one.width = one.height = 1;
    for (std::uint64_t page = 0; page < used.size(); ++page)
        store.cache[{0, page}] = {run.textures.upload(one),
                                  std::nullopt,
                                  {bytes_address_of(entry.pdf_bytes), entry.revision, page, 0},
                                  used[page],
                                  ten_mib,
                                  1,
                                  1};
    run.combine.preview = CombinePreview{0, 0};
    run.grid.preview = PreviewLayout{0, 5, {}};
    store.cache[kPreviewThumbnailKey] = {run.textures.upload(one),
                                         std::nullopt,
                                         {bytes_address_of(entry.pdf_bytes), entry.revision, 5, 0},
                                         0,
                                         ten_mib,
                                         1,
                                         1};
    run.pass();
    // 50 MiB of cards: pages 1 and 3 (the oldest) go, 30 MiB stay.
    for (const std::uint64_t page : {0, 2, 4}) EXPECT_TRUE(store.cache.contains({0, page})) << page;
    for (const std::uint64_t page : {1, 3}) EXPECT_FALSE(store.cache.contains({0, page})) << page;
    EXPECT_TRUE(store.cache.contains(kPreviewThumbnailKey));

    // All used in this frame: nothing goes, even over the budget.
    for (std::uint64_t page = 0; page < 5; ++page)
        store.cache[{0, page}] = {run.textures.upload(one),
                                  std::nullopt,
                                  {bytes_address_of(entry.pdf_bytes), entry.revision, page, 0},
                                  store.frame,
                                  ten_mib,
                                  1,
                                  1};
    run.pass();
    EXPECT_EQ(store.cache.size(), 6u);
}

TEST(CombineThumbnails, LookupsTellReadyFailedAndStale) {
    ThumbnailStore store;
    store.frame = 4;
    const ThumbnailIdentity made{100, 1, 0, pixel_size_word(96, 128)};
    store.cache[{7, 0}] = {
        reinterpret_cast<ImTextureID>(std::uintptr_t{5}), std::nullopt, made, 0, 49152, 96, 128};
    struct Case {
        std::string what;
        ThumbnailIdentity asked;
        std::size_t answer;  // index in ThumbnailLookup
        bool stale;
    };
    const std::vector<Case> cases = {
        {"the same", made, 0, false},
        {"another size", {100, 1, 0, pixel_size_word(192, 256)}, 2, true},
        {"another revision", {100, 2, 0, made.pixel_size}, 2, false},
        {"other bytes", {101, 1, 0, made.pixel_size}, 2, false},
    };
    for (const Case& c : cases) {
        const ThumbnailLookup found = lookup_thumbnail(store, {7, 0}, c.asked);
        EXPECT_EQ(found.index(), c.answer) << c.what;
        if (const auto* missing = std::get_if<thumbnail_lookup::Missing>(&found)) {
            EXPECT_EQ(missing->stale != nullptr, c.stale) << c.what;
        }
    }
    EXPECT_EQ(store.cache.at({7, 0}).last_used, 4u);
    EXPECT_EQ(thumbnail_status_text(thumbnail_status::Failed{"a \"b\""}),
              "Failed(\"a \\\"b\\\"\")");
}

TEST(CombineThumbnails, APictureIsThePageAsMupdfDrawsIt) {
    ServiceRun run;
    run.combine.combine_files.push_back(ready_entry(0, pdf_with_page(300, 200)));
    const CombineEntry& entry = run.combine.combine_files.front();
    ThumbnailStore& store = run.grid.thumbnail_store;
    store.requests.push_back(request_for(entry, 0, 0.5f, 160, 112));
    ASSERT_TRUE(run.pass_until([&] { return store.cache.contains({0, 0}); }));
    const ThumbnailEntry& picture = store.cache.at({0, 0});
    ASSERT_NE(picture.texture, nullptr);
    ASSERT_EQ(picture.width, 150u);
    ASSERT_EQ(picture.height, 100u);

    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("ts-combine-thumb-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "in.pdf", std::ios::binary)
        .write(reinterpret_cast<const char*>(entry.pdf_bytes->data()),
               static_cast<std::streamsize>(entry.pdf_bytes->size()));
    const std::string command = "mutool draw -q -r 36 -c rgb -F pnm -o '" +
                                (dir / "out.pnm").string() + "' '" + (dir / "in.pdf").string() +
                                "' 1 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(dir / "out.pnm", std::ios::binary);
    std::string magic;
    int width = 0, height = 0, top = 0;
    in >> magic >> width >> height >> top;
    in.get();
    ASSERT_EQ(magic, "P6");
    ASSERT_EQ(width, 150);
    ASSERT_EQ(height, 100);
    std::vector<unsigned char> reference(static_cast<std::size_t>(width * height * 3));
    in.read(reinterpret_cast<char*>(reference.data()),
            static_cast<std::streamsize>(reference.size()));
    std::filesystem::remove_all(dir);
    const std::vector<render::Rgba>& ours = run.textures.pixels(picture.texture);
    double difference = 0.0;
    for (std::size_t i = 0; i < ours.size(); ++i) {
        difference += std::abs(ours[i].r - reference[3 * i]) +
                      std::abs(ours[i].g - reference[3 * i + 1]) +
                      std::abs(ours[i].b - reference[3 * i + 2]);
    }
    EXPECT_LT(difference / static_cast<double>(ours.size() * 3), 2.0);
    // And the picture isn't blank: the red band is there.
    EXPECT_GT(ours[10 * 150 + 75].r, 200);
    EXPECT_LT(ours[10 * 150 + 75].g, 60);
}

}  // namespace
}  // namespace ts::ui
