/*
 * Replays page content on a MuPDF processor by calling its callbacks for operators that were read
 * beforehand. The work has two steps: prepare decodes the content, reads its operators and loads
 * the resources they name, and run_prepared then calls the processor operator by operator and
 * releases what was held. The operators pass between the steps in storage kept per thread, so both
 * steps must run on one thread with no other prepare between them. When prepare declines, nothing
 * has been drawn yet, and the content can still go whole to MuPDF's interpreter.
 */
#include "render/content_replay.hpp"

#include <array>
#include <cstring>
#include <exception>
#include <span>
#include <string_view>

#include "render/content_ops.hpp"

namespace ts::render::mupdf {

namespace {

using Op = ContentOperator;

// Decoded content beyond this goes to MuPDF's interpreter, which reads it
// as a stream instead of holding it whole.
constexpr std::size_t kMostContentBytes = std::size_t{64} << 20;

// A content naming more resources of one kind than this is left to MuPDF's
// interpreter.
constexpr std::size_t kMostNamed = 32;

// What the replay holds of MuPDF's, released however it ends: the fonts,
// colour spaces, graphics states, shadings, forms and images the content
// names, each loaded once before anything runs (the resources do not change
// within one content), and the array or dictionary operand of the operator
// under way.
struct ReplayHeld {
    // The name is borrowed: it points into the bytes of the operations being replayed, so those
    // must stay unchanged while entries are looked up. The value is a reference of our own, which
    // release drops.
    template <typename T>
    struct Named {
        const char* name;
        T* value;
    };
    std::array<Named<pdf_font_desc>, kMostNamed> fonts{};
    std::size_t font_count = 0;
    std::array<Named<fz_colorspace>, kMostNamed> spaces{};
    std::size_t space_count = 0;
    std::array<Named<pdf_obj>, kMostNamed> states{};
    std::size_t state_count = 0;
    std::array<Named<pdf_obj>, kMostNamed> forms{};
    std::size_t form_count = 0;
    std::array<Named<fz_image>, kMostNamed> images{};
    std::size_t image_count = 0;
    std::array<Named<fz_shade>, kMostNamed> shades{};
    std::size_t shade_count = 0;
    pdf_obj* resources = nullptr;  // the content's, borrowed
    // Kept here and not in a local of run_operations, so that release can drop it when a processor
    // callback throws and longjmp skips the code after the call.
    pdf_obj* operand = nullptr;

    // Only the first count entries are looked at, since the names after them are null and strcmp
    // must not see them. A null result tells the hold functions that the name still has to be
    // loaded.
    template <typename T>
    static T* find(const std::array<Named<T>, kMostNamed>& held, std::size_t count,
                   const char* name) {
        for (std::size_t k = 0; k < count; ++k)
            if (std::strcmp(held[k].name, name) == 0) return held[k].value;
        return nullptr;
    }
    pdf_font_desc* font(const char* name) const { return find(fonts, font_count, name); }
    fz_colorspace* space(const char* name) const { return find(spaces, space_count, name); }
    pdf_obj* state(const char* name) const { return find(states, state_count, name); }
    pdf_obj* form(const char* name) const { return find(forms, form_count, name); }
    fz_image* image(const char* name) const { return find(images, image_count, name); }
    fz_shade* shade(const char* name) const { return find(shades, shade_count, name); }

    // Setting the counts to 0 and the operand to null makes a second call do nothing.
    // run_page_contents depends on that, because its cleanup runs after run_prepared has already
    // released the same object.
    void release(fz_context* ctx) {
        for (std::size_t k = 0; k < font_count; ++k) pdf_drop_font(ctx, fonts[k].value);
        for (std::size_t k = 0; k < space_count; ++k) fz_drop_colorspace(ctx, spaces[k].value);
        for (std::size_t k = 0; k < state_count; ++k) pdf_drop_obj(ctx, states[k].value);
        for (std::size_t k = 0; k < form_count; ++k) pdf_drop_obj(ctx, forms[k].value);
        for (std::size_t k = 0; k < image_count; ++k) fz_drop_image(ctx, images[k].value);
        for (std::size_t k = 0; k < shade_count; ++k) fz_drop_shade(ctx, shades[k].value);
        font_count = space_count = state_count = form_count = image_count = shade_count = 0;
        pdf_drop_obj(ctx, operand);
        operand = nullptr;
    }
};

// The decoded bytes of the content, or none when they cannot be read whole.
fz_buffer* content_bytes(fz_context* ctx, pdf_document* doc, pdf_obj* contents) {
    fz_stream* stream = nullptr;
    fz_buffer* bytes = nullptr;
    int truncated = 0;
    // Both pointers are assigned inside fz_try and read after a possible longjmp. Without fz_var
    // the compiler could keep them in registers, and the cleanup would see stale values.
    fz_var(stream);
    fz_var(bytes);
    fz_try(ctx) {
        stream = pdf_open_contents_stream(ctx, doc, contents);
        // On damaged data fz_read_best may return the part it could read and set truncated.
        // Replaying a part would draw an incomplete page, so that counts as unreadable, just like
        // an exception, which sets the same flag below.
        bytes = fz_read_best(ctx, stream, 0, &truncated, kMostContentBytes);
    }
    fz_always(ctx) { fz_drop_stream(ctx, stream); }
    fz_catch(ctx) { truncated = 1; }
    if (truncated || !bytes || bytes->len > kMostContentBytes) {
        fz_drop_buffer(ctx, bytes);
        return nullptr;
    }
    return bytes;
}

// The resource `name` in the resources' `kind` dictionary; null when either
// is missing.
pdf_obj* named_resource(fz_context* ctx, pdf_obj* resources, pdf_obj* kind, const char* name) {
    pdf_obj* named = pdf_dict_get(ctx, resources, kind);
    return named ? pdf_dict_gets(ctx, named, name) : nullptr;
}

// Loads the font named in the resources' Font dictionary into `held`.
void hold_font(fz_context* ctx, pdf_document* doc, pdf_obj* resources, const char* name,
               ReplayHeld& held) {
    // A font selected many times is loaded once: the second /F1 in a content finds the entry of
    // the first.
    if (held.font(name)) return;
    if (held.font_count == kMostNamed) fz_throw(ctx, FZ_ERROR_GENERIC, "too many fonts");
    pdf_obj* font_object = named_resource(ctx, resources, PDF_NAME(Font), name);
    if (!font_object) fz_throw(ctx, FZ_ERROR_GENERIC, "font resource not found");
    // The count goes up only after the load has returned. If pdf_load_font throws, the slot stays
    // uncounted and release does not touch it. The hold functions for images and shadings keep the
    // same order.
    held.fonts[held.font_count] = {name, pdf_load_font(ctx, doc, resources, font_object)};
    ++held.font_count;
}

// The caller owns the object returned. Names are read up to their NUL and strings by their size,
// so a string may hold NUL bytes. PDF_TRUE and PDF_FALSE are constants of MuPDF that may be
// dropped like any other object.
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

pdf_obj* new_array(fz_context* ctx, pdf_document* doc, const ContentOperations& ops,
                   const ContentOperation& op, ReplayHeld& held) {
    // The array goes into held before anything is pushed, so a push that throws leaves it to
    // release. The caller must call drop_operand once the operator has run: building a second
    // operand over a live one would lose the first.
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
            // Everything that is not a number is pushed as a string. This rests on the reader,
            // which declines arrays that contain a name.
            default:
                pdf_array_push_string(ctx, held.operand, ops.bytes_at(item.offset), item.size);
        }
    }
    return held.operand;
}

pdf_obj* new_dictionary(fz_context* ctx, pdf_document* doc, const ContentOperations& ops,
                        const ContentOperation& op, ReplayHeld& held) {
    // Keys and values alternate, so /MCID 3 /Lang /en gives 4 items and room for 2 entries, with
    // keys at items 0 and 2. The loop condition asks for a value after each key, so a last key
    // without one would be skipped and not read past the end.
    held.operand = pdf_new_dict(ctx, doc, static_cast<int>(op.item_count / 2));
    const ContentItem* items = ops.items.data() + op.first_item;
    for (std::uint32_t k = 0; k + 1 < op.item_count; k += 2)
        pdf_dict_puts_drop(ctx, held.operand, ops.bytes_at(items[k].offset),
                           new_item(ctx, ops, items[k + 1]));
    return held.operand;
}

void drop_operand(fz_context* ctx, ReplayHeld& held) {
    pdf_drop_obj(ctx, held.operand);
    // Clearing the pointer keeps a later release from dropping the same object twice.
    held.operand = nullptr;
}

// Loads the colour space of `name` into `held`: a device space, or one of
// the resources' ColorSpace dictionary. A pattern space, whose colours are
// patterns by name, is MuPDF's to set.
void hold_space(fz_context* ctx, pdf_obj* resources, const char* name, ReplayHeld& held) {
    if (held.space(name)) return;
    if (held.space_count == kMostNamed) fz_throw(ctx, FZ_ERROR_GENERIC, "too many colour spaces");
    const std::string_view n(name);
    fz_colorspace* space = nullptr;
    // Device spaces are matched by name before the resources are looked at, so they need no entry
    // in the ColorSpace dictionary.
    if (n == "DeviceGray") {
        // The context owns its device spaces and only lends them. Taking a reference lets release
        // drop every held space in the same way.
        space = fz_keep_colorspace(ctx, fz_device_gray(ctx));
    } else if (n == "DeviceRGB") {
        space = fz_keep_colorspace(ctx, fz_device_rgb(ctx));
    } else if (n == "DeviceCMYK") {
        space = fz_keep_colorspace(ctx, fz_device_cmyk(ctx));
    } else {
        pdf_obj* object = named_resource(ctx, resources, PDF_NAME(ColorSpace), name);
        // A pattern space shows up in three ways: the operand itself is Pattern, the resource is
        // the name Pattern, or it is an array that starts with it, as in [/Pattern /DeviceRGB].
        // MuPDF's queries answer false for a null object, so testing for a missing resource
        // afterwards is early enough.
        const bool pattern = n == "Pattern" || pdf_name_eq(ctx, object, PDF_NAME(Pattern)) ||
                             (pdf_is_array(ctx, object) &&
                              pdf_name_eq(ctx, pdf_array_get(ctx, object, 0), PDF_NAME(Pattern)));
        if (!object || pattern)
            fz_throw(ctx, FZ_ERROR_GENERIC, "colour space left to the interpreter");
        space = pdf_load_colorspace(ctx, object);
    }
    held.spaces[held.space_count++] = {name, space};
}

// Calls `op` of the processor when it has one, as the interpreter does.
template <typename Fn, typename... Args>
void call(fz_context* ctx, pdf_processor* p, Fn op, Args... args) {
    // Arguments are evaluated before this test, so an array or dictionary operand is built, and
    // has to be dropped, even when the processor has no such callback.
    if (op) op(ctx, p, args...);
}

// Whether every entry of the graphics state is one that plain operators
// could set, of the plain kind: line width, cap, join and miter limit,
// rendering intent, flatness, overprint, alpha and a blend mode by name.
// Dashes, fonts, soft masks, transfer functions, blend mode lists and the
// rest are MuPDF's to apply.
bool plain_graphics_state(fz_context* ctx, pdf_obj* state) {
    // A null state fails here too, which is how hold_state turns down a name that the resources do
    // not have.
    if (!pdf_is_dict(ctx, state)) return false;
    for (int k = 0, n = pdf_dict_len(ctx, state); k < n; ++k) {
        pdf_obj* key = pdf_dict_get_key(ctx, state, k);
        pdf_obj* value = pdf_dict_get_val(ctx, state, k);
        const std::string_view name = pdf_to_name(ctx, key);
        // Accepts integers from 0 to most, so whole_up_to(2) takes 0, 1 and 2. A real such as 1.0
        // is refused although its value is whole.
        const auto whole_up_to = [&](int most) {
            return pdf_is_int(ctx, value) && pdf_to_int(ctx, value) >= 0 &&
                   pdf_to_int(ctx, value) <= most;
        };
        bool plain;
        // Apart from Type, which sets nothing, each key accepted in this chain needs a matching
        // line in set_graphics_state, or its value would be dropped without notice. A single
        // unlisted key rules out the whole state: one with LW and SMask is refused even though LW
        // alone would be plain.
        if (name == "Type")
            plain = pdf_name_eq(ctx, value, PDF_NAME(ExtGState));
        else if (name == "LW" || name == "ML" || name == "FL" || name == "CA" || name == "ca")
            plain = pdf_is_number(ctx, value);
        else if (name == "LC" || name == "LJ")
            plain = whole_up_to(2);
        else if (name == "OPM")
            plain = whole_up_to(1);
        else if (name == "RI" || name == "BM")
            plain = pdf_is_name(ctx, value);
        else if (name == "OP" || name == "op")
            plain = pdf_is_bool(ctx, value);
        else
            plain = false;
        if (!plain) return false;
    }
    return true;
}

// Holds the graphics state named in the resources' ExtGState dictionary,
// when it is a plain one.
void hold_state(fz_context* ctx, pdf_obj* resources, const char* name, ReplayHeld& held) {
    if (held.state(name)) return;
    if (held.state_count == kMostNamed) fz_throw(ctx, FZ_ERROR_GENERIC, "too many states");
    pdf_obj* state = named_resource(ctx, resources, PDF_NAME(ExtGState), name);
    if (!plain_graphics_state(ctx, state))
        fz_throw(ctx, FZ_ERROR_GENERIC, "graphics state left to the interpreter");
    // The dictionary lookup lends its object, so a reference is taken to match the drop in
    // release.
    held.states[held.state_count++] = {name, pdf_keep_obj(ctx, state)};
}

// Sets what the plain graphics state holds, entry by entry in the order
// MuPDF's interpreter sets them.
void set_graphics_state(fz_context* ctx, pdf_processor* p, const char* name, pdf_obj* state) {
    // Gives null for a key the state does not have, so each line below calls its callback only
    // when the entry is present. The begin and end callbacks run even for an empty state.
    const auto entry = [&](pdf_obj* key) { return pdf_dict_get(ctx, state, key); };
    call(ctx, p, p->op_gs_begin, name, state);
    if (pdf_obj* v = entry(PDF_NAME(LW))) call(ctx, p, p->op_w, pdf_to_real(ctx, v));
    if (pdf_obj* v = entry(PDF_NAME(LC))) call(ctx, p, p->op_J, pdf_to_int(ctx, v));
    if (pdf_obj* v = entry(PDF_NAME(LJ))) call(ctx, p, p->op_j, pdf_to_int(ctx, v));
    if (pdf_obj* v = entry(PDF_NAME(ML))) call(ctx, p, p->op_M, pdf_to_real(ctx, v));
    if (pdf_obj* v = entry(PDF_NAME(RI))) call(ctx, p, p->op_ri, pdf_to_name(ctx, v));
    if (pdf_obj* v = entry(PDF_NAME(FL))) call(ctx, p, p->op_i, pdf_to_real(ctx, v));
    if (pdf_obj* v = entry(PDF_NAME(OP))) call(ctx, p, p->op_gs_OP, pdf_to_bool(ctx, v));
    if (pdf_obj* v = entry(PDF_NAME(op))) call(ctx, p, p->op_gs_op, pdf_to_bool(ctx, v));
    if (pdf_obj* v = entry(PDF_NAME(OPM))) call(ctx, p, p->op_gs_OPM, pdf_to_int(ctx, v));
    if (pdf_obj* v = entry(PDF_NAME(CA))) call(ctx, p, p->op_gs_CA, pdf_to_real(ctx, v));
    if (pdf_obj* v = entry(PDF_NAME(ca))) call(ctx, p, p->op_gs_ca, pdf_to_real(ctx, v));
    if (pdf_obj* v = entry(PDF_NAME(BM))) call(ctx, p, p->op_gs_BM, pdf_to_name(ctx, v));
    call(ctx, p, p->op_gs_end);
}

// Holds the form or loads the image named in the resources' XObject
// dictionary. One in optional content, or of another kind, is MuPDF's to
// judge.
void hold_xobject(fz_context* ctx, pdf_document* doc, pdf_obj* resources, const char* name,
                  ReplayHeld& held) {
    // Forms and images share one set of names, and returning early here keeps a name from landing
    // in both arrays. The replay of Do depends on that, as it looks among the forms first.
    if (held.form(name) || held.image(name)) return;
    pdf_obj* xobject = named_resource(ctx, resources, PDF_NAME(XObject), name);
    if (!pdf_is_stream(ctx, xobject) || pdf_dict_get(ctx, xobject, PDF_NAME(OC)) ||
        pdf_dict_gets(ctx, xobject, "Subtype2"))
        fz_throw(ctx, FZ_ERROR_GENERIC, "XObject left to the interpreter");
    pdf_obj* subtype = pdf_dict_get(ctx, xobject, PDF_NAME(Subtype));
    // The limit is part of the condition, so a form past the 32nd falls through to the throw at
    // the end, as does an image past its own limit.
    if (pdf_name_eq(ctx, subtype, PDF_NAME(Form)) && held.form_count < kMostNamed) {
        // A form is only kept, not read: its stream goes to the processor when Do runs. An image,
        // in contrast, is loaded now, so that a failure shows before anything is drawn.
        held.forms[held.form_count++] = {name, pdf_keep_obj(ctx, xobject)};
    } else if (pdf_name_eq(ctx, subtype, PDF_NAME(Image)) && held.image_count < kMostNamed) {
        held.images[held.image_count] = {name, pdf_load_image(ctx, doc, xobject)};
        ++held.image_count;
    } else {
        fz_throw(ctx, FZ_ERROR_GENERIC, "XObject left to the interpreter");
    }
}

// Loads the shading named in the resources' Shading dictionary.
void hold_shade(fz_context* ctx, pdf_document* doc, pdf_obj* resources, const char* name,
                ReplayHeld& held) {
    if (held.shade(name)) return;
    if (held.shade_count == kMostNamed) fz_throw(ctx, FZ_ERROR_GENERIC, "too many shadings");
    pdf_obj* shade = named_resource(ctx, resources, PDF_NAME(Shading), name);
    if (!shade) fz_throw(ctx, FZ_ERROR_GENERIC, "shading resource not found");
    held.shades[held.shade_count] = {name, pdf_load_shading(ctx, doc, shade)};
    ++held.shade_count;
}

// Loads every font, colour space, graphics state, shading, form and image
// the content names, before anything runs: one that cannot be found or loaded,
// or is not plain,
// leaves the content to MuPDF's interpreter, which has its own ways with
// them.
void hold_resources(fz_context* ctx, pdf_document* doc, pdf_obj* resources,
                    const ContentOperations& ops, ReplayHeld& held) {
    // An operator that looks up a resource in run_operations needs its line here as well.
    // Otherwise the lookup finds nothing and the processor gets a null pointer in the middle of
    // drawing.
    for (const ContentOperation& o : ops.operations) {
        if (o.op == Op::Tf) hold_font(ctx, doc, resources, ops.bytes_at(o.name_offset), held);
        if (o.op == Op::cs || o.op == Op::CS)
            hold_space(ctx, resources, ops.bytes_at(o.name_offset), held);
        if (o.op == Op::gs) hold_state(ctx, resources, ops.bytes_at(o.name_offset), held);
        if (o.op == Op::Do) hold_xobject(ctx, doc, resources, ops.bytes_at(o.name_offset), held);
        if (o.op == Op::sh) hold_shade(ctx, doc, resources, ops.bytes_at(o.name_offset), held);
    }
}

// Runs every operator on the processor. Holds nothing with a destructor:
// MuPDF unwinds through it with longjmp.
void run_operations(fz_context* ctx, pdf_processor* p, pdf_document* doc,
                    const ContentOperations& ops, ReplayHeld& held, const fz_cookie* cookie) {
    const float* const numbers = ops.numbers.data();
    char* const bytes = ops.bytes.get();
    for (const ContentOperation& o : ops.operations) {
        // An abandoned draw stops between operators, as MuPDF's does.
        if (cookie && cookie->abort) break;
        // Operands are used without checks from here on: the reader has already matched their
        // count to the operator, so cm can read s[0] to s[5]. For an operator without numbers, a
        // name or a string, the pointer is set but not used.
        const float* s = numbers + o.first_number;
        const char* name = bytes + o.name_offset;
        char* string = bytes + o.string_offset;
        switch (o.op) {
            case Op::w:
                call(ctx, p, p->op_w, s[0]);
                break;
            case Op::J:
                // The cast loses nothing, because the reader declines caps past 2 and fractional
                // values. The casts for j and Tr rest on the same kind of check.
                call(ctx, p, p->op_J, static_cast<int>(s[0]));
                break;
            case Op::j:
                call(ctx, p, p->op_j, static_cast<int>(s[0]));
                break;
            case Op::M:
                call(ctx, p, p->op_M, s[0]);
                break;
            case Op::d:
                // The array is evaluated as an argument and stays in held during the call.
                // Dropping it right after frees the slot for the next operator.
                call(ctx, p, p->op_d, new_array(ctx, doc, ops, o, held), s[0]);
                drop_operand(ctx, held);
                break;
            case Op::ri:
                call(ctx, p, p->op_ri, name);
                break;
            case Op::gs:
                // The lookup finds an entry because hold_resources held every name used with gs.
                // The same holds for the fonts, spaces and shadings looked up below.
                set_graphics_state(ctx, p, name, held.state(name));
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
                call(ctx, p, p->op_Tf, name, held.font(name), s[0]);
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
                call(ctx, p, p->op_Tj, string, std::size_t{o.string_size});
                break;
            case Op::squote:
                call(ctx, p, p->op_squote, string, std::size_t{o.string_size});
                break;
            case Op::dquote:
                call(ctx, p, p->op_dquote, s[0], s[1], string, std::size_t{o.string_size});
                break;
            case Op::CS:
                call(ctx, p, p->op_CS, name, held.space(name));
                break;
            case Op::cs:
                call(ctx, p, p->op_cs, name, held.space(name));
                break;
            case Op::SC:
            case Op::SCN:
                // SC and SCN share a callback because only plain components get this far: a
                // pattern named as operand makes the reader decline. The callback takes a pointer
                // that is not const, hence the cast, and the numbers are handed over where they
                // lie in the shared vector.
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
                // The callback takes the properties as written and as resolved. Here they are the
                // same object, since the reader declines properties given by name and there is
                // nothing to look up.
                call(ctx, p, p->op_BDC, name, properties, properties);
                drop_operand(ctx, held);
                break;
            }
            case Op::sh:
                call(ctx, p, p->op_sh, name, held.shade(name));
                break;
            case Op::Do:
                // A name that is not among the forms must be an image, as hold_xobject accepts
                // nothing else. The form also gets the content's own resources.
                if (pdf_obj* form = held.form(name))
                    call(ctx, p, p->op_Do_form, name, form, held.resources);
                else
                    call(ctx, p, p->op_Do_image, name, held.image(name));
                break;
            case Op::EMC:
                call(ctx, p, p->op_EMC);
                break;
        }
    }
    // The saves left open are restored, as the interpreter restores them.
    for (std::uint32_t k = 0; k < ops.open_saves; ++k) call(ctx, p, p->op_Q);
    call(ctx, p, p->op_END);
}

// Storage kept for the next read on this thread, unless a page left it
// larger than this.
constexpr std::size_t kMostKeptBytes = std::size_t{4} << 20;

// One per thread, so no lock is needed, but each prepare overwrites it. The names in a ReplayHeld
// point into it, so a held object is of use only until the next read on the same thread.
thread_local ContentOperations kept_operations;

// Counts capacity and not size, since capacity is what a vector goes on holding after it has been
// emptied for reuse.
std::size_t storage_of(const ContentOperations& ops) {
    return ops.operations.capacity() * sizeof(ContentOperation) +
           ops.numbers.capacity() * sizeof(float) + ops.items.capacity() * sizeof(ContentItem) +
           ops.bytes_capacity;
}

// Reads the content's operators into the kept storage; false when our
// reader declines it. Outside any fz_try: the reader allocates with C++'s
// allocator.
bool read_operations(const fz_buffer* bytes, ContentOperations& ops) {
    // Running out of memory while reading counts as declining, so the page is still drawn by the
    // interpreter. It also keeps a C++ exception from passing through MuPDF's C code.
    try {
        return read_content_operations({bytes->data, bytes->len}, ops);
    } catch (const std::exception&) {
        return false;
    }
}

void release_large_storage(ContentOperations& ops) {
    // Assigning a fresh object gives the memory back, where clearing the vectors would keep their
    // capacity.
    if (storage_of(ops) > kMostKeptBytes) ops = {};
}

// Reads the content into this thread's kept storage and loads the fonts
// and colour spaces it names into `held`; false, holding nothing, when our
// reader declines it.
bool prepare(fz_context* ctx, pdf_document* doc, pdf_obj* resources, pdf_obj* contents,
             ReplayHeld& held) {
    // A page without contents is declined as well, which leaves it to the interpreter.
    if (!contents) return false;
    fz_buffer* bytes = content_bytes(ctx, doc, contents);
    if (!bytes) return false;
    ContentOperations& ops = kept_operations;
    bool prepared = read_operations(bytes, ops);
    // The content can go this early because the operations hold their own copies of names and
    // strings.
    fz_drop_buffer(ctx, bytes);
    fz_var(prepared);
    held.resources = resources;
    if (prepared) {
        fz_try(ctx) { hold_resources(ctx, doc, resources, ops, held); }
        fz_catch(ctx) {
            // A throw halfway may leave some resources loaded, so they are released before
            // declining. The error ends here: nothing has been drawn, and the interpreter will
            // meet the same resource and deal with it in its own way.
            held.release(ctx);
            prepared = false;
        }
    }
    // The storage is trimmed only on declining. After a success the operations are still to be
    // run, and run_prepared trims them when it is done.
    if (!prepared) release_large_storage(ops);
    return prepared;
}

// Runs the prepared content on `proc` and releases what `held` holds.
ReplayOutcome run_prepared(fz_context* ctx, pdf_processor* proc, pdf_document* doc,
                           ReplayHeld& held, fz_cookie* cookie) {
    ContentOperations& ops = kept_operations;
    // Starts as failed and changes only when run_operations returns, so a throw from any callback
    // leaves it at failed. A run stopped by the cookie returns normally and counts as ran.
    ReplayOutcome outcome = ReplayOutcome::failed;
    fz_var(outcome);
    fz_try(ctx) {
        run_operations(ctx, proc, doc, ops, held, cookie);
        outcome = ReplayOutcome::ran;
    }
    fz_always(ctx) {
        held.release(ctx);
        release_large_storage(ops);
    }
    fz_catch(ctx) {
        // An abandoned draw stays abandoned.
        fz_rethrow_if(ctx, FZ_ERROR_ABORT);
    }
    return outcome;
}

}  // namespace

ReplayOutcome replay_page_content(fz_context* ctx, pdf_processor* proc, pdf_document* doc,
                                  pdf_obj* resources, pdf_obj* contents, fz_cookie* cookie) {
    // ReplayHeld has no destructor, so an abort that jumps out of run_prepared skips no cleanup
    // here. The processor stays the caller's and is neither closed nor dropped, whatever the
    // outcome.
    ReplayHeld held;
    if (!prepare(ctx, doc, resources, contents, held)) return ReplayOutcome::declined;
    return run_prepared(ctx, proc, doc, held, cookie);
}

bool run_page_contents(fz_context* ctx, pdf_page* page, fz_device* dev, fz_matrix ctm,
                       const char* usage, fz_cookie* cookie, bool mupdf_reads) {
    pdf_document* doc = page->doc;
    ReplayHeld held;
    // A page group's blending is MuPDF's to set up.
    if (mupdf_reads || page->transparency ||
        !prepare(ctx, doc, pdf_page_resources(ctx, page), pdf_page_contents(ctx, page), held)) {
        // The condition stops at its first true part, so prepare is not run for a page that is
        // MuPDF's from the start. In either case held is empty here and needs no release. Errors
        // leave as MuPDF exceptions, so this path reports success whenever it returns.
        pdf_run_page_contents_with_usage(ctx, page, dev, ctm, usage, cookie);
        return true;
    }
    fz_default_colorspaces* default_spaces = nullptr;
    pdf_processor* proc = nullptr;
    ReplayOutcome outcome = ReplayOutcome::failed;
    // All three are assigned inside fz_try and read after it, where a longjmp could otherwise
    // leave them with stale values.
    fz_var(default_spaces);
    fz_var(proc);
    fz_var(outcome);
    fz_try(ctx) {
        default_spaces = pdf_load_default_colorspaces(ctx, doc, page);
        if (default_spaces) fz_set_default_colorspaces(ctx, dev, default_spaces);
        fz_rect mediabox;
        fz_matrix page_ctm;
        pdf_page_transform(ctx, page, &mediabox, &page_ctm);
        // The page's transform is applied first and the caller's ctm after it, which takes page
        // coordinates to the device's.
        proc = pdf_new_run_processor(ctx, dev, fz_concat(page_ctm, ctm), usage, nullptr,
                                     default_spaces, cookie);
        outcome = run_prepared(ctx, proc, doc, held, cookie);
        // Closing completes a processor's work, so only a full run is closed. After a failed one
        // it is just dropped below. Closing may itself throw, and the error then leaves through
        // the rethrow.
        if (outcome == ReplayOutcome::ran) pdf_close_processor(ctx, proc);
    }
    fz_always(ctx) {
        // Usually run_prepared has released this already and the call does nothing. It matters
        // when loading the default colour spaces or creating the processor throws before the run
        // begins.
        held.release(ctx);
        pdf_drop_processor(ctx, proc);
        fz_drop_default_colorspaces(ctx, default_spaces);
    }
    // Only errors from the set-up, from closing, or from an abort arrive here and go on to the
    // caller. A failure while replaying was turned into an outcome before and shows as a false
    // return.
    fz_catch(ctx) { fz_rethrow(ctx); }
    return outcome == ReplayOutcome::ran;
}

}  // namespace ts::render::mupdf
