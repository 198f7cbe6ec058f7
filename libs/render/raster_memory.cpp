#include "render/raster_memory.hpp"

#include <new>

namespace ts::render {

namespace {

using Buffer = RasterMemory::Kept;

// A kept buffer of exactly `bytes` taken out of `buffers`, the latest first
// (the likeliest still in the caches); null when none fits.
void* take_exact(std::vector<Buffer>& buffers, std::size_t& total, std::size_t bytes) {
    for (std::size_t i = buffers.size(); i-- > 0;) {
        if (buffers[i].bytes != bytes) continue;
        void* buffer = buffers[i].buffer;
        total -= bytes;
        buffers.erase(buffers.begin() + static_cast<std::ptrdiff_t>(i));
        return buffer;
    }
    return nullptr;
}

// Keeps `given` last, freeing the oldest to stay within the limits; a buffer
// larger than all the room is freed.
void keep_latest(std::vector<Buffer>& buffers, std::size_t& total, Buffer given,
                 std::size_t max_buffers, std::size_t max_bytes) noexcept {
    if (given.bytes > max_bytes) {
        ::operator delete(given.buffer);
        return;
    }
    while (buffers.size() == max_buffers || given.bytes > max_bytes - total) {
        ::operator delete(buffers.front().buffer);
        total -= buffers.front().bytes;
        buffers.erase(buffers.begin());
    }
    buffers.push_back(given);
    total += given.bytes;
}

struct SpareBuffers {
    std::mutex mutex;
    std::vector<Buffer> buffers;  // oldest first; reserved, so keeping never allocates
    std::size_t bytes = 0;
    SpareBuffers() { buffers.reserve(RasterMemory::kSpareBuffers); }
};

// Never destroyed: drawing threads are not joined, and one may end after
// the process has begun to exit.
SpareBuffers& spare() {
    static SpareBuffers* const buffers = new SpareBuffers;
    return *buffers;
}

}  // namespace

RasterMemory::~RasterMemory() {
    SpareBuffers& spares = spare();
    std::lock_guard lock(spares.mutex);
    for (const Kept& k : kept_)
        keep_latest(spares.buffers, spares.bytes, k, kSpareBuffers, kSpareBytes);
}

void* RasterMemory::take(std::size_t bytes) {
    {
        std::lock_guard lock(mutex_);
        if (void* buffer = take_exact(kept_, kept_bytes_, bytes)) return buffer;
    }
    {
        SpareBuffers& spares = spare();
        std::lock_guard lock(spares.mutex);
        if (void* buffer = take_exact(spares.buffers, spares.bytes, bytes)) return buffer;
    }
    return ::operator new(bytes);
}

std::size_t RasterMemory::spare_buffers() {
    SpareBuffers& spares = spare();
    std::lock_guard lock(spares.mutex);
    return spares.buffers.size();
}

void RasterMemory::give_back(void* buffer, std::size_t bytes) noexcept {
    if (!buffer) return;
    std::lock_guard lock(mutex_);
    keep_latest(kept_, kept_bytes_, {buffer, bytes}, kKeptBuffers, kKeptBytes);
}

RasterPixels filled_raster(std::size_t count, Rgba colour, std::shared_ptr<RasterMemory> memory) {
    return RasterPixels(count, colour, RasterAllocator<Rgba>(std::move(memory)));
}

std::size_t RasterMemory::kept_buffers() const {
    std::lock_guard lock(mutex_);
    return kept_.size();
}

}  // namespace ts::render
