#include "render/raster_memory.hpp"

#include <algorithm>
#include <cstring>
#include <iterator>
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

namespace {

// `count` UnwrittenPixel values for the vector's range constructor, which
// then sizes the raster once and writes nothing.
class UnwrittenPixels {
  public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = UnwrittenPixel;
    using difference_type = std::ptrdiff_t;
    using pointer = const UnwrittenPixel*;
    using reference = UnwrittenPixel;

    UnwrittenPixels() = default;
    explicit UnwrittenPixels(std::size_t position) : position_(position) {}
    UnwrittenPixel operator*() const { return {}; }
    UnwrittenPixels& operator++() {
        ++position_;
        return *this;
    }
    UnwrittenPixels operator++(int) { return UnwrittenPixels(position_++); }
    friend bool operator==(UnwrittenPixels, UnwrittenPixels) = default;
    friend difference_type operator-(UnwrittenPixels a, UnwrittenPixels b) {
        return static_cast<difference_type>(a.position_ - b.position_);
    }

  private:
    std::size_t position_ = 0;
};

// Writes `colour` over `count` pixels. The element-wise fill a vector makes
// through an allocator of its own runs a pixel per step and took an eighth
// of a worker's time on plain pages; this one copies whole blocks.
void fill_pixels(Rgba* pixels, std::size_t count, Rgba colour) {
    if (count == 0) return;
    if (colour.r == colour.g && colour.g == colour.b && colour.b == colour.a) {
        std::memset(static_cast<void*>(pixels), colour.r, count * sizeof(Rgba));
        return;
    }
    pixels[0] = colour;
    // Doubles the written run until it covers the raster.
    for (std::size_t done = 1; done < count;) {
        const std::size_t step = std::min(done, count - done);
        std::memcpy(static_cast<void*>(pixels + done), pixels, step * sizeof(Rgba));
        done += step;
    }
}

}  // namespace

RasterPixels filled_raster(std::size_t count, Rgba colour, std::shared_ptr<RasterMemory> memory) {
    RasterPixels pixels(UnwrittenPixels(0), UnwrittenPixels(count),
                        RasterAllocator<Rgba>(std::move(memory)));
    fill_pixels(pixels.data(), count, colour);
    return pixels;
}

}  // namespace ts::render
