#include "render/raster_memory.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

namespace ts::render {
namespace {

constexpr Rgba kPaper{250, 240, 230, 255};

TEST(RasterMemory, ABufferGivenBackServesTheNextRasterOfItsSize) {
    auto memory = std::make_shared<RasterMemory>();
    const Rgba* first = nullptr;
    {
        RasterPixels pixels = filled_raster(1000, kPaper, memory);
        first = pixels.data();
        pixels[3] = Rgba{1, 2, 3, 4};
    }
    EXPECT_EQ(memory->kept_buffers(), 1u);
    const RasterPixels again = filled_raster(1000, kPaper, memory);
    EXPECT_EQ(again.data(), first);
    EXPECT_EQ(memory->kept_buffers(), 0u);
    // Reused memory is filled like fresh memory.
    for (const Rgba& p : again) ASSERT_EQ(p, kPaper);
    const RasterPixels other_size = filled_raster(999, kPaper, memory);
    EXPECT_NE(other_size.data(), first);
}

TEST(RasterMemory, KeepsOnlyTheLatestFewBuffers) {
    auto memory = std::make_shared<RasterMemory>();
    std::vector<RasterPixels> rasters;
    for (std::size_t n = 1; n <= RasterMemory::kKeptBuffers + 3; ++n)
        rasters.push_back(filled_raster(100 * n, kPaper, memory));
    const Rgba* latest = rasters.back().data();
    const std::size_t latest_size = rasters.back().size();
    rasters.clear();
    EXPECT_EQ(memory->kept_buffers(), RasterMemory::kKeptBuffers);
    EXPECT_EQ(filled_raster(latest_size, kPaper, memory).data(), latest);
    EXPECT_EQ(memory->kept_buffers(), RasterMemory::kKeptBuffers);

    // A raster larger than all the room is not kept, and evicts nothing.
    { const RasterPixels huge = filled_raster(RasterMemory::kKeptBytes / 4 + 1, kPaper, memory); }
    EXPECT_EQ(memory->kept_buffers(), RasterMemory::kKeptBuffers);

    // Large ones that do not fit together: the earlier ones make room.
    const std::size_t large = RasterMemory::kKeptBytes / 4 * 6 / 10;
    {
        const RasterPixels a = filled_raster(large, kPaper, memory),
                           b = filled_raster(large, kPaper, memory);
    }
    EXPECT_EQ(memory->kept_buffers(), 1u);
}

// A consumer that takes a few results a frame leaves many rasters waiting;
// within the byte limit every one comes back for the next pictures, instead
// of being freed by the consumer's thread.
TEST(RasterMemory, RastersWaitingToBeTakenAllComeBackForReuse) {
    constexpr std::size_t kThumbnail = 306 * 396;
    constexpr std::size_t kWaiting = 17;
    static_assert(kWaiting * kThumbnail * sizeof(Rgba) <= RasterMemory::kKeptBytes);
    auto memory = std::make_shared<RasterMemory>();
    std::vector<RasterPixels> waiting;
    std::vector<const Rgba*> drawn;
    for (std::size_t i = 0; i < kWaiting; ++i) {
        waiting.push_back(filled_raster(kThumbnail, kPaper, memory));
        drawn.push_back(waiting.back().data());
    }
    // Taken four at a time on another thread, as a frame takes them.
    std::thread([&] {
        while (!waiting.empty())
            waiting.erase(waiting.begin(),
                          waiting.begin() + std::min<std::ptrdiff_t>(4, waiting.size()));
    }).join();
    EXPECT_EQ(memory->kept_buffers(), kWaiting);
    std::ranges::sort(drawn);
    std::vector<RasterPixels> next;
    for (std::size_t i = 0; i < kWaiting; ++i) {
        next.push_back(filled_raster(kThumbnail, kPaper, memory));
        EXPECT_TRUE(std::ranges::binary_search(drawn, next.back().data()))
            << "picture " << i << " had fresh memory";
    }
    EXPECT_EQ(memory->kept_buffers(), 0u);
}

TEST(RasterMemory, BuffersComeBackFromOtherThreadsAndOutliveTheDrawingThread) {
    std::weak_ptr<RasterMemory> watch;
    RasterPixels pixels;
    {
        auto memory = std::make_shared<RasterMemory>();
        watch = memory;
        pixels = filled_raster(64, kPaper, memory);
    }
    EXPECT_FALSE(watch.expired()) << "the result holds the memory it came from";
    std::thread([p = std::move(pixels)]() mutable { p = RasterPixels(); }).join();
    EXPECT_TRUE(watch.expired());
}

// A pool starting again (new drawing threads) takes over the memory the
// ended threads kept, within the process-wide limits.
TEST(RasterMemory, EndedThreadsLeaveTheirBuffersToTheNextOnes) {
    constexpr std::size_t kPage = 1000;
    const auto drawn_then_ended = [](std::size_t pixels) {
        auto memory = std::make_shared<RasterMemory>();
        return filled_raster(pixels, kPaper, memory).data();
    };
    // Only the latest few wait, whatever ended before.
    for (std::size_t n = 1; n <= RasterMemory::kSpareBuffers; ++n) drawn_then_ended(kPage + n);
    const Rgba* left = drawn_then_ended(kPage);
    EXPECT_EQ(RasterMemory::spare_buffers(), RasterMemory::kSpareBuffers);

    auto next = std::make_shared<RasterMemory>();
    const RasterPixels taken = filled_raster(kPage, kPaper, next);
    EXPECT_EQ(taken.data(), left);
    for (const Rgba& p : taken) ASSERT_EQ(p, kPaper);
    EXPECT_EQ(RasterMemory::spare_buffers(), RasterMemory::kSpareBuffers - 1);
    // The first one ended was freed to make room; the next size still waits.
    { const RasterPixels fresh = filled_raster(kPage + 1, kPaper, next); }
    EXPECT_EQ(RasterMemory::spare_buffers(), RasterMemory::kSpareBuffers - 1);
    { const RasterPixels reused = filled_raster(kPage + 2, kPaper, next); }
    EXPECT_EQ(RasterMemory::spare_buffers(), RasterMemory::kSpareBuffers - 2);
}

// Reused buffers are written over their old pixels: every pixel of every
// size comes out in the colour asked for, whether its four bytes are equal
// (written as one byte value) or not (written by doubling runs).
TEST(RasterMemory, EveryPixelTakesTheColourAskedFor) {
    const Rgba colours[] = {{255, 255, 255, 255}, {0, 0, 0, 0},   {7, 7, 7, 7},
                            {250, 240, 230, 255}, {0, 0, 0, 255}, {1, 2, 3, 4}};
    const std::size_t sizes[] = {1, 2, 3, 5, 64, 1000, 1023, 4097};
    auto memory = std::make_shared<RasterMemory>();
    for (const Rgba& colour : colours)
        for (const std::size_t size : sizes) {
            // The buffer last held other pixels of the same size.
            { RasterPixels stale = filled_raster(size, Rgba{9, 8, 7, 6}, memory); }
            const RasterPixels pixels = filled_raster(size, colour, memory);
            ASSERT_EQ(pixels.size(), size);
            const auto wrong =
                std::ranges::find_if(pixels, [&](const Rgba& pixel) { return !(pixel == colour); });
            EXPECT_EQ(wrong, pixels.end()) << "pixel " << (wrong - pixels.begin()) << " of " << size
                                           << " in colour " << int(colour.r) << "," << int(colour.g)
                                           << "," << int(colour.b) << "," << int(colour.a);
        }
    EXPECT_TRUE(filled_raster(0, colours[0], memory).empty());
}

TEST(RasterMemory, CopiesAndPlainRastersUseTheHeap) {
    auto memory = std::make_shared<RasterMemory>();
    const RasterPixels drawn = filled_raster(16, kPaper, memory);
    const RasterPixels copy = drawn;
    EXPECT_EQ(copy.get_allocator().memory(), nullptr);
    EXPECT_TRUE(copy == drawn);
    const RasterPixels plain = filled_raster(16, Rgba{0, 0, 0, 255}, nullptr);
    EXPECT_EQ(plain.size(), 16u);
    EXPECT_EQ(plain.front(), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(memory->kept_buffers(), 0u);
}

}  // namespace
}  // namespace ts::render
