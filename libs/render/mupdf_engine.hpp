#pragma once
// The C-style layer over MuPDF. Every fz_try of the renderer lives behind
// these functions; none of them keeps an object with a destructor alive across
// a MuPDF call, because MuPDF unwinds its errors with longjmp.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>

#include "render/colour.hpp"
#include "render/page_geometry.hpp"
#include "render/reading_mode.hpp"
#include "render/render_request.hpp"

namespace ts::render::mupdf {

inline constexpr std::size_t kErrorCapacity = 256;

// The text of a MuPDF error, copied out of the context.
struct ErrorText {
    char text[kErrorCapacity] = {};
};

enum class RendererWarning { ImageNotDecoded, AnnotationNotDrawn, ContentNotDrawn, Other };

// Called from inside drawing; must not throw.
struct WarningSink {
    void (*report)(void* user, RendererWarning warning) = nullptr;
    void* user = nullptr;
};

// Called once the page is recorded and the document is no longer needed:
// the caller may hand the document to another thread. Must not throw.
struct DocumentRelease {
    void (*release)(void* user) = nullptr;
    void* user = nullptr;
};

// A MuPDF context with one parsed document. Its document serves one thread at
// a time, but rasterising a recorded page runs on a context of its own that
// shares the engine's caches, so several pages of one engine can rasterise at
// once.
struct Engine;

// Why open_engine refused the bytes.
enum class OpenRefusal {
    None,
    PasswordRefused,
    NoStructure,
    // An encrypted file whose key needs the trailer's /ID, which is missing.
    MissingIdEntry,
    InvalidEncryption,
    UnsupportedAlgorithm,
};

struct OpenDetails {
    OpenRefusal refusal = OpenRefusal::None;
    // The catalog's /Version name, when it is a name of at most 15 bytes.
    char catalog_version[16] = {};
};

// Opens PDF bytes, which must outlive the engine. A document that needs a
// password is opened only when `password` (never null) unlocks it. Null on
// failure, with the reason in `error` and, when `details` is given, the kind
// of refusal there.
Engine* open_engine(const unsigned char* bytes, std::size_t size, const char* password,
                    ErrorText* error, OpenDetails* details = nullptr);
// Opens the same bytes as `base` once more, as a second document whose
// context counts against base's heap but has its own locks, resource store
// and glyph cache, so that two threads can each interpret and draw a page at
// once without waiting on each other. Must be closed before `base`.
Engine* open_engine_beside(Engine* base, const unsigned char* bytes, std::size_t size,
                           const char* password, ErrorText* error);
// An engine opened on its own is kept, emptied, for a later open when its
// context is back to how it was made (a few are kept, for any thread). No
// other thread and no clone of its context may be using it.
void close_engine(Engine* engine);
// How many closed engines wait for a later open.
std::size_t idle_engine_count();

// The pages MuPDF draws: those a bounded walk of the page tree finds, listed
// as the object layer lists them; the root's /Count is a hint. The first call
// walks the tree (parsing the page objects) and gives MuPDF a flat copy, in
// memory, of a tree its own lookups would misread; later calls are free.
int engine_page_count(Engine* engine);
// The root's /Count as it stands, unchecked (0 when it is not a count);
// once engine_page_count has run, the pages it counted.
int engine_page_count_hint(const Engine* engine);
// Takes `pages` as the count engine_page_count would find, from a caller
// whose own reading of the same objects found what its walk checks: no node
// listed twice, no more than eight nodes deep, every /Count the pages under
// it and every /Parent the node listing it. Spares the walk of every page
// object; before the first engine_page_count. A document MuPDF repaired may
// hold other objects than the caller read: it is walked all the same.
void take_checked_page_count(Engine* engine, int pages);
// MuPDF rebuilt the document's table from the objects it found, as it opened
// the file or on a later load: it may hold other objects than the table lists.
bool engine_was_repaired(const Engine* engine);

// A map of every page: while it is loaded, read_page_entry finds a page
// without walking the page tree from its root. A tree whose pages do not
// come to MuPDF's count gets no map; false only when MuPDF failed.
bool load_page_map(Engine* engine, ErrorText* error);
void drop_page_map(Engine* engine);

// The page list entry of one page.
bool read_page_entry(Engine* engine, int page_index, PageEntry* entry, ErrorText* error);

struct DrawSettings {
    int page_index = 0;
    PageEntry entry;
    PageFrame frame;
    RasterGeometry geometry;
    Rgb background{255, 255, 255};           // the pixels must hold it, opaque, on entry
    const ReadingParams* reading = nullptr;  // null: the page's own colours
    const LayerState* layers = nullptr;      // sorted by object number, then generation
    std::size_t layer_count = 0;
    bool draw_annotations = true;
    bool hide_comments = false;
    // The page's /Annots positions that draw nothing, ascending: not read.
    std::span<const std::uint32_t> silent;
    // MuPDF's interpreter reads the page content even where our reader
    // could: for comparing the two.
    bool mupdf_reads_content = false;
    WarningSink warnings;
    // Set from another thread when the drawing is no longer wanted; the
    // drawing then stops at its next operation.
    const std::atomic<bool>* abandon = nullptr;
    // Set when another thread may be waiting for the document: the page is
    // then recorded first so that the document is released before the
    // rasterising. Unset, the page is drawn straight into the pixels, which
    // is quicker.
    DocumentRelease recorded;
};

enum class DrawStatus { Drawn, Failed, Abandoned };

// Draws the page into `pixels` (geometry.width × geometry.height, rows top to
// bottom, already filled with the background: the caller's buffer is then
// written once). With `settings->recorded` set, the page's content and
// annotations are recorded into a display list on the engine's document,
// then `recorded` is called (whatever the outcome) and the list is rasterised
// on a context of its own without touching the document. Failed carries
// MuPDF's message in `error`; Abandoned means the pixels are incomplete.
DrawStatus draw_page(Engine* engine, const DrawSettings* settings, Rgba* pixels, ErrorText* error);

// Drops every cached font, image and glyph, so the next render starts fresh.
// The caller must have the engine's document to itself, as for drawing;
// rasterisings of recorded pages may go on beside it.
void release_caches(Engine* engine);

}  // namespace ts::render::mupdf
