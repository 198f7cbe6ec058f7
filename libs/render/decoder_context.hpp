#pragma once
// A MuPDF context for decoding one picture or image stream: its heap stops
// at a byte limit, and its warnings and errors are not printed (failures
// come back as caught errors).
extern "C" {
#include <mupdf/fitz.h>
}

#include <cstddef>

#include "render/capped_heap.hpp"

namespace ts::render::mupdf {

class DecoderContext {
  public:
    explicit DecoderContext(std::size_t heap_limit) : heap_(heap_limit) {
        ctx_ = fz_new_context(heap_.allocator(), nullptr, 0);
        if (!ctx_) return;
        fz_set_warning_callback(
            ctx_, [](void*, const char*) {}, nullptr);
        fz_set_error_callback(
            ctx_, [](void*, const char*) {}, nullptr);
    }
    ~DecoderContext() {
        if (ctx_) fz_drop_context(ctx_);
    }
    DecoderContext(const DecoderContext&) = delete;
    DecoderContext& operator=(const DecoderContext&) = delete;
    // Null when MuPDF could not start.
    fz_context* get() const { return ctx_; }

  private:
    CappedHeap heap_;
    fz_context* ctx_ = nullptr;
};

}  // namespace ts::render::mupdf
