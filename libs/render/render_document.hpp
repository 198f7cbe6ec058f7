#pragma once
// The parsed document of a page renderer: MuPDF's document from the file
// bytes, with its page list.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "render/page_geometry.hpp"

namespace ts::render {

namespace mupdf {
struct Engine;
}

using DocumentBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

class RenderDocument {
  public:
    RenderDocument(DocumentBytes bytes, mupdf::Engine* engine);
    ~RenderDocument();
    RenderDocument(const RenderDocument&) = delete;
    RenderDocument& operator=(const RenderDocument&) = delete;

    std::uint64_t page_count() const;
    mupdf::Engine* engine() const { return engine_; }
    const DocumentBytes& bytes() const { return bytes_; }

  private:
    DocumentBytes bytes_;  // the engine reads them in place
    mupdf::Engine* engine_;
};

// A document opened before its renderer needed it (by the open's checks),
// handed on so that the renderer of the same bytes and password need not
// open them again. Its context serves one thread at a time: whoever holds
// it now.
struct OpenedDocument {
    std::unique_ptr<RenderDocument> document;
    std::string password;                             // as MuPDF took it; none is the empty one
    std::chrono::steady_clock::duration open_time{};  // how long opening it took
};

// Opens the bytes with the password (absent: an empty one) under a guard;
// null when they cannot be parsed or the password does not unlock them.
std::unique_ptr<RenderDocument> open_render_document(DocumentBytes bytes,
                                                     const std::string* password);

// The bytes of `base` opened once more beside it (within its memory limit,
// with caches of its own), so that another thread can interpret pages while
// `base` is busy; null when that fails. Must be dropped before `base`.
std::unique_ptr<RenderDocument> open_render_document_beside(RenderDocument& base,
                                                            const std::string* password);

// The renderer's cache of fonts, images and glyphs for one request; emptied
// when the request ends, so nothing of one request reaches the next. It ends
// on a thread that has the document to itself.
class RenderCache {
  public:
    explicit RenderCache(RenderDocument& document) : document_(document) {}
    ~RenderCache();
    RenderCache(const RenderCache&) = delete;
    RenderCache& operator=(const RenderCache&) = delete;

  private:
    RenderDocument& document_;
};

}  // namespace ts::render
