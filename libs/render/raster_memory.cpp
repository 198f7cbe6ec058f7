#include "render/raster_memory.hpp"

#include <new>

namespace ts::render {

KeptBuffers::~KeptBuffers() {
    for (const Kept& k : kept_) ::operator delete(k.buffer);
}

void* KeptBuffers::take(std::size_t bytes) {
    std::lock_guard lock(mutex_);
    for (std::size_t i = kept_.size(); i-- > 0;) {
        if (kept_[i].bytes != bytes) continue;
        void* buffer = kept_[i].buffer;
        bytes_ -= bytes;
        kept_.erase(kept_.begin() + static_cast<std::ptrdiff_t>(i));
        return buffer;
    }
    return nullptr;
}

void KeptBuffers::keep(void* buffer, std::size_t bytes) noexcept {
    std::lock_guard lock(mutex_);
    keep_locked({buffer, bytes});
}

void KeptBuffers::hand_over(KeptBuffers& other) noexcept {
    std::scoped_lock lock(mutex_, other.mutex_);
    for (const Kept& k : kept_) other.keep_locked(k);
    kept_.clear();
    bytes_ = 0;
}

std::size_t KeptBuffers::size() const {
    std::lock_guard lock(mutex_);
    return kept_.size();
}

void KeptBuffers::keep_locked(Kept given) noexcept {
    if (given.bytes > max_bytes_) {
        ::operator delete(given.buffer);
        return;
    }
    while (kept_.size() == max_buffers_ || given.bytes > max_bytes_ - bytes_) {
        ::operator delete(kept_.front().buffer);
        bytes_ -= kept_.front().bytes;
        kept_.erase(kept_.begin());
    }
    kept_.push_back(given);
    bytes_ += given.bytes;
}

namespace {

// Freed at exit. The render pools' threads are joined before: whoever keeps
// them asks for this list first, so that it is destroyed after them.
KeptBuffers& spare() {
    static KeptBuffers buffers(RasterMemory::kSpareBuffers, RasterMemory::kSpareBytes);
    return buffers;
}

}  // namespace

RasterMemory::~RasterMemory() { kept_.hand_over(spare()); }

void* RasterMemory::take(std::size_t bytes) {
    if (void* buffer = kept_.take(bytes)) return buffer;
    if (void* buffer = spare().take(bytes)) return buffer;
    return ::operator new(bytes);
}

void RasterMemory::give_back(void* buffer, std::size_t bytes) noexcept {
    if (buffer) kept_.keep(buffer, bytes);
}

std::size_t RasterMemory::spare_buffers() { return spare().size(); }

RasterPixels filled_raster(std::size_t count, Rgba colour, std::shared_ptr<RasterMemory> memory) {
    return RasterPixels(count, colour, RasterAllocator<Rgba>(std::move(memory)));
}

}  // namespace ts::render
