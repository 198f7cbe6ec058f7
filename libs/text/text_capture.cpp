#include "text/text_capture.hpp"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <limits>
#include <string>

#include "base/utf8.hpp"
#include "render/annotation_drawing.hpp"
#include "render/content_replay.hpp"
#include "render/engine_document.hpp"
#include "render/image_quarantine.hpp"

namespace ts::text::mupdf {

namespace {

using render::mupdf::draw_annotations;
using render::mupdf::quarantine_undecodable_images;
using render::mupdf::restore_quarantined_images;

// MuPDF's answer for a glyph without a Unicode mapping.
constexpr int kNoUnicode = 0xFFFD;

using BmcOp = void (*)(fz_context*, pdf_processor*, const char*);
using BdcOp = void (*)(fz_context*, pdf_processor*, const char*, pdf_obj*, pdf_obj*);
using PlainOp = void (*)(fz_context*, pdf_processor*);
using TrOp = void (*)(fz_context*, pdf_processor*, int);
using DoFormOp = void (*)(fz_context*, pdf_processor*, const char*, pdf_obj*, pdf_obj*);

// Text rendering modes kept per saved graphics state; deeper nesting than
// this keeps the innermost mode known.
constexpr int kModeDepth = 64;

// The text rendering mode in force, followed through Tr, q, Q and forms. A
// device sees text painted with a pattern as a clip followed by the paint,
// just like clip-only text (mode 7); the mode tells them apart.
struct RenderModes {
    int current = 0;
    int saved[kModeDepth] = {};
    int depth = 0;

    void save() {
        if (depth < kModeDepth) saved[depth] = current;
        ++depth;
    }
    void restore() {
        if (depth == 0) return;
        --depth;
        if (depth < kModeDepth) current = saved[depth];
    }
    // Modes 0 and 2 fill without clipping: a text clip then is the shape of
    // a pattern fill. Modes 1 and 2 stroke without clipping.
    static bool fills_through_clip(int mode) { return mode == 0 || mode == 2; }
    static bool strokes_through_clip(int mode) { return mode == 1 || mode == 2; }
    bool fills_through_clip() const { return fills_through_clip(current); }
    bool strokes_through_clip() const { return strokes_through_clip(current); }
    // Whether text shown in `mode` is captured as text shown in the current
    // mode is: all that the capture asks of a mode.
    bool captures_alike(int mode) const {
        return fills_through_clip(mode) == fills_through_clip() &&
               strokes_through_clip(mode) == strokes_through_clip();
    }
};

// The capture under way on this thread. MuPDF hands the processor hooks only
// its processor, so they find their TextDevice here.
struct CaptureState {
    TextDevice* device = nullptr;
    BmcOp run_bmc = nullptr;
    BdcOp run_bdc = nullptr;
    PlainOp run_emc = nullptr;
    PlainOp run_q = nullptr;
    PlainOp run_Q = nullptr;
    TrOp run_Tr = nullptr;
    DoFormOp run_Do_form = nullptr;
    RenderModes modes;
};

thread_local CaptureState* current_capture = nullptr;

void copy_message(char (&out)[kErrorCapacity], const char* message) {
    std::snprintf(out, kErrorCapacity, "%s", message ? message : "");
}

void copy_message(ErrorText* error, const char* message) { copy_message(error->text, message); }

// Runs `work`; a C++ exception becomes a MuPDF error once nothing with a
// destructor is left on this frame, because MuPDF unwinds with longjmp.
template <typename Work>
void guarded(fz_context* ctx, Work work) {
    // Written only on failure: cleared on every call, it cost more than the
    // marked-content bookkeeping it guards.
    char failure[kErrorCapacity];
    bool failed = false;
    try {
        work();
    } catch (const std::exception& e) {
        copy_message(failure, e.what());
        failed = true;
    } catch (...) {
        copy_message(failure, "unknown panic");
        failed = true;
    }
    if (failed) fz_throw(ctx, FZ_ERROR_GENERIC, "%s", failure);
}

float outline_width_or_zero(fz_context* ctx, fz_font* font, int gid) {
    float width = 0;
    fz_var(width);
    fz_try(ctx) {
        const fz_rect box = fz_bound_glyph(ctx, font, gid, fz_identity);
        width = box.x1 - box.x0;
    }
    fz_catch(ctx) { width = 0; }
    return width;
}

// The advances already worked out for the glyph ids of one font, in glyph
// units of 1000 per em. Text repeats a few glyphs many times, and each call
// to fz_advance_glyph takes MuPDF's lock. The memo holds a reference to its
// font, so that no other font can take its address while the entries stand
// for it. All zeros (the value-initialized memo) is the empty one.
struct AdvanceMemo {
    struct Entry {
        std::uint32_t generation;  // the font's generation it was measured in
        int gid;
        double advance;
    };
    fz_font* font;
    std::uint32_t generation;  // of the font held, never 0 while one is held
    std::array<Entry, 256> entries;

    // Makes `next` the font the entries stand for.
    void hold(fz_context* ctx, fz_font* next) {
        if (next == font) return;
        fz_drop_font(ctx, font);
        font = fz_keep_font(ctx, next);
        if (++generation == 0) {
            entries.fill({});
            generation = 1;
        }
    }
    void release(fz_context* ctx) {
        fz_drop_font(ctx, font);
        font = nullptr;
    }

    // The advance of glyph `gid` (0 or more) of the font held: MuPDF's, or
    // the outline fallback where MuPDF reports none or asking throws. Asked
    // as each glyph is captured, and only for those: a pass over the span
    // that stored every advance first, to be read back glyph by glyph, cost
    // more than the look-up. Kept with the fallback applied, so that a glyph
    // seen before costs one comparison.
    double advance(fz_context* ctx, int gid) {
        Entry& known = entries[static_cast<std::size_t>(gid) & 255];
        if (known.generation == generation && known.gid == gid) return known.advance;
        return measure(ctx, gid, known);
    }

  private:
    double measure(fz_context* ctx, int gid, Entry& slot) {
        float reported_ems = 0;
        const bool reported = ask_advance(ctx, gid, &reported_ems);
        // MuPDF's advance in ems; 0 or less when it has none.
        const double from_font = reported ? reported_ems * 1000.0 : 0;
        const double advance =
            from_font > 0
                ? from_font
                : outline_advance_fallback(outline_width_or_zero(ctx, font, gid) * 1000.0);
        // An advance that could not be asked is asked again next time.
        if (reported) slot = {generation, gid, advance};
        return advance;
    }
    // Under an fz_try of its own, so that MuPDF's unwinding never crosses
    // the capture's frames. False when asking throws.
    bool ask_advance(fz_context* ctx, int gid, float* ems) {
        bool ok = false;
        fz_var(ok);
        fz_try(ctx) {
            *ems = fz_advance_glyph(ctx, font, gid, 0);
            ok = true;
        }
        fz_catch(ctx) { ok = false; }
        return ok;
    }
};

class MupdfGlyph final : public ShownGlyph {
  public:
    // `advances` holds the span's font when it is an outline font. `text` is
    // none without `known`.
    MupdfGlyph(fz_context* ctx, const fz_text_span* span, GlyphKind kind, int gid,
               AdvanceMemo* advances, bool known, std::string_view text)
        : ctx_(ctx),
          span_(span),
          kind_(kind),
          gid_(gid),
          advances_(advances),
          known_(known),
          text_data_(text.data()),
          text_size_(text.size()) {}

    GlyphKind kind() const override { return kind_; }
    std::optional<std::string_view> unicode() const override {
        if (!known_) return std::nullopt;
        return std::string_view(text_data_, text_size_);
    }
    bool vertical() const override { return span_->wmode != 0; }

    // In glyph units of 1000 per em.
    double advance() const override {
        fz_font* font = span_->font;
        if (kind() == GlyphKind::Type3) {
            const bool known = font->t3widths && gid_ >= 0 && gid_ < 256;
            return type3_advance(static_cast<std::uint32_t>(gid_),
                                 known ? font->t3widths[gid_] : 0.0f);
        }
        return advances_->advance(ctx_, gid_);
    }

  private:
    fz_context* ctx_;
    const fz_text_span* span_;
    GlyphKind kind_;
    int gid_;
    AdvanceMemo* advances_;
    // The text in fields of their own: kept as one optional, it was written
    // a word at a time and read back whole, and each glyph's capture waited
    // on the reload.
    bool known_;
    const char* text_data_;
    std::size_t text_size_;
};

struct SinkDevice {
    fz_device super;
    TextDevice* target;
    // The text object last captured as filled, kept alive so that its
    // address names it alone. Fill-then-stroke text (modes 2 and 6) reaches
    // the device as a fill and then a stroke of this same object.
    fz_text* filled;
    fz_matrix filled_ctm;
    AdvanceMemo advances;
};

SinkDevice& sink_of(fz_device* dev) { return *reinterpret_cast<SinkDevice*>(dev); }

Matrix to_matrix(fz_matrix m) { return {m.a, m.b, m.c, m.d, m.e, m.f}; }

// The letters of a Latin ligature character, as readers give them ("ffi"
// for U+FB03); empty for any other character.
std::string_view ligature_letters(int ucs) {
    static constexpr std::string_view kLetters[] = {"ff", "fi", "fl", "ffi", "ffl", "st", "st"};
    return ucs >= 0xFB00 && ucs <= 0xFB06 ? kLetters[ucs - 0xFB00] : std::string_view();
}

// Every glyph of the text object, with the characters of a one-to-many
// Unicode mapping (MuPDF's filler items without a glyph) folded into the
// glyph before them.
void feed_text(fz_context* ctx, SinkDevice& sink, const fz_text* text, fz_matrix ctm,
               DrawMode mode) {
    TextDevice& device = *sink.target;
    // Each glyph's text, written over for the next glyph once it is captured.
    std::string unicode;
    const Matrix transform = to_matrix(ctm);
    for (const fz_text_span* span = text->head; span; span = span->next) {
        // Alike for every glyph of the span. Glyph space has 1000 units per
        // em; MuPDF's text matrix maps the em.
        const GlyphKind kind =
            fz_font_t3_procs(ctx, span->font) ? GlyphKind::Type3 : GlyphKind::Outline;
        if (kind == GlyphKind::Outline) sink.advances.hold(ctx, span->font);
        const double a = span->trm.a / 1000.0, b = span->trm.b / 1000.0;
        const double c = span->trm.c / 1000.0, d = span->trm.d / 1000.0;
        const GlyphFrame frame = glyph_frame(transform, {a, b, c, d, 0, 0}, span->wmode != 0);
        // Only the origin changes from glyph to glyph.
        Matrix glyph_transform{a, b, c, d, 0, 0};
        // MuPDF draws a Type3 glyph that sets its own colours directly and
        // then passes it on as invisible text; it is visible on the page.
        const bool drawn_directly_possible =
            mode == DrawMode::Invisible && kind == GlyphKind::Type3;
        TextDevice::GlyphTarget target = device.glyph_target(mode);
        for (int i = 0; i < span->len;) {
            const fz_text_item& item = span->items[i++];
            if (item.gid < 0) continue;  // a filler without a glyph before it
            const bool known = item.ucs >= 0 && item.ucs != kNoUnicode;
            const std::string_view ligature = known ? ligature_letters(item.ucs) : "";
            // Nearly always one character without fillers after it: encoded
            // in bytes of its own, the string left alone.
            char single[4];
            std::string_view text;
            if (!ligature.empty() && (i == span->len || span->items[i].gid >= 0)) {
                text = ligature;
            } else if (known && (i == span->len || span->items[i].gid >= 0)) {
                // ASCII, nearly every glyph, is its own byte.
                if (item.ucs < 0x80) {
                    single[0] = static_cast<char>(item.ucs);
                    text = {single, 1};
                } else {
                    text = {single, base::encode_utf8(static_cast<char32_t>(item.ucs), single)};
                }
            } else {
                unicode.clear();
                if (!ligature.empty()) {
                    unicode = ligature;
                } else if (known) {
                    base::append_utf8(unicode, static_cast<char32_t>(item.ucs));
                }
                for (; i < span->len && span->items[i].gid < 0; ++i) {
                    if (known && span->items[i].ucs >= 0)
                        base::append_utf8(unicode, static_cast<char32_t>(span->items[i].ucs));
                }
                text = unicode;
            }
            glyph_transform.e = item.x;
            glyph_transform.f = item.y;
            const MupdfGlyph glyph(ctx, span, kind, item.gid, &sink.advances, known, text);
            if (drawn_directly_possible)
                target = device.glyph_target(fz_glyph_cacheable(ctx, span->font, item.gid)
                                                 ? DrawMode::Invisible
                                                 : DrawMode::Fill);
            device.capture_glyph(target, glyph, frame, transform, glyph_transform);
        }
    }
}

void capture_fill(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm) {
    SinkDevice& sink = sink_of(dev);
    fz_drop_text(ctx, sink.filled);
    sink.filled = fz_keep_text(ctx, text);
    sink.filled_ctm = ctm;
    guarded(ctx, [&] { feed_text(ctx, sink, text, ctm, DrawMode::Fill); });
}

void capture_stroke(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm) {
    SinkDevice& sink = sink_of(dev);
    const bool second_pass =
        text == sink.filled && std::memcmp(&ctm, &sink.filled_ctm, sizeof ctm) == 0;
    if (second_pass) return;
    guarded(ctx, [&] { feed_text(ctx, sink, text, ctm, DrawMode::Stroke); });
}

void sink_fill_text(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm,
                    fz_colorspace*, const float*, float, fz_color_params) {
    capture_fill(ctx, dev, text, ctm);
}

void sink_stroke_text(fz_context* ctx, fz_device* dev, const fz_text* text, const fz_stroke_state*,
                      fz_matrix ctm, fz_colorspace*, const float*, float, fz_color_params) {
    capture_stroke(ctx, dev, text, ctm);
}

void sink_ignore_text(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm) {
    guarded(ctx, [&] { feed_text(ctx, sink_of(dev), text, ctm, DrawMode::Invisible); });
}

// Text filled or stroked with a pattern or shading arrives as a clip; clip
// text of the clipping modes (4 to 7) is not shown by the clip itself.
void sink_clip_text(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm, fz_rect) {
    const CaptureState* state = current_capture;
    if (state && state->modes.fills_through_clip()) capture_fill(ctx, dev, text, ctm);
}

void sink_clip_stroke_text(fz_context* ctx, fz_device* dev, const fz_text* text,
                           const fz_stroke_state*, fz_matrix ctm, fz_rect) {
    const CaptureState* state = current_capture;
    if (state && state->modes.strokes_through_clip()) capture_stroke(ctx, dev, text, ctm);
}

void sink_drop(fz_context* ctx, fz_device* dev) {
    fz_drop_text(ctx, sink_of(dev).filled);
    sink_of(dev).advances.release(ctx);
}

fz_device* new_sink_device(fz_context* ctx, TextDevice* target) {
    auto* dev = reinterpret_cast<SinkDevice*>(fz_new_device_of_size(ctx, sizeof(SinkDevice)));
    dev->target = target;
    dev->filled = nullptr;
    dev->advances = {};
    dev->super.fill_text = sink_fill_text;
    dev->super.stroke_text = sink_stroke_text;
    dev->super.ignore_text = sink_ignore_text;
    dev->super.clip_text = sink_clip_text;
    dev->super.clip_stroke_text = sink_clip_stroke_text;
    dev->super.drop_device = sink_drop;
    return &dev->super;
}

// The run processor buffers glyphs until the text object ends or the state
// changes; a save and restore flushes them, so that glyphs drawn before a
// marked-content operator that changes their capture reach the device
// before it. Other operators let them wait: each flush cuts the text object
// in two, and on a tagged page that doubled the cost of capture.
void flush_glyphs(fz_context* ctx, pdf_processor* proc) {
    proc->op_q(ctx, proc);
    proc->op_Q(ctx, proc);
}

std::optional<std::uint32_t> mcid_of(fz_context* ctx, pdf_obj* properties) {
    pdf_obj* mcid = pdf_dict_get(ctx, properties, PDF_NAME(MCID));
    if (!pdf_is_int(ctx, mcid)) return std::nullopt;
    const std::int64_t value = pdf_to_int64(ctx, mcid);
    if (value < 0 || value > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

void text_bmc(fz_context* ctx, pdf_processor* proc, const char* tag) {
    CaptureState* state = current_capture;
    const std::string_view name = tag ? tag : "";
    if (state->device->begin_changes_capture(name, std::nullopt, false)) flush_glyphs(ctx, proc);
    state->device->begin_marked_content(name, std::nullopt);  // allocates nothing
    if (state->run_bmc) state->run_bmc(ctx, proc, tag);
}

void text_bdc(fz_context* ctx, pdf_processor* proc, const char* tag, pdf_obj* raw,
              pdf_obj* cooked) {
    CaptureState* state = current_capture;
    const std::string_view name = tag ? tag : "";
    // Looked up only where it can change the capture.
    const std::optional<std::uint32_t> mcid =
        state->device->reads_mcids() ? mcid_of(ctx, cooked) : std::nullopt;
    pdf_obj* actual = pdf_dict_get(ctx, cooked, PDF_NAME(ActualText));
    const bool has_actual = pdf_is_string(ctx, actual);
    const char* actual_bytes = has_actual ? pdf_to_str_buf(ctx, actual) : nullptr;
    const std::size_t actual_length = has_actual ? pdf_to_str_len(ctx, actual) : 0;
    TextDevice& device = *state->device;
    if (device.begin_changes_capture(name, mcid, has_actual)) flush_glyphs(ctx, proc);
    device.begin_marked_content(name, mcid);  // allocates nothing
    if (has_actual)
        guarded(ctx, [&] { device.begin_replacement_text({actual_bytes, actual_length}); });
    if (state->run_bdc) state->run_bdc(ctx, proc, tag, raw, cooked);
}

void text_emc(fz_context* ctx, pdf_processor* proc) {
    CaptureState* state = current_capture;
    TextDevice& device = *state->device;
    if (device.end_changes_capture()) {
        flush_glyphs(ctx, proc);
        guarded(ctx, [&] { device.end_marked_content(); });
    } else {
        device.end_marked_content();  // no span ends: only the depth changes
    }
    if (state->run_emc) state->run_emc(ctx, proc);
}

void text_q(fz_context* ctx, pdf_processor* proc) {
    CaptureState* state = current_capture;
    state->run_q(ctx, proc);
    state->modes.save();
}

// The restore draws the glyphs still buffered, in the mode they were shown in.
void text_Q(fz_context* ctx, pdf_processor* proc) {
    CaptureState* state = current_capture;
    state->run_Q(ctx, proc);
    state->modes.restore();
}

// The glyphs still buffered reach the device in the mode they were shown in
// where the new mode would capture them otherwise. Only there: a layer of
// recognized text sets its invisible mode again before every word, and a
// flush for each cut the text object word by word.
void text_Tr(fz_context* ctx, pdf_processor* proc, int render) {
    CaptureState* state = current_capture;
    if (!state->modes.captures_alike(render)) flush_glyphs(ctx, proc);
    state->modes.current = render;
    state->run_Tr(ctx, proc, render);
}

// A form runs in a graphics state of its own.
void text_Do_form(fz_context* ctx, pdf_processor* proc, const char* name, pdf_obj* form,
                  pdf_obj* resources) {
    CaptureState* state = current_capture;
    state->modes.save();
    fz_try(ctx) { state->run_Do_form(ctx, proc, name, form, resources); }
    fz_always(ctx) { state->modes.restore(); }
    fz_catch(ctx) { fz_rethrow(ctx); }
}

}  // namespace

void hook_marked_content(fz_context*, pdf_processor* proc) {
    CaptureState* state = current_capture;
    if (!state || proc->op_BDC == text_bdc) return;
    state->modes = RenderModes{};  // a new processor starts from the initial state
    state->run_bmc = proc->op_BMC;
    state->run_bdc = proc->op_BDC;
    state->run_emc = proc->op_EMC;
    state->run_q = proc->op_q;
    state->run_Q = proc->op_Q;
    state->run_Tr = proc->op_Tr;
    state->run_Do_form = proc->op_Do_form;
    proc->op_BMC = text_bmc;
    proc->op_BDC = text_bdc;
    proc->op_EMC = text_emc;
    proc->op_q = text_q;
    proc->op_Q = text_Q;
    proc->op_Tr = text_Tr;
    proc->op_Do_form = text_Do_form;
}

namespace {

// Runs the page into `dev`. Our reader takes the page content unless
// `mupdf_reads` asks for MuPDF's or ours declines it, when MuPDF's
// interpreter runs it on the same processor; false when ours failed
// part-way, with `dev` then holding part of the page.
bool run_page_text(fz_context* ctx, pdf_document* doc, pdf_page* page, fz_device* dev,
                   const TextCaptureSettings* s, fz_cookie* cookie, bool mupdf_reads) {
    using render::mupdf::ReplayOutcome;
    pdf_processor* proc =
        pdf_new_run_processor(ctx, dev, s->page_ctm, "View", nullptr, nullptr, cookie);
    bool ran = true;
    fz_var(ran);
    fz_try(ctx) {
        hook_marked_content(ctx, proc);
        pdf_obj* resources = pdf_page_resources(ctx, page);
        pdf_obj* contents = pdf_page_contents(ctx, page);
        const ReplayOutcome outcome =
            mupdf_reads
                ? ReplayOutcome::declined
                : render::mupdf::replay_page_content(ctx, proc, doc, resources, contents, cookie);
        // Declined, nothing has run.
        if (outcome == ReplayOutcome::declined)
            pdf_process_contents(ctx, proc, doc, resources, contents, cookie);
        ran = outcome != ReplayOutcome::failed;
        if (ran) pdf_close_processor(ctx, proc);
    }
    fz_always(ctx) { pdf_drop_processor(ctx, proc); }
    fz_catch(ctx) { fz_rethrow(ctx); }
    if (!ran) return false;
    if (s->draw_annotations)
        draw_annotations(ctx, doc, page, dev, s->page_ctm, s->hide_comments, cookie,
                         hook_marked_content, {}, s->silent);
    return true;
}

// Captures the page again with the images that cannot be loaded set aside
// for this run only, when there are any.
void rerun_without_undecodable_images(fz_context* ctx, pdf_document* doc, pdf_page* page,
                                      fz_device* dev, const TextCaptureSettings* settings,
                                      TextDevice* device) {
    pdf_obj* set_aside = quarantine_undecodable_images(ctx, page->obj);
    fz_try(ctx) {
        if (pdf_array_len(ctx, set_aside) > 0) {
            device->restart();
            fz_cookie cookie{};
            run_page_text(ctx, doc, page, dev, settings, &cookie, true);
        }
    }
    fz_always(ctx) { restore_quarantined_images(ctx, set_aside); }
    fz_catch(ctx) { fz_rethrow(ctx); }
}

}  // namespace

bool capture_page_text(fz_context* ctx, pdf_document* doc, const TextCaptureSettings* settings,
                       TextDevice* device, ErrorText* error) {
    CaptureState state;
    state.device = device;
    CaptureState* outer = current_capture;
    current_capture = &state;
    pdf_page* page = nullptr;
    fz_device* dev = nullptr;
    bool ok = false;
    fz_var(page);
    fz_var(dev);
    fz_var(ok);
    fz_try(ctx) {
        page =
            reinterpret_cast<pdf_page*>(render::mupdf::load_page(ctx, doc, settings->page_index));
        dev = new_sink_device(ctx, device);
        fz_cookie cookie{};
        if (!run_page_text(ctx, doc, page, dev, settings, &cookie, settings->mupdf_reads_content)) {
            // Our reader failed part-way: MuPDF's interpreter runs the page
            // afresh, as though ours had not tried.
            fz_drop_device(ctx, dev);
            dev = nullptr;
            device->restart();
            dev = new_sink_device(ctx, device);
            cookie = {};
            run_page_text(ctx, doc, page, dev, settings, &cookie, true);
        }
        // An image that cannot be loaded stops the content around it; set
        // such images aside and capture the page again.
        if (cookie.errors > 0)
            rerun_without_undecodable_images(ctx, doc, page, dev, settings, device);
        fz_close_device(ctx, dev);
        ok = true;
    }
    fz_always(ctx) {
        fz_drop_device(ctx, dev);
        fz_drop_page(ctx, page ? &page->super : nullptr);
        current_capture = outer;
    }
    fz_catch(ctx) { copy_message(error, fz_caught_message(ctx)); }
    return ok;
}

bool capture_text(render::mupdf::Engine* engine, const render::mupdf::DrawSettings* s,
                  TextDevice* device, ErrorText* error) {
    render::mupdf::PageRun run;
    if (!render::mupdf::open_page_run(engine, s, &run, error)) return false;
    TextCaptureSettings text;
    text.page_index = s->page_index;
    text.page_ctm = run.page_ctm;
    text.draw_annotations = s->draw_annotations;
    text.hide_comments = s->hide_comments;
    text.silent = s->silent;
    return capture_page_text(run.ctx, run.doc, &text, device, error);
}

}  // namespace ts::text::mupdf
