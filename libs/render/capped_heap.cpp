/*
 * Serves MuPDF's allocations from the C heap while counting the requested bytes, headers excluded,
 * against a fixed limit. Each callback gets the CappedHeap as its user pointer and reserves before
 * it allocates, so a failed call leaves the count as it was. The size stored ahead of each block
 * tells free and realloc how much to give back.
 */
#include "render/capped_heap.hpp"

extern "C" {
#include <mupdf/fitz.h>
}

#include <cstdlib>
#include <cstring>

namespace ts::render::mupdf {

namespace {

// Each block starts with its size, padded to keep MuPDF's alignment.
constexpr std::size_t kHeader = alignof(std::max_align_t);

void* heap_malloc(void* user, std::size_t size) {
    CappedHeap* heap = static_cast<CappedHeap*>(user);
    if (!heap->reserve(size)) return nullptr;
    unsigned char* base = static_cast<unsigned char*>(std::malloc(size + kHeader));
    if (!base) {
        heap->give_back(size);
        return nullptr;
    }
    std::memcpy(base, &size, sizeof size);
    return base + kHeader;
}

void heap_free(void* user, void* ptr) {
    if (!ptr) return;
    unsigned char* base = static_cast<unsigned char*>(ptr) - kHeader;
    std::size_t size;
    std::memcpy(&size, base, sizeof size);
    std::free(base);
    static_cast<CappedHeap*>(user)->give_back(size);
}

void* heap_realloc(void* user, void* ptr, std::size_t size) {
    if (!ptr) return heap_malloc(user, size);
    CappedHeap* heap = static_cast<CappedHeap*>(user);
    unsigned char* base = static_cast<unsigned char*>(ptr) - kHeader;
    std::size_t old_size;
    std::memcpy(&old_size, base, sizeof old_size);
    // Growing from 100 to 150 bytes reserves 50 and gives back 0 below; shrinking to 40 reserves 0
    // and gives back 60, once realloc has succeeded.
    const std::size_t growth = size > old_size ? size - old_size : 0;
    if (!heap->reserve(growth)) return nullptr;
    unsigned char* grown = static_cast<unsigned char*>(std::realloc(base, size + kHeader));
    if (!grown) {
        heap->give_back(growth);
        return nullptr;
    }
    std::memcpy(grown, &size, sizeof size);
    heap->give_back(old_size - (size - growth));
    return grown + kHeader;
}

}  // namespace

CappedHeap::CappedHeap(std::size_t limit)
    : limit_(limit), alloc_{this, heap_malloc, heap_realloc, heap_free} {}

bool CappedHeap::reserve(std::size_t size) {
    std::size_t now = used_.load();
    do {
        // Compared by subtraction because now + size could wrap; a failed exchange reloads now and
        // the test runs again.
        if (size > limit_ - now) return false;
    } while (!used_.compare_exchange_weak(now, now + size));
    return true;
}

}  // namespace ts::render::mupdf
