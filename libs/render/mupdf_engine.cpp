#include "render/mupdf_engine.hpp"

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>
#include <optional>
#include <vector>

#include "cos/page_tree.hpp"
#include "render/annotation_drawing.hpp"
#include "render/capped_heap.hpp"
#include "render/clear_copy.hpp"
#include "render/content_replay.hpp"
#include "render/engine_document.hpp"
#include "render/image_quarantine.hpp"
#include "render/page_device.hpp"
#include "render/page_tree_walk.hpp"
#include "render/recorded_page.hpp"

namespace ts::render::mupdf {

namespace {

// MuPDF's heap for one engine stops at this many bytes. The raster itself
// is the caller's and not counted.
constexpr std::size_t kHeapLimit = std::size_t{1} << 30;

// MuPDF's store of decoded fonts, images and shadings for one engine. Each
// render worker has an engine of its own, so MuPDF's default (256 MiB each)
// let a reading session grow by gigabytes; what falls out is decoded again
// when a later page needs it.
constexpr std::size_t kStoreBytes = std::size_t{16} << 20;

}  // namespace

// The locks MuPDF takes around what a context shares with its clones. The
// allocation lock is held around every allocation and reference count, so it
// is taken very often for a few instructions: a thread first tries it a few
// times, as the holder is usually about to let go, and then sleeps. Pure
// spinning wastes the processor a descheduled holder needs, which on a busy
// machine made four workers slower than one.
class BriefLock {
  public:
    void lock() {
        for (int round = 0; round < kTries; ++round) {
            if (mutex_.try_lock()) return;
            pause();
        }
        mutex_.lock();
    }
    void unlock() { mutex_.unlock(); }

  private:
    static constexpr int kTries = 100;
    static void pause() {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }
    std::mutex mutex_;
};

// FreeType's lock is held while a glyph is rendered. None is taken until
// the first clone of the context is made: until then whoever holds the
// document is the context's only user, as the threads that draw on it take
// turns, and a page of a few thousand filled rectangles asks for the
// allocation lock some fifty thousand times. The flag changes only while
// one thread holds the engine, and the engine passes between threads through
// their own synchronisation, so a relaxed read sees the holder's value.
struct EngineLocks {
    std::atomic<bool> shared{false};
    BriefLock allocation;
    std::mutex freetype;
    BriefLock glyph_cache;
};

namespace {

void lock_one(void* user, int lock) {
    EngineLocks* locks = static_cast<EngineLocks*>(user);
    if (!locks->shared.load(std::memory_order_relaxed)) return;
    if (lock == FZ_LOCK_FREETYPE)
        locks->freetype.lock();
    else if (lock == FZ_LOCK_GLYPHCACHE)
        locks->glyph_cache.lock();
    else
        locks->allocation.lock();
}

void unlock_one(void* user, int lock) {
    EngineLocks* locks = static_cast<EngineLocks*>(user);
    if (!locks->shared.load(std::memory_order_relaxed)) return;
    if (lock == FZ_LOCK_FREETYPE)
        locks->freetype.unlock();
    else if (lock == FZ_LOCK_GLYPHCACHE)
        locks->glyph_cache.unlock();
    else
        locks->allocation.unlock();
}

// The warnings MuPDF gives when the data of an image ends early or cannot be
// decoded; the image is then drawn padded or not at all.
constexpr const char* kImageWarnings[] = {
    "padding truncated image",
    "truncated image",
    "truncated packed image",
};

void copy_message(ErrorText* error, const char* message) {
    if (!error) return;
    std::strncpy(error->text, message ? message : "", kErrorCapacity - 1);
    error->text[kErrorCapacity - 1] = '\0';
}

}  // namespace

namespace {
int claimed_page_count(fz_context* ctx, pdf_document* doc);
int settled_page_count(fz_context* ctx, pdf_document* doc, bool* as_is);
}  // namespace

struct Engine {
    // Used by an engine opened on its own; one opened beside another counts
    // against that engine's.
    CappedHeap heap{kHeapLimit};
    EngineLocks locks;
    fz_context* ctx = nullptr;
    pdf_document* doc = nullptr;
    int page_count = 0;
    bool page_count_checked = false;
    // Checked, and MuPDF's own lookups find the pages as they are.
    bool tree_as_is = false;
    // Every page object in page order while the page map is loaded; the
    // objects belong to the document.
    std::vector<pdf_obj*> page_map;
    WarningSink sink;
    // Opened beside another engine: its context counts against that one's
    // heap, so it is never kept for a later open.
    bool beside = false;
    // The heap's count and MuPDF's error guard depth once the context was
    // made: a context back to both is as good as a fresh one.
    std::size_t fresh_heap_use = 0;
    std::ptrdiff_t fresh_guard_depth = 0;
    // The drawing under way: whether MuPDF's interpreter is to read the page
    // content, and whether our reader's run of it failed part-way.
    bool mupdf_reads_content = false;
    bool content_run_failed = false;
    // The object layer's decrypted copy this engine reads instead of a file
    // MuPDF refused with the password; in memory only.
    cos::SharedBytes clear_copy;
};

namespace {

// `user` is the WarningSink of the context's current drawing.
void on_warning(void* user, const char* message) {
    const WarningSink* sink = static_cast<const WarningSink*>(user);
    if (!sink->report) return;
    RendererWarning kind = RendererWarning::Other;
    for (const char* text : kImageWarnings) {
        if (std::strcmp(message, text) == 0) kind = RendererWarning::ImageNotDecoded;
    }
    sink->report(sink->user, kind);
}

// MuPDF's errors are reported to the caller through ErrorText, not printed.
void on_error(void*, const char*) {}

// Sets the optional-content groups named in `layers` (sorted) to their
// visibility; groups not named keep the document's default.
void apply_layers(fz_context* ctx, pdf_document* doc, const LayerState* layers, std::size_t count) {
    if (count == 0) return;
    pdf_obj* ocgs = pdf_dict_getp(ctx, pdf_trailer(ctx, doc), "Root/OCProperties/OCGs");
    const int n = std::min(pdf_count_layers(ctx, doc), pdf_array_len(ctx, ocgs));
    for (int i = 0; i < n; ++i) {
        pdf_obj* group = pdf_array_get(ctx, ocgs, i);
        if (!pdf_is_indirect(ctx, group)) continue;
        const LayerState key{static_cast<std::uint32_t>(pdf_to_num(ctx, group)),
                             static_cast<std::uint16_t>(pdf_to_gen(ctx, group)), true};
        const auto by_object = [](const LayerState& a, const LayerState& b) {
            return a.object_number != b.object_number ? a.object_number < b.object_number
                                                      : a.generation < b.generation;
        };
        const LayerState* found = std::lower_bound(layers, layers + count, key, by_object);
        if (found != layers + count && !by_object(key, *found))
            pdf_enable_layer(ctx, doc, i, found->visible ? 1 : 0);
    }
}

// The transform from default user space to the page's top-left space in
// points, built the way MuPDF builds its own so that equal boxes give equal
// bits.
fz_matrix page_matrix(const DrawSettings* s) {
    const fz_rect box =
        fz_make_rect(static_cast<float>(s->frame.box[0]), static_cast<float>(s->frame.box[1]),
                     static_cast<float>(s->frame.box[2]), static_cast<float>(s->frame.box[3]));
    fz_matrix page = fz_scale(s->entry.user_unit, -s->entry.user_unit);
    page = fz_pre_rotate(page, static_cast<float>(-s->entry.rotation));
    const fz_rect turned = fz_transform_rect(box, page);
    return fz_concat(page, fz_translate(-turned.x0, -turned.y0));
}

fz_matrix zoom_matrix(const DrawSettings* s) {
    return fz_concat(fz_scale(s->geometry.scale, s->geometry.scale),
                     fz_translate(-s->geometry.offset_x, -s->geometry.offset_y));
}

// MuPDF's page runner puts its own page transform first; this is what must
// follow it so that the whole maps the page as `page_matrix` does.
fz_matrix after_own_page_transform(fz_context* ctx, pdf_page* page, const DrawSettings* s) {
    fz_rect ignored;
    fz_matrix own;
    pdf_page_transform(ctx, page, &ignored, &own);
    const fz_matrix ours = page_matrix(s);
    if (std::memcmp(&own, &ours, sizeof own) == 0) return zoom_matrix(s);
    return fz_concat(fz_concat(fz_invert_matrix(own), ours), zoom_matrix(s));
}

}  // namespace

namespace {

bool starts_with(const char* text, const char* prefix) {
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// The refusal a MuPDF open error stands for.
OpenRefusal refusal_of(const char* message) {
    if (starts_with(message, "unknown encryption") || starts_with(message, "unknown crypt"))
        return OpenRefusal::UnsupportedAlgorithm;
    if (starts_with(message, "encryption dictionary missing"))
        return OpenRefusal::InvalidEncryption;
    return OpenRefusal::NoStructure;
}

// MuPDF reads a missing /ID as empty, so keys of revisions 2 to 4, which
// hash the first /ID string in, can never match.
bool lacks_needed_id(fz_context* ctx, pdf_document* doc) {
    pdf_obj* trailer = pdf_trailer(ctx, doc);
    pdf_obj* encrypt = pdf_dict_get(ctx, trailer, PDF_NAME(Encrypt));
    return encrypt && !pdf_is_array(ctx, pdf_dict_get(ctx, trailer, PDF_NAME(ID))) &&
           pdf_dict_get_int(ctx, encrypt, PDF_NAME(R)) < 5;
}

void read_catalog_version(fz_context* ctx, pdf_document* doc, OpenDetails* details) {
    pdf_obj* version = pdf_dict_getp(ctx, pdf_trailer(ctx, doc), "Root/Version");
    const char* name = pdf_to_name(ctx, version);
    if (pdf_is_name(ctx, version) && std::strlen(name) < sizeof details->catalog_version)
        std::strcpy(details->catalog_version, name);
}

// open_engine with `details` never null; the context counts against `base`'s
// heap, or the engine's own when `base` is null.
Engine* open_into(Engine* base, const unsigned char* bytes, std::size_t size, const char* password,
                  ErrorText* error, OpenDetails* details);

}  // namespace

Engine* open_engine(const unsigned char* bytes, std::size_t size, const char* password,
                    ErrorText* error, OpenDetails* details) {
    OpenDetails ignored;
    return open_into(nullptr, bytes, size, password, error, details ? details : &ignored);
}

Engine* open_engine_beside(Engine* base, const unsigned char* bytes, std::size_t size,
                           const char* password, ErrorText* error) {
    OpenDetails ignored;
    return open_into(base, bytes, size, password, error, &ignored);
}

namespace {

std::ptrdiff_t guard_depth(fz_context* ctx) { return ctx->error.top - ctx->error.stack_base; }

// Making a MuPDF context (its store, colour spaces, fonts and glyph cache)
// costs more than opening a small document, so engines opened on their own
// are kept, emptied, for later opens. One is kept only when closing brought
// it back to how it was made: no document, nothing in its store or glyph
// cache, its heap holding what the fresh context held, no warning pending
// and no error guard open.
class IdleEngines {
  public:
    Engine* take() {
        const std::lock_guard lock(mutex_);
        if (idle_.empty()) return nullptr;
        Engine* engine = idle_.back();
        idle_.pop_back();
        return engine;
    }

    // Empties a closed engine's context and keeps it; false when it cannot
    // be made as good as fresh or enough are kept already. Dropping the
    // document emptied the glyph cache already (a glyph left there would
    // show in the heap's count).
    bool keep(Engine* engine) {
        fz_context* ctx = engine->ctx;
        engine->sink = WarningSink{};
        // Forgets the last warning, which a repeat would only count.
        fz_flush_warnings(ctx);
        fz_empty_store(ctx);
        engine->page_count = 0;
        engine->page_count_checked = false;
        engine->tree_as_is = false;
        if (engine->heap.used() != engine->fresh_heap_use ||
            guard_depth(ctx) != engine->fresh_guard_depth)
            return false;
        const std::lock_guard lock(mutex_);
        if (idle_.size() >= kIdleEngines) return false;
        idle_.push_back(engine);
        return true;
    }

    std::size_t count() {
        const std::lock_guard lock(mutex_);
        return idle_.size();
    }

  private:
    static constexpr std::size_t kIdleEngines = 8;
    std::mutex mutex_;
    std::vector<Engine*> idle_;
};

// Never destroyed: engines may be closed while statics are torn down.
IdleEngines& idle_engines() {
    static IdleEngines& engines = *new IdleEngines;
    return engines;
}

// An engine with a fresh context and no document.
Engine* new_engine(Engine* base, ErrorText* error) {
    Engine* engine = new (std::nothrow) Engine;
    if (!engine) {
        copy_message(error, "out of memory");
        return nullptr;
    }
    // An engine beside another counts against that one's heap but has locks,
    // store and glyph cache of its own: MuPDF takes its locks for every
    // glyph drawn and every reference counted, so engines sharing them wait
    // on each other all the time, and the caches are emptied after every
    // request anyway.
    CappedHeap& heap = base ? base->heap : engine->heap;
    const fz_locks_context locks{&engine->locks, lock_one, unlock_one};
    engine->ctx = fz_new_context(heap.allocator(), &locks, kStoreBytes);
    if (!engine->ctx) {
        copy_message(error, "cannot create the renderer context");
        delete engine;
        return nullptr;
    }
    fz_set_warning_callback(engine->ctx, on_warning, &engine->sink);
    fz_set_error_callback(engine->ctx, on_error, nullptr);
    engine->beside = base != nullptr;
    engine->fresh_heap_use = heap.used();
    engine->fresh_guard_depth = guard_depth(engine->ctx);
    return engine;
}

Engine* kept_or_new_engine(ErrorText* error) {
    Engine* kept = idle_engines().take();
    return kept ? kept : new_engine(nullptr, error);
}

Engine* open_bytes(Engine* base, const unsigned char* bytes, std::size_t size, const char* password,
                   ErrorText* error, OpenDetails* details) {
    *details = OpenDetails{};
    Engine* const engine = base ? new_engine(base, error) : kept_or_new_engine(error);
    if (!engine) return nullptr;
    fz_context* ctx = engine->ctx;

    fz_stream* stream = nullptr;
    bool opened = false;
    fz_var(stream);
    fz_var(opened);
    fz_try(ctx) {
        stream = fz_open_memory(ctx, bytes, size);
        engine->doc = pdf_open_document_with_stream(ctx, stream);
        if (pdf_needs_password(ctx, engine->doc) &&
            !pdf_authenticate_password(ctx, engine->doc, password)) {
            details->refusal = lacks_needed_id(ctx, engine->doc) ? OpenRefusal::MissingIdEntry
                                                                 : OpenRefusal::PasswordRefused;
            fz_throw(ctx, FZ_ERROR_GENERIC, "the password is incorrect");
        }
        read_catalog_version(ctx, engine->doc, details);
        opened = true;
    }
    fz_always(ctx) { fz_drop_stream(ctx, stream); }
    fz_catch(ctx) {
        copy_message(error, fz_caught_message(ctx));
        if (details->refusal == OpenRefusal::None)
            details->refusal = refusal_of(fz_caught_message(ctx));
    }
    if (!opened) {
        if (details->refusal == OpenRefusal::None) details->refusal = OpenRefusal::NoStructure;
        close_engine(engine);
        return nullptr;
    }
    engine->page_count = claimed_page_count(ctx, engine->doc);
    // The same bytes give the same tree: only one that needs a flat copy is
    // walked again, for this document's own copy.
    if (base && base->tree_as_is) {
        engine->page_count = base->page_count;
        engine->page_count_checked = true;
        engine->tree_as_is = true;
    }
    return engine;
}

// The bytes as given; else, when MuPDF refuses the password that the object
// layer accepts, the object layer's decrypted copy of them. An engine beside
// one that reads such a copy reads the same copy.
Engine* open_into(Engine* base, const unsigned char* bytes, std::size_t size, const char* password,
                  ErrorText* error, OpenDetails* details) {
    if (base && base->clear_copy) {
        Engine* engine = open_bytes(base, base->clear_copy->data(), base->clear_copy->size(), "",
                                    error, details);
        if (engine) engine->clear_copy = base->clear_copy;
        return engine;
    }
    Engine* engine = open_bytes(base, bytes, size, password, error, details);
    if (engine || details->refusal != OpenRefusal::PasswordRefused) return engine;
    std::optional<cos::SharedBytes> copy = clear_copy_for_renderer(bytes, size, password);
    if (!copy) return nullptr;
    OpenDetails copy_details;
    ErrorText copy_error;
    engine = open_bytes(base, (*copy)->data(), (*copy)->size(), "", &copy_error, &copy_details);
    if (!engine) return nullptr;
    *details = copy_details;
    engine->clear_copy = std::move(*copy);
    return engine;
}

}  // namespace

void close_engine(Engine* engine) {
    if (!engine) return;
    if (engine->ctx) {
        // Its closer's alone again: neither another thread nor a clone may
        // still use it.
        engine->locks.shared.store(false, std::memory_order_relaxed);
        drop_page_map(engine);
        pdf_drop_document(engine->ctx, engine->doc);
        engine->doc = nullptr;
        engine->clear_copy.reset();
        if (!engine->beside && idle_engines().keep(engine)) return;
        fz_drop_context(engine->ctx);
    }
    delete engine;
}

std::size_t idle_engine_count() { return idle_engines().count(); }

int engine_page_count(Engine* engine) {
    if (!engine->page_count_checked) {
        engine->page_count = settled_page_count(engine->ctx, engine->doc, &engine->tree_as_is);
        engine->page_count_checked = true;
    }
    return engine->page_count;
}

int engine_page_count_hint(const Engine* engine) { return engine->page_count; }

bool engine_was_repaired(const Engine* engine) {
    return pdf_was_repaired(engine->ctx, engine->doc);
}

void take_checked_page_count(Engine* engine, int pages) {
    if (engine_was_repaired(engine)) return;
    engine->page_count = pages;
    engine->page_count_checked = true;
    engine->tree_as_is = true;
}

namespace {

int claimed_page_count(fz_context* ctx, pdf_document* doc) {
    int claimed = 0;
    fz_var(claimed);
    fz_try(ctx) { claimed = pdf_count_pages(ctx, doc); }
    fz_catch(ctx) { claimed = 0; }
    return claimed;
}

// The root's /Count is a hint: the pages a walk finds are counted. When
// MuPDF's lookups by index would find other pages (a wrong /Count, a tree
// too deep for them, a kid repeated more often than the object layer lists
// it), its page tree becomes one node listing the walk's pages, so that
// drawing page i draws the i-th page the object layer lists.
int settled_page_count(fz_context* ctx, pdf_document* doc, bool* as_is) {
    PageTreeWalk walk;
    PageTreeWalk flat;
    flat.push_down = true;
    *as_is = false;
    fz_try(ctx) {
        *as_is = walk_page_tree(ctx, doc, walk);
        if (!*as_is) {
            walk_page_tree(ctx, doc, flat);
            flatten_page_tree(ctx, doc, flat.pages);
        }
    }
    fz_catch(ctx) { *as_is = false; }
    return static_cast<int>(
        std::min<std::size_t>(walk.pages.size(), std::numeric_limits<int>::max()));
}

}  // namespace

// MuPDF's own page map (pdf_load_page_tree) keeps every page object when it
// is dropped (1.21), so the map is built here.
bool load_page_map(Engine* engine, ErrorText* error) {
    fz_context* ctx = engine->ctx;
    PageTreeWalk walk;
    bool ok = false;
    fz_var(ok);
    fz_try(ctx) {
        walk_page_tree(ctx, engine->doc, walk);
        ok = true;
    }
    fz_catch(ctx) { copy_message(error, fz_caught_message(ctx)); }
    // A tree MuPDF counts differently is looked up page by page instead.
    if (ok && walk.pages.size() == static_cast<std::size_t>(engine->page_count))
        engine->page_map = std::move(walk.pages);
    return ok;
}

void drop_page_map(Engine* engine) { engine->page_map.clear(); }

bool read_page_entry(Engine* engine, int page_index, PageEntry* entry, ErrorText* error) {
    fz_context* ctx = engine->ctx;
    bool ok = false;
    fz_var(ok);
    fz_try(ctx) {
        pdf_obj* page = engine->page_map.empty()
                            ? pdf_lookup_page_obj(ctx, engine->doc, page_index)
                            : engine->page_map[static_cast<std::size_t>(page_index)];
        const auto read_box = [ctx](pdf_obj* array, std::array<double, 4>& box) {
            const fz_rect r = pdf_to_rect(ctx, array);
            box = {std::min(r.x0, r.x1), std::min(r.y0, r.y1), std::max(r.x0, r.x1),
                   std::max(r.y0, r.y1)};
        };
        entry->number = static_cast<std::uint32_t>(std::max(pdf_to_num(ctx, page), 0));
        entry->generation = static_cast<std::uint16_t>(std::max(pdf_to_gen(ctx, page), 0));
        pdf_obj* media = pdf_dict_get_inheritable(ctx, page, PDF_NAME(MediaBox));
        if (pdf_is_array(ctx, media))
            read_box(media, entry->media);
        else
            entry->media = {0, 0, 0, 0};
        pdf_obj* crop = pdf_dict_get_inheritable(ctx, page, PDF_NAME(CropBox));
        if (pdf_is_array(ctx, crop))
            read_box(crop, entry->crop);
        else
            entry->crop = entry->media;

        pdf_obj* unit = pdf_dict_get(ctx, page, PDF_NAME(UserUnit));
        entry->user_unit = pdf_is_number(ctx, unit) ? pdf_to_real(ctx, unit) : 1.0f;

        entry->rotation = cos::snap_rotation(
            pdf_to_int(ctx, pdf_dict_get_inheritable(ctx, page, PDF_NAME(Rotate))));
        ok = true;
    }
    fz_catch(ctx) { copy_message(error, fz_caught_message(ctx)); }
    return ok;
}

// MuPDF reads a page's annotations and links as it loads the page, for
// lists nothing here uses: annotations are drawn one by one from the page
// object, and links are read by the annotation library. On a page of tens of
// thousands of links that reading is most of a drawing, and one annotation it
// cannot read (a widget whose /Parent chain loops) fails the whole page. So
// the page is loaded with its /Annots set aside for the moment.
fz_page* load_page(fz_context* ctx, pdf_document* doc, int index) {
    pdf_obj* object = pdf_lookup_page_obj(ctx, doc, index);
    pdf_obj* annots = pdf_keep_obj(ctx, pdf_dict_get(ctx, object, PDF_NAME(Annots)));
    if (!annots) return fz_load_page(ctx, &doc->super, index);
    fz_page* page = nullptr;
    fz_var(page);
    fz_try(ctx) {
        pdf_dict_del(ctx, object, PDF_NAME(Annots));
        page = fz_load_page(ctx, &doc->super, index);
    }
    fz_always(ctx) {
        pdf_dict_put(ctx, object, PDF_NAME(Annots), annots);
        pdf_drop_obj(ctx, annots);
    }
    fz_catch(ctx) { fz_rethrow(ctx); }
    return page;
}

namespace {

bool abandoned(const DrawSettings* s) { return s->abandon && s->abandon->load(); }

// The caller's pixels as a pixmap that draws into them.
fz_pixmap* pixmap_over(fz_context* ctx, const DrawSettings* s, Rgba* pixels) {
    const int width = static_cast<int>(s->geometry.width);
    return fz_new_pixmap_with_data(ctx, fz_device_rgb(ctx), width,
                                   static_cast<int>(s->geometry.height), nullptr, 1, width * 4,
                                   reinterpret_cast<unsigned char*>(pixels));
}

// Records what `draw(device)` draws into a new display list, through a page
// device that recolours when `recolour` is set.
template <typename Draw>
fz_display_list* record_list(fz_context* ctx, Engine* engine, const DrawSettings* s,
                             fz_cookie* cookie, bool recolour, Draw draw) {
    fz_display_list* list = nullptr;
    fz_device* recorder = nullptr;
    fz_device* device = nullptr;
    fz_var(list);
    fz_var(recorder);
    fz_var(device);
    fz_try(ctx) {
        list = fz_new_display_list(ctx, fz_infinite_rect);
        recorder = fz_new_list_device(ctx, list);
        device = new_page_device(ctx, recorder, s->reading, &engine->sink, s->abandon, cookie);
        page_device_set_recolour(device, recolour);
        draw(device);
        fz_close_device(ctx, device);
        fz_close_device(ctx, recorder);
    }
    fz_always(ctx) {
        fz_drop_device(ctx, device);
        fz_drop_device(ctx, recorder);
    }
    fz_catch(ctx) {
        fz_drop_display_list(ctx, list);
        fz_rethrow(ctx);
    }
    return list;
}

// Keeps the page's content and each annotation as display lists of their own,
// to be rasterised once the document is released.
struct PageRecorder {
    fz_context* ctx;
    Engine* engine;
    const DrawSettings* s;
    fz_cookie* cookie;
    RecordedPage& out;

    template <typename Draw>
    void content(Draw draw) {
        out.content = record_list(ctx, engine, s, cookie, true, draw);
    }
    template <typename Draw>
    void annotation(Draw draw) {
        fz_display_list* list = record_list(ctx, engine, s, cookie, false, draw);
        if (fz_display_list_is_empty(ctx, list))
            fz_drop_display_list(ctx, list);
        else
            out.annotations.push_back(list);
    }
};

// Draws the content and each annotation straight into a pixmap. As when a
// recorded page is played, a drawing that fails on the draw device is
// reported, and the drawings after it go to a fresh draw device.
class PagePainter {
  public:
    PagePainter(fz_context* ctx, Engine* engine, const DrawSettings* s, fz_cookie* cookie,
                fz_pixmap* pixmap)
        : ctx_(ctx), engine_(engine), s_(s), cookie_(cookie), pixmap_(pixmap) {}

    template <typename Draw>
    void content(Draw draw) {
        if (!paint(draw, true) && !cookie_->abort) report_broken_content(s_->warnings);
    }
    template <typename Draw>
    void annotation(Draw draw) {
        if (!paint(draw, false) && !cookie_->abort) report_skipped_annotation(s_->warnings);
    }
    void close() {
        if (draw_) fz_close_device(ctx_, draw_);
    }
    // Must be called whether or not drawing succeeded.
    void drop() {
        fz_drop_device(ctx_, draw_);
        draw_ = nullptr;
    }

  private:
    // False when the draw device failed during `draw`.
    template <typename Draw>
    bool paint(Draw draw, bool recolour) {
        if (!draw_) draw_ = fz_new_draw_device(ctx_, fz_identity, pixmap_);
        fz_device* device =
            new_page_device(ctx_, draw_, s_->reading, &engine_->sink, s_->abandon, cookie_);
        bool failed = false;
        fz_var(failed);
        fz_try(ctx_) {
            page_device_set_recolour(device, recolour);
            draw(device);
            fz_close_device(ctx_, device);
        }
        fz_always(ctx_) {
            failed = page_device_target_failed(device);
            fz_drop_device(ctx_, device);
        }
        fz_catch(ctx_) {
            // The interpreter may pass on the draw device's failure instead of
            // going on without it; either way only this drawing is spoilt.
            fz_rethrow_if(ctx_, FZ_ERROR_ABORT);
            fz_rethrow_if(ctx_, FZ_ERROR_TRYLATER);
            if (!failed) fz_rethrow(ctx_);
        }
        if (failed) drop();
        return !failed;
    }

    fz_context* ctx_;
    Engine* engine_;
    const DrawSettings* s_;
    fz_cookie* cookie_;
    fz_pixmap* pixmap_;
    fz_device* draw_ = nullptr;
};

// Draws the page's content, then its annotations, each into `target`.
// Annotations keep their own colours.
template <typename Target>
void draw_once(fz_context* ctx, Engine* engine, pdf_page* page, const DrawSettings* s,
               fz_cookie* cookie, Target& target) {
    target.content([&](fz_device* device) {
        if (!run_page_contents(ctx, page, device, after_own_page_transform(ctx, page, s), "View",
                               cookie, engine->mupdf_reads_content || s->mupdf_reads_content)) {
            engine->content_run_failed = true;
            fz_throw(ctx, FZ_ERROR_GENERIC, "the page content's run failed part-way");
        }
    });
    if (!s->draw_annotations) return;
    const fz_matrix picture = fz_concat(page_matrix(s), zoom_matrix(s));
    PageAnnotations annotations = load_page_annotations(ctx, engine->doc, page);
    std::span<const std::uint32_t> silent = s->silent;
    fz_var(silent);
    fz_try(ctx) {
        for (int i = 0; i < annotations.count && !cookie->abort; ++i) {
            if (is_silent(silent, i)) continue;
            bool drawn = true;
            target.annotation([&](fz_device* device) {
                drawn = draw_annotation(ctx, engine->doc, page, annotations, i, device, picture,
                                        s->hide_comments, cookie);
            });
            if (!drawn) report_skipped_annotation(s->warnings);
        }
    }
    fz_always(ctx) { drop_page_annotations(ctx, annotations); }
    fz_catch(ctx) { fz_rethrow(ctx); }
}

// Sets aside the page's images that MuPDF cannot load, if there are any,
// and draws the page again without them; otherwise throws the error caught.
// Called within the fz_catch of the first drawing.
template <typename Draw>
void set_images_aside_and_draw_again(Engine* engine, pdf_page* pdf, Draw draw) {
    fz_context* ctx = engine->ctx;
    pdf_obj* set_aside = quarantine_undecodable_images(ctx, pdf->obj);
    if (pdf_array_len(ctx, set_aside) == 0) {
        pdf_drop_obj(ctx, set_aside);
        fz_rethrow(ctx);
    }
    if (engine->sink.report)
        engine->sink.report(engine->sink.user, RendererWarning::ImageNotDecoded);
    fz_try(ctx) { draw(pdf); }
    fz_always(ctx) { restore_quarantined_images(ctx, set_aside); }
    fz_catch(ctx) { fz_rethrow(ctx); }
}

// Draws the page, and when that fails, clears what it left and sets images
// aside as set_images_aside_and_draw_again does.
template <typename Draw, typename Undo>
void draw_setting_images_aside(Engine* engine, pdf_page* pdf, Draw draw, Undo undo) {
    fz_context* ctx = engine->ctx;
    fz_try(ctx) { draw(pdf); }
    fz_catch(ctx) {
        undo();
        fz_rethrow_if(ctx, FZ_ERROR_ABORT);
        fz_rethrow_if(ctx, FZ_ERROR_TRYLATER);
        set_images_aside_and_draw_again(engine, pdf, draw);
    }
}

// Runs `draw(page)` on the loaded page, with the settings' layers and
// warnings. An image MuPDF cannot even load ends the drawing; then `undo()`
// clears what it left, such images are set aside and the page is drawn again
// without them. When our content reader's run failed part-way, the page is
// cleared and drawn afresh with MuPDF's interpreter reading the content,
// images that cannot be loaded then set aside as before. False, with
// MuPDF's message in `error`, when it failed.
template <typename Draw, typename Undo>
bool draw_loaded_page(Engine* engine, const DrawSettings* s, ErrorText* error, Draw draw,
                      Undo undo) {
    fz_context* ctx = engine->ctx;
    fz_page* page = nullptr;
    bool ok = false;
    fz_var(page);
    fz_var(ok);
    engine->sink = s->warnings;
    engine->mupdf_reads_content = false;
    engine->content_run_failed = false;
    fz_try(ctx) {
        apply_layers(ctx, engine->doc, s->layers, s->layer_count);
        page = load_page(ctx, engine->doc, s->page_index);
        pdf_page* pdf = reinterpret_cast<pdf_page*>(page);
        fz_try(ctx) { draw(pdf); }
        fz_catch(ctx) {
            undo();
            fz_rethrow_if(ctx, FZ_ERROR_ABORT);
            fz_rethrow_if(ctx, FZ_ERROR_TRYLATER);
            if (engine->content_run_failed) {
                engine->mupdf_reads_content = true;
                draw_setting_images_aside(engine, pdf, draw, undo);
            } else {
                set_images_aside_and_draw_again(engine, pdf, draw);
            }
        }
        ok = true;
    }
    fz_always(ctx) {
        fz_drop_page(ctx, page);
        fz_flush_warnings(ctx);
    }
    fz_catch(ctx) {
        undo();
        copy_message(error, fz_caught_message(ctx));
    }
    engine->sink = WarningSink{};
    return ok;
}

// The recorded page; empty with the message in `error` when MuPDF failed.
RecordedPage record_page(Engine* engine, const DrawSettings* s, fz_cookie* cookie,
                         ErrorText* error) {
    fz_context* ctx = engine->ctx;
    RecordedPage recorded;
    draw_loaded_page(
        engine, s, error,
        [&](pdf_page* page) {
            PageRecorder recorder{ctx, engine, s, cookie, recorded};
            draw_once(ctx, engine, page, s, cookie, recorder);
        },
        [&] { drop_recorded_page(ctx, recorded); });
    return recorded;
}

// Draws the page straight into the pixels on the engine's context.
bool paint_page(Engine* engine, const DrawSettings* s, Rgba* pixels, fz_cookie* cookie,
                ErrorText* error) {
    fz_context* ctx = engine->ctx;
    const std::size_t count = std::size_t{s->geometry.width} * s->geometry.height;
    return draw_loaded_page(
        engine, s, error,
        [&](pdf_page* page) {
            fz_pixmap* pixmap = pixmap_over(ctx, s, pixels);
            PagePainter painter(ctx, engine, s, cookie, pixmap);
            fz_var(painter);
            fz_try(ctx) {
                draw_once(ctx, engine, page, s, cookie, painter);
                painter.close();
            }
            fz_always(ctx) {
                painter.drop();
                fz_drop_pixmap(ctx, pixmap);
            }
            fz_catch(ctx) { fz_rethrow(ctx); }
        },
        [&] {
            const Rgb& bg = s->background;
            std::fill(pixels, pixels + count, Rgba{bg.r, bg.g, bg.b, 255});
        });
}

// Plays the page into the pixels, over the background they hold: the content, then each
// annotation; an annotation that fails is reported and the rest still drawn.
bool rasterise(fz_context* ctx, const RecordedPage& page, const DrawSettings* s, Rgba* pixels,
               fz_cookie* cookie, ErrorText* error) {
    fz_pixmap* pixmap = nullptr;
    bool ok = false;
    fz_var(pixmap);
    fz_var(ok);
    fz_try(ctx) {
        pixmap = pixmap_over(ctx, s, pixels);
        play_recorded_page(ctx, page, pixmap, s->warnings, s->abandon, cookie);
        ok = true;
    }
    fz_always(ctx) {
        fz_drop_pixmap(ctx, pixmap);
        fz_flush_warnings(ctx);
    }
    fz_catch(ctx) { copy_message(error, fz_caught_message(ctx)); }
    return ok;
}

// A context for one thread that shares the engine's allocator, store and
// glyph cache; its warnings go to `sink`. The caller holds the document, so
// no other thread is inside MuPDF on the engine while the locks come on.
fz_context* clone_for_thread(Engine* engine, const WarningSink* sink) {
    engine->locks.shared.store(true, std::memory_order_relaxed);
    fz_context* clone = fz_clone_context(engine->ctx);
    if (!clone) return nullptr;
    fz_set_warning_callback(clone, on_warning, const_cast<WarningSink*>(sink));
    fz_set_error_callback(clone, on_error, nullptr);
    return clone;
}

DrawStatus status_of(bool drawn, const DrawSettings* s, const fz_cookie& cookie) {
    if (abandoned(s) || cookie.abort) return DrawStatus::Abandoned;
    return drawn ? DrawStatus::Drawn : DrawStatus::Failed;
}

// Records the page, releases the document and rasterises the recording on a
// context of its own.
DrawStatus record_then_rasterise(Engine* engine, const DrawSettings* s, Rgba* pixels,
                                 ErrorText* error) {
    // Cloned while the document is still ours: the engine's context may be
    // busy on another thread once it is released.
    fz_context* raster = clone_for_thread(engine, &s->warnings);
    fz_cookie cookie{};
    RecordedPage page;
    if (!raster)
        copy_message(error, "cannot create the renderer context");
    else if (!abandoned(s))
        page = record_page(engine, s, &cookie, error);
    s->recorded.release(s->recorded.user);
    if (!raster) return DrawStatus::Failed;

    const bool drawn = !abandoned(s) && !cookie.abort && page.content &&
                       rasterise(raster, page, s, pixels, &cookie, error);
    drop_recorded_page(raster, page);
    fz_drop_context(raster);
    return status_of(drawn, s, cookie);
}

}  // namespace

DrawStatus draw_page(Engine* engine, const DrawSettings* s, Rgba* pixels, ErrorText* error) {
    if (s->recorded.release) return record_then_rasterise(engine, s, pixels, error);
    fz_cookie cookie{};
    const bool drawn = !abandoned(s) && paint_page(engine, s, pixels, &cookie, error);
    return status_of(drawn, s, cookie);
}

bool open_page_run(Engine* engine, const DrawSettings* s, PageRun* run, ErrorText* error) {
    fz_context* ctx = engine->ctx;
    bool ok = false;
    fz_var(ok);
    fz_try(ctx) {
        apply_layers(ctx, engine->doc, s->layers, s->layer_count);
        ok = true;
    }
    fz_catch(ctx) { copy_message(error, fz_caught_message(ctx)); }
    if (!ok) return false;
    *run = PageRun{ctx, engine->doc, page_matrix(s)};
    return true;
}

void release_caches(Engine* engine) {
    fz_empty_store(engine->ctx);
    fz_purge_glyph_cache(engine->ctx);
}

}  // namespace ts::render::mupdf
