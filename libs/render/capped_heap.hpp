#pragma once
// A MuPDF allocator whose heap stops at a byte limit, so that hostile files
// fail with MuPDF's out-of-memory error instead of exhausting memory. Shared
// by a context and its clones (the count is atomic: MuPDF calls some of
// these outside its allocation lock). It must outlive every context made
// with it.
#include <atomic>
#include <cstddef>

extern "C" {
#include <mupdf/fitz/context.h>
}

namespace ts::render::mupdf {

class CappedHeap {
  public:
    explicit CappedHeap(std::size_t limit);
    CappedHeap(const CappedHeap&) = delete;
    CappedHeap& operator=(const CappedHeap&) = delete;

    // Pass to fz_new_context.
    fz_alloc_context* allocator() { return &alloc_; }
    std::size_t used() const { return used_.load(); }

    bool reserve(std::size_t size);
    void give_back(std::size_t size) { used_.fetch_sub(size); }

  private:
    std::size_t limit_;
    std::atomic<std::size_t> used_{0};
    fz_alloc_context alloc_;
};

}  // namespace ts::render::mupdf
