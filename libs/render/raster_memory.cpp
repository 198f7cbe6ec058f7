#include "render/raster_memory.hpp"

#include <new>

namespace ts::render {

RasterMemory::~RasterMemory() {
    for (const Kept& k : kept_) ::operator delete(k.buffer);
}

void* RasterMemory::take(std::size_t bytes) {
    {
        std::lock_guard lock(mutex_);
        // The latest given back first: the likeliest still in the caches.
        for (std::size_t i = kept_.size(); i-- > 0;) {
            if (kept_[i].bytes != bytes) continue;
            void* buffer = kept_[i].buffer;
            kept_bytes_ -= bytes;
            kept_.erase(kept_.begin() + static_cast<std::ptrdiff_t>(i));
            return buffer;
        }
    }
    return ::operator new(bytes);
}

void RasterMemory::give_back(void* buffer, std::size_t bytes) noexcept {
    if (!buffer) return;
    if (bytes > kKeptBytes) {
        ::operator delete(buffer);
        return;
    }
    std::lock_guard lock(mutex_);
    while (kept_.size() == kKeptBuffers || bytes > kKeptBytes - kept_bytes_) {
        ::operator delete(kept_.front().buffer);
        kept_bytes_ -= kept_.front().bytes;
        kept_.erase(kept_.begin());
    }
    kept_.push_back({buffer, bytes});
    kept_bytes_ += bytes;
}

RasterPixels filled_raster(std::size_t count, Rgba colour, std::shared_ptr<RasterMemory> memory) {
    return RasterPixels(count, colour, RasterAllocator<Rgba>(std::move(memory)));
}

std::size_t RasterMemory::kept_buffers() const {
    std::lock_guard lock(mutex_);
    return kept_.size();
}

}  // namespace ts::render
