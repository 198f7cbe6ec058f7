#pragma once
// The C-style layer over MuPDF. Every fz_try of the renderer lives behind
// these functions; none of them keeps an object with a destructor alive across
// a MuPDF call, because MuPDF unwinds its errors with longjmp.
#include <cstddef>

#include "render/colour.hpp"
#include "render/page_geometry.hpp"
#include "render/reading_mode.hpp"
#include "render/render_request.hpp"

namespace ts::render {
class TextDevice;
}

namespace ts::render::mupdf {

inline constexpr std::size_t kErrorCapacity = 256;

// The text of a MuPDF error, copied out of the context.
struct ErrorText {
    char text[kErrorCapacity] = {};
};

enum class RendererWarning { ImageNotDecoded, Other };

// Called from inside drawing; must not throw.
struct WarningSink {
    void (*report)(void* user, RendererWarning warning) = nullptr;
    void* user = nullptr;
};

// A MuPDF context with one parsed document; used by one thread at a time.
struct Engine;

// Opens PDF bytes, which must outlive the engine. A document that needs a
// password is opened only when `password` (never null) unlocks it. Null on
// failure, with the reason in `error`.
Engine* open_engine(const unsigned char* bytes, std::size_t size, const char* password,
                    ErrorText* error);
void close_engine(Engine* engine);

int engine_page_count(const Engine* engine);

// The page list entry of one page.
bool read_page_entry(Engine* engine, int page_index, PageEntry* entry, ErrorText* error);

struct DrawSettings {
    int page_index = 0;
    PageEntry entry;
    PageFrame frame;
    RasterGeometry geometry;
    Rgb background{255, 255, 255};
    const ReadingParams* reading = nullptr;  // null: the page's own colours
    const LayerState* layers = nullptr;      // sorted by object number, then generation
    std::size_t layer_count = 0;
    bool draw_annotations = true;
    bool hide_comments = false;
    WarningSink warnings;
};

// Draws the page into `pixels` (geometry.width × geometry.height, rows top to
// bottom). False when MuPDF failed, with its message in `error`.
bool draw_page(Engine* engine, const DrawSettings* settings, Rgba* pixels, ErrorText* error);

// Runs the page's content and annotations into the text device instead of
// drawing them: the same layers, annotations and page space as draw_page
// (its geometry, colours and warnings are not used). False when MuPDF
// failed, with its message in `error`.
bool capture_text(Engine* engine, const DrawSettings* settings, TextDevice* device, ErrorText* error);

// Drops every cached font, image and glyph, so the next render starts fresh.
void release_caches(Engine* engine);

}  // namespace ts::render::mupdf
