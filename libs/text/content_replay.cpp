/*
 * Replays a page's decoded content on a MuPDF processor from operators parsed in one go, in place
 * of MuPDF's own interpreter. The content is read whole into a buffer and parsed into storage kept
 * per thread, then a loop hands each operation to the processor's matching callback, resolving
 * fonts and colour spaces from the resources on the way. Two error schemes meet here and are kept
 * apart: C++ exceptions are caught around the parser, and MuPDF's longjmp errors around the
 * replay. Whatever stops either step ends as a plain false, which leaves the content to the
 * caller.
 */
#include "text/content_replay.hpp"

#include <array>
#include <cstring>
#include <exception>
#include <span>
#include <string_view>

#include "text/content_ops.hpp"

namespace ts::text::mupdf {

namespace {

using Op = ContentOperator;

// Decoded content beyond this goes to MuPDF's interpreter, which reads it
// as a stream instead of holding it whole.
constexpr std::size_t kMostContentBytes = std::size_t{64} << 20;

// What the replay holds of MuPDF's, released however it ends: the fonts
// loaded by name (the resources do not change within one content) and the
// array or dictionary operand of the operator under way.
struct ReplayHeld {
    struct Font {
        // Points into the bytes of the parsed operations and is not copied, so that storage must
        // stay in place until the fonts are released.
        const char* name;
        pdf_font_desc* font;
    };
    // In order of loading, with the first font_count entries in use. Each of those owns one
    // reference to its font.
    std::array<Font, 32> fonts{};
    std::size_t font_count = 0;
    // Owned here while an operator runs, so that an error thrown from the callback or half-way
    // through building the operand still finds it to drop.
    pdf_obj* operand = nullptr;

    // Called by hand from fz_always, since a longjmp runs no destructors. It resets what it drops,
    // so a second call does nothing.
    void release(fz_context* ctx) {
        for (std::size_t k = 0; k < font_count; ++k) pdf_drop_font(ctx, fonts[k].font);
        font_count = 0;
        pdf_drop_obj(ctx, operand);
        operand = nullptr;
    }
};

// The decoded bytes of the content, or none when they cannot be read whole.
fz_buffer* content_bytes(fz_context* ctx, pdf_document* doc, pdf_obj* contents) {
    fz_stream* stream = nullptr;
    fz_buffer* bytes = nullptr;
    int truncated = 0;
    // Both are assigned inside fz_try and read after it, where a longjmp could otherwise leave
    // them with stale register values.
    fz_var(stream);
    fz_var(bytes);
    fz_try(ctx) {
        stream = pdf_open_contents_stream(ctx, doc, contents);
        // Takes the size limit so that content which unpacks to far more than its stored size is
        // stopped while it is read, not after. An error in mid-stream may set `truncated` and
        // return the bytes so far instead of throwing.
        bytes = fz_read_best(ctx, stream, 0, &truncated, kMostContentBytes);
    }
    fz_always(ctx) { fz_drop_stream(ctx, stream); }
    // An error counts as truncation, so one test below covers both.
    fz_catch(ctx) { truncated = 1; }
    // Partial content is refused even when some bytes were read, as replaying it would silently
    // lose the rest of the page. Exactly 64 MiB (67,108,864 bytes) still passes; one byte more
    // does not.
    if (truncated || !bytes || bytes->len > kMostContentBytes) {
        fz_drop_buffer(ctx, bytes);
        return nullptr;
    }
    return bytes;
}

// The font named in the resources' Font dictionary, loaded once per replay.
// A font the resources lack is MuPDF's to report.
pdf_font_desc* font_named(fz_context* ctx, pdf_document* doc, pdf_obj* resources, const char* name,
                          ReplayHeld& held) {
    // Compares the text and not the pointers, because each Tf operation may carry its own copy of
    // the same name. The font returned is borrowed: `held` keeps the reference, and callers must
    // not drop it.
    for (std::size_t k = 0; k < held.font_count; ++k)
        if (std::strcmp(held.fonts[k].name, name) == 0) return held.fonts[k].font;
    pdf_obj* fonts = pdf_dict_get(ctx, resources, PDF_NAME(Font));
    pdf_obj* font_object = fonts ? pdf_dict_gets(ctx, fonts, name) : nullptr;
    if (!font_object) fz_throw(ctx, FZ_ERROR_GENERIC, "font resource not found");
    // Loaded before room is made, so that a load that throws leaves the fonts held as they were.
    pdf_font_desc* font = pdf_load_font(ctx, doc, resources, font_object);
    if (held.font_count == held.fonts.size()) {
        // Past the fonts held, the oldest makes way.
        pdf_drop_font(ctx, held.fonts[0].font);
        // With 32 fonts held, entries 1 to 31 move down to 0 to 30 and the new font goes in at 31.
        // The order is that of loading: a font used again does not move back, and one that made
        // way is loaded afresh when next named.
        std::memmove(&held.fonts[0], &held.fonts[1], sizeof(held.fonts[0]) * (held.font_count - 1));
        --held.font_count;
    }
    held.fonts[held.font_count++] = {name, font};
    return font;
}

// Gives the caller a reference to own. The boolean and null objects are MuPDF constants that are
// not counted, so they can be handed on and dropped like the others.
pdf_obj* new_item(fz_context* ctx, const ContentOperations& ops, const ContentItem& item) {
    switch (item.kind) {
        case ContentItem::Kind::integer:
            return pdf_new_int(ctx, item.integer);
        case ContentItem::Kind::real:
            return pdf_new_real(ctx, item.real);
        case ContentItem::Kind::string:
            return pdf_new_string(ctx, ops.bytes_at(item.offset), item.size);
        case ContentItem::Kind::name:
            return pdf_new_name(ctx, ops.bytes_at(item.offset));
        case ContentItem::Kind::boolean:
            return item.integer ? PDF_TRUE : PDF_FALSE;
    }
    return PDF_NULL;
}

// Builds the array in held.operand from the start, so a push that throws leaks nothing. The
// previous operand must have been dropped by then, as the assignment overwrites it. For [(A) -120
// (B)] the operation has three items, pushed as string, integer and string.
pdf_obj* new_array(fz_context* ctx, pdf_document* doc, const ContentOperations& ops,
                   const ContentOperation& op, ReplayHeld& held) {
    held.operand = pdf_new_array(ctx, doc, static_cast<int>(op.item_count));
    const ContentItem* items = ops.items.data() + op.first_item;
    for (std::uint32_t k = 0; k < op.item_count; ++k) {
        const ContentItem& item = items[k];
        switch (item.kind) {
            case ContentItem::Kind::integer:
                pdf_array_push_int(ctx, held.operand, item.integer);
                break;
            case ContentItem::Kind::real:
                pdf_array_push_real(ctx, held.operand, item.real);
                break;
            // Whatever is not a number is pushed as a string, so the items are taken to be numbers
            // or strings only.
            default:
                pdf_array_push_string(ctx, held.operand, ops.bytes_at(item.offset), item.size);
        }
    }
    return held.operand;
}

// Items alternate between key and value: of four, those at 0 and 2 are keys and those at 1 and 3
// their values. Like new_array, it leaves the result owned by `held`.
pdf_obj* new_dictionary(fz_context* ctx, pdf_document* doc, const ContentOperations& ops,
                        const ContentOperation& op, ReplayHeld& held) {
    held.operand = pdf_new_dict(ctx, doc, static_cast<int>(op.item_count / 2));
    const ContentItem* items = ops.items.data() + op.first_item;
    // The test on k + 1 keeps a last key without a value from reading past the operation's items:
    // with five items the loop ends at k = 4.
    for (std::uint32_t k = 0; k + 1 < op.item_count; k += 2)
        pdf_dict_puts_drop(ctx, held.operand, ops.bytes_at(items[k].offset),
                           new_item(ctx, ops, items[k + 1]));
    return held.operand;
}

// Clears the pointer as well, or the release at the end of the replay would drop the same object
// again.
void drop_operand(fz_context* ctx, ReplayHeld& held) {
    pdf_drop_obj(ctx, held.operand);
    held.operand = nullptr;
}

// The device spaces by name; any other is loaded from the resources. A
// pattern space, whose colours are patterns by name, is MuPDF's to set.
fz_colorspace* colorspace_named(fz_context* ctx, pdf_obj* resources, const char* name) {
    const std::string_view n(name);
    // The device spaces are borrowed from the context, while pdf_load_colorspace returns a new
    // reference. Keeping them here lets the caller drop the result the same way in every case.
    if (n == "DeviceGray") return fz_keep_colorspace(ctx, fz_device_gray(ctx));
    if (n == "DeviceRGB") return fz_keep_colorspace(ctx, fz_device_rgb(ctx));
    if (n == "DeviceCMYK") return fz_keep_colorspace(ctx, fz_device_cmyk(ctx));
    pdf_obj* spaces = pdf_dict_get(ctx, resources, PDF_NAME(ColorSpace));
    pdf_obj* space = spaces ? pdf_dict_gets(ctx, spaces, name) : nullptr;
    // A pattern space may be the operand itself, a resource that is the bare name, or an array
    // that starts with it, as in [/Pattern /DeviceRGB]. A missing resource passes through these
    // tests as null and is caught below.
    const bool pattern = n == "Pattern" || pdf_name_eq(ctx, space, PDF_NAME(Pattern)) ||
                         (pdf_is_array(ctx, space) &&
                          pdf_name_eq(ctx, pdf_array_get(ctx, space, 0), PDF_NAME(Pattern)));
    if (!space || pattern) fz_throw(ctx, FZ_ERROR_GENERIC, "colour space left to the interpreter");
    return pdf_load_colorspace(ctx, space);
}

void set_colorspace(fz_context* ctx, pdf_processor* p, pdf_obj* resources, const char* name,
                    bool stroke) {
    auto op = stroke ? p->op_CS : p->op_cs;
    // Checked before the name is looked up, so a processor that ignores colour spaces does not
    // have its replay stopped by one that is missing.
    if (!op) return;
    fz_colorspace* space = colorspace_named(ctx, resources, name);
    // The callback may throw, and `space` is not part of ReplayHeld, so its reference is dropped
    // here before the error goes on.
    fz_try(ctx) { op(ctx, p, name, space); }
    fz_always(ctx) { fz_drop_colorspace(ctx, space); }
    fz_catch(ctx) { fz_rethrow(ctx); }
}

// Calls `op` of the processor when it has one, as the interpreter does.
template <typename Fn, typename... Args>
void call(fz_context* ctx, pdf_processor* p, Fn op, Args... args) {
    // Arguments are evaluated before this test, so an operand built in the call is built even when
    // the processor has no callback for it.
    if (op) op(ctx, p, args...);
}

// Runs every operator on the processor. Holds nothing with a destructor:
// MuPDF unwinds through it with longjmp.
void run_operations(fz_context* ctx, pdf_processor* p, pdf_document* doc, pdf_obj* resources,
                    const ContentOperations& ops, ReplayHeld& held) {
    const float* const numbers = ops.numbers.data();
    char* const bytes = ops.bytes.get();
    for (const ContentOperation& o : ops.operations) {
        // Operands are found by offset into shared arrays. These three pointers are formed for
        // every operation, but only mean something for operators that take such an operand.
        const float* s = numbers + o.first_number;
        const char* name = bytes + o.name_offset;
        char* string = bytes + o.string_offset;
        switch (o.op) {
            case Op::w:
                call(ctx, p, p->op_w, s[0]);
                break;
            case Op::J:
                // The reader stores all number operands as floats; the conversion cuts towards
                // zero where MuPDF wants an int.
                call(ctx, p, p->op_J, static_cast<int>(s[0]));
                break;
            case Op::j:
                call(ctx, p, p->op_j, static_cast<int>(s[0]));
                break;
            case Op::M:
                call(ctx, p, p->op_M, s[0]);
                break;
            case Op::d:
                // The dash lengths are the items and the phase is the one number: [3 2] 0 d gives
                // an array of 3 and 2, with s[0] = 0.
                call(ctx, p, p->op_d, new_array(ctx, doc, ops, o, held), s[0]);
                drop_operand(ctx, held);
                break;
            case Op::ri:
                call(ctx, p, p->op_ri, name);
                break;
            case Op::i:
                call(ctx, p, p->op_i, s[0]);
                break;
            case Op::q:
                call(ctx, p, p->op_q);
                break;
            case Op::Q:
                call(ctx, p, p->op_Q);
                break;
            case Op::cm:
                call(ctx, p, p->op_cm, s[0], s[1], s[2], s[3], s[4], s[5]);
                break;
            case Op::m:
                call(ctx, p, p->op_m, s[0], s[1]);
                break;
            case Op::l:
                call(ctx, p, p->op_l, s[0], s[1]);
                break;
            case Op::c:
                call(ctx, p, p->op_c, s[0], s[1], s[2], s[3], s[4], s[5]);
                break;
            case Op::v:
                call(ctx, p, p->op_v, s[0], s[1], s[2], s[3]);
                break;
            case Op::y:
                call(ctx, p, p->op_y, s[0], s[1], s[2], s[3]);
                break;
            case Op::h:
                call(ctx, p, p->op_h);
                break;
            case Op::re:
                call(ctx, p, p->op_re, s[0], s[1], s[2], s[3]);
                break;
            case Op::S:
                call(ctx, p, p->op_S);
                break;
            case Op::s:
                call(ctx, p, p->op_s);
                break;
            case Op::F:
                call(ctx, p, p->op_F);
                break;
            case Op::f:
                call(ctx, p, p->op_f);
                break;
            case Op::fstar:
                call(ctx, p, p->op_fstar);
                break;
            case Op::B:
                call(ctx, p, p->op_B);
                break;
            case Op::Bstar:
                call(ctx, p, p->op_Bstar);
                break;
            case Op::b:
                call(ctx, p, p->op_b);
                break;
            case Op::bstar:
                call(ctx, p, p->op_bstar);
                break;
            case Op::n:
                call(ctx, p, p->op_n);
                break;
            case Op::W:
                call(ctx, p, p->op_W);
                break;
            case Op::Wstar:
                call(ctx, p, p->op_Wstar);
                break;
            case Op::BT:
                call(ctx, p, p->op_BT);
                break;
            case Op::ET:
                call(ctx, p, p->op_ET);
                break;
            case Op::Tc:
                call(ctx, p, p->op_Tc, s[0]);
                break;
            case Op::Tw:
                call(ctx, p, p->op_Tw, s[0]);
                break;
            case Op::Tz:
                call(ctx, p, p->op_Tz, s[0]);
                break;
            case Op::TL:
                call(ctx, p, p->op_TL, s[0]);
                break;
            case Op::Tf:
                // Tested here and not through call(), which would load the font first, and could
                // fail on it, even when nothing takes it.
                if (p->op_Tf)
                    p->op_Tf(ctx, p, name, font_named(ctx, doc, resources, name, held), s[0]);
                break;
            case Op::Tr:
                call(ctx, p, p->op_Tr, static_cast<int>(s[0]));
                break;
            case Op::Ts:
                call(ctx, p, p->op_Ts, s[0]);
                break;
            case Op::Td:
                call(ctx, p, p->op_Td, s[0], s[1]);
                break;
            case Op::TD:
                call(ctx, p, p->op_TD, s[0], s[1]);
                break;
            case Op::Tm:
                call(ctx, p, p->op_Tm, s[0], s[1], s[2], s[3], s[4], s[5]);
                break;
            case Op::Tstar:
                call(ctx, p, p->op_Tstar);
                break;
            case Op::TJ:
                call(ctx, p, p->op_TJ, new_array(ctx, doc, ops, o, held));
                drop_operand(ctx, held);
                break;
            case Op::Tj:
                // The size goes along because a PDF string may hold zero bytes, so its end cannot
                // be found from the text.
                call(ctx, p, p->op_Tj, string, std::size_t{o.string_size});
                break;
            case Op::squote:
                call(ctx, p, p->op_squote, string, std::size_t{o.string_size});
                break;
            case Op::dquote:
                call(ctx, p, p->op_dquote, s[0], s[1], string, std::size_t{o.string_size});
                break;
            case Op::CS:
                set_colorspace(ctx, p, resources, name, true);
                break;
            case Op::cs:
                set_colorspace(ctx, p, resources, name, false);
                break;
            case Op::SC:
            case Op::SCN:
                // The number of components is whatever the content gave. The cast is there only
                // because MuPDF's callback takes a non-const pointer.
                call(ctx, p, p->op_SC_color, static_cast<int>(o.number_count),
                     const_cast<float*>(s));
                break;
            case Op::sc:
            case Op::scn:
                call(ctx, p, p->op_sc_color, static_cast<int>(o.number_count),
                     const_cast<float*>(s));
                break;
            case Op::G:
                call(ctx, p, p->op_G, s[0]);
                break;
            case Op::g:
                call(ctx, p, p->op_g, s[0]);
                break;
            case Op::RG:
                call(ctx, p, p->op_RG, s[0], s[1], s[2]);
                break;
            case Op::rg:
                call(ctx, p, p->op_rg, s[0], s[1], s[2]);
                break;
            case Op::K:
                call(ctx, p, p->op_K, s[0], s[1], s[2], s[3]);
                break;
            case Op::k:
                call(ctx, p, p->op_k, s[0], s[1], s[2], s[3]);
                break;
            case Op::BMC:
                call(ctx, p, p->op_BMC, name);
                break;
            case Op::BDC: {
                pdf_obj* properties = new_dictionary(ctx, doc, ops, o, held);
                // MuPDF takes the properties both as written and as resolved; for a dictionary
                // built from the content's own items the two are the same object.
                call(ctx, p, p->op_BDC, name, properties, properties);
                drop_operand(ctx, held);
                break;
            }
            case Op::EMC:
                call(ctx, p, p->op_EMC);
                break;
        }
    }
    // Tells the processor that the content is over. It is reached only when every operation ran
    // without an error.
    call(ctx, p, p->op_END);
}

// Storage kept for the next read on this thread, unless a page left it
// larger than this.
constexpr std::size_t kMostKeptBytes = std::size_t{16} << 20;

// One per thread, so replays on different threads share nothing. Names and strings given to the
// processor point into it, so it must not be read into again or released during a replay.
thread_local ContentOperations kept_operations;

// Counts capacities and not sizes, since a vector that has been cleared or refilled with less
// still holds its largest block.
std::size_t storage_of(const ContentOperations& ops) {
    return ops.operations.capacity() * sizeof(ContentOperation) +
           ops.numbers.capacity() * sizeof(float) + ops.items.capacity() * sizeof(ContentItem) +
           ops.bytes_capacity;
}

// Reads the content's operators into the kept storage; false when our
// reader declines it. Outside any fz_try: the reader allocates with C++'s
// allocator.
bool read_operations(const fz_buffer* bytes, ContentOperations& ops) {
    try {
        return read_content_operations({bytes->data, bytes->len}, ops);
    } catch (const std::exception&) {
        // A failed allocation in the reader is treated as a refusal. The exception must not travel
        // on into MuPDF's C frames.
        return false;
    }
}

void release_large_storage(ContentOperations& ops) {
    if (storage_of(ops) > kMostKeptBytes) ops = {};
}

}  // namespace

// True only when every operation and the closing callback ran. False may come before the processor
// was touched or after it took some of the operators, so a caller that falls back must not count
// on the processor being unused.
bool replay_page_content(fz_context* ctx, pdf_processor* proc, pdf_document* doc,
                         pdf_obj* resources, pdf_obj* contents) {
    if (!contents) return false;
    fz_buffer* bytes = content_bytes(ctx, doc, contents);
    if (!bytes) return false;
    ContentOperations& ops = kept_operations;
    const bool read = read_operations(bytes, ops);
    // Dropped before the replay, which works from the parsed operations alone; the decoded bytes
    // are then not held while callbacks run.
    fz_drop_buffer(ctx, bytes);
    if (!read) {
        // A refusal can come after much was stored, so the limit on kept storage applies on this
        // path too.
        release_large_storage(ops);
        return false;
    }
    ReplayHeld held;
    bool ran = false;
    // Set inside fz_try and read after it, so it has to survive a longjmp.
    fz_var(ran);
    fz_try(ctx) {
        run_operations(ctx, proc, doc, resources, ops, held);
        ran = true;
    }
    fz_always(ctx) { held.release(ctx); }
    // The error is not rethrown; the return value is all the caller learns of it.
    fz_catch(ctx) { ran = false; }
    // Has to follow held.release and the last callback, because the font names held and the
    // operands passed on point into this storage.
    release_large_storage(ops);
    return ran;
}

}  // namespace ts::text::mupdf
