/*
 * Turns shared file bytes into a document object that owns an open MuPDF engine. Both open
 * functions hand wrap_engine a callback that makes the engine; it counts the pages, then passes
 * the engine to a RenderDocument, whose destructor closes it. An open that fails gives null.
 * RenderCache borrows such a document and releases the engine's caches when it goes.
 */
#include "render/render_document.hpp"

#include <new>

#include "render/mupdf_engine.hpp"

namespace ts::render {

RenderDocument::RenderDocument(DocumentBytes bytes, mupdf::Engine* engine)
    : bytes_(std::move(bytes)), engine_(engine) {}

// Runs before bytes_ is destroyed, so the engine closes while the bytes it reads are still held.
RenderDocument::~RenderDocument() { mupdf::close_engine(engine_); }

std::uint64_t RenderDocument::page_count() const {
    return static_cast<std::uint64_t>(mupdf::engine_page_count(engine_));
}

namespace {

// Wraps what `open` makes of the bytes; null when it makes nothing.
template <typename Open>
std::unique_ptr<RenderDocument> wrap_engine(DocumentBytes bytes, Open open) {
    if (!bytes) return nullptr;
    try {
        mupdf::ErrorText error;
        mupdf::Engine* engine = open(*bytes, &error);
        if (!engine) return nullptr;
        // Counted here, while the document is still the opener's alone.
        mupdf::engine_page_count(engine);
        std::unique_ptr<RenderDocument> document(new (std::nothrow)
                                                     RenderDocument(std::move(bytes), engine));
        // With no object there is no destructor to close the engine, so it is closed here.
        if (!document) mupdf::close_engine(engine);
        return document;
    } catch (...) {
        return nullptr;
    }
}

}  // namespace

std::unique_ptr<RenderDocument> open_render_document(DocumentBytes bytes,
                                                     const std::string* password) {
    return wrap_engine(std::move(bytes), [&](const auto& data, mupdf::ErrorText* error) {
        return mupdf::open_engine(data.data(), data.size(), password ? password->c_str() : "",
                                  error);
    });
}

std::unique_ptr<RenderDocument> open_render_document_beside(RenderDocument& base,
                                                            const std::string* password) {
    // Shares ownership of base's bytes; the file itself is not copied.
    return wrap_engine(base.bytes(), [&](const auto& data, mupdf::ErrorText* error) {
        return mupdf::open_engine_beside(base.engine(), data.data(), data.size(),
                                         password ? password->c_str() : "", error);
    });
}

RenderCache::~RenderCache() { mupdf::release_caches(document_.engine()); }

}  // namespace ts::render
