#include "render/render_document.hpp"

#include <new>

#include "render/mupdf_engine.hpp"

namespace ts::render {

RenderDocument::RenderDocument(DocumentBytes bytes, mupdf::Engine* engine)
    : bytes_(std::move(bytes)), engine_(engine) {}

RenderDocument::~RenderDocument() { mupdf::close_engine(engine_); }

std::uint64_t RenderDocument::page_count() const {
    return static_cast<std::uint64_t>(mupdf::engine_page_count(engine_));
}

std::unique_ptr<RenderDocument> open_render_document(DocumentBytes bytes,
                                                     const std::string* password) {
    if (!bytes) return nullptr;
    try {
        mupdf::ErrorText error;
        mupdf::Engine* engine = mupdf::open_engine(bytes->data(), bytes->size(),
                                                   password ? password->c_str() : "", &error);
        if (!engine) return nullptr;
        std::unique_ptr<RenderDocument> document(new (std::nothrow)
                                                     RenderDocument(std::move(bytes), engine));
        if (!document) mupdf::close_engine(engine);
        return document;
    } catch (...) {
        return nullptr;
    }
}

RenderCache::~RenderCache() { mupdf::release_caches(document_.engine()); }

}  // namespace ts::render
