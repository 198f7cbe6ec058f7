/*
 * Draws the normal appearances of a page's annotations onto a MuPDF device, one at a time, so that
 * one that fails does not stop the others. The array and the default colour spaces are loaded
 * once, shared by each drawing call and dropped at the end. For each annotation the parent chain
 * is checked first, then visibility; after that its appearance stream is chosen, fitted to the
 * rectangle and run through a processor. Errors travel as MuPDF exceptions: an abort leaves the
 * loop, while others become a false result that the loop can report.
 */
#include "render/annotation_drawing.hpp"

#include <algorithm>
#include <array>

namespace ts::render::mupdf {

namespace {

// PDF counts flag bits from 1, so Hidden is bit 2 with the value 2, and NoView is bit 6 with the
// value 32.
constexpr int kFlagHidden = 1 << 1;
constexpr int kFlagNoView = 1 << 5;

// /N is either the appearance itself or a dictionary of states from which /AS picks one. The
// stream test has to come first, because MuPDF also takes a stream for a dictionary. Null means
// there is nothing to draw, not an error.
pdf_obj* normal_appearance(fz_context* ctx, pdf_obj* annot) {
    pdf_obj* normal = pdf_dict_getp(ctx, annot, "AP/N");
    if (pdf_is_stream(ctx, normal)) return normal;
    if (!pdf_is_dict(ctx, normal)) return nullptr;
    pdf_obj* state = pdf_dict_get(ctx, annot, PDF_NAME(AS));
    if (!pdf_is_name(ctx, state)) return nullptr;
    pdf_obj* chosen = pdf_dict_get(ctx, normal, state);
    return pdf_is_stream(ctx, chosen) ? chosen : nullptr;
}

// A widget belongs to the field up its /Parent chain; a chain that loops
// names no field, and MuPDF refuses such a widget.
bool field_chain_loops(fz_context* ctx, pdf_obj* annot) {
    constexpr int kMaxHops = 64;
    std::array<int, kMaxHops> seen{};
    int hops = 0;
    for (pdf_obj* node = pdf_dict_get(ctx, annot, PDF_NAME(Parent)); node;
         node = pdf_dict_get(ctx, node, PDF_NAME(Parent))) {
        const int number = pdf_to_num(ctx, node);
        // Direct objects have number 0 and cannot be told apart by it, so only positive numbers
        // are compared.
        if (number == pdf_to_num(ctx, annot) && number > 0) return true;
        // Has to precede the write to seen, which holds 64 numbers. A chain with more than 64
        // ancestors is treated as a loop.
        if (hops == kMaxHops) return true;
        if (number > 0 &&
            std::find(seen.begin(), seen.begin() + hops, number) != seen.begin() + hops)
            return true;
        seen[hops++] = number;
    }
    return false;
}

// Hiding comments still leaves widgets and links, so form fields stay on the page. An annotation
// without /OC belongs to no layer and is shown.
bool is_shown(fz_context* ctx, pdf_document* doc, pdf_obj* annot, bool hide_comments) {
    if (pdf_dict_get_int(ctx, annot, PDF_NAME(F)) & (kFlagHidden | kFlagNoView)) return false;
    if (hide_comments) {
        pdf_obj* subtype = pdf_dict_get(ctx, annot, PDF_NAME(Subtype));
        if (!pdf_name_eq(ctx, subtype, PDF_NAME(Widget)) &&
            !pdf_name_eq(ctx, subtype, PDF_NAME(Link)))
            return false;
    }
    pdf_obj* layer = pdf_dict_get(ctx, annot, PDF_NAME(OC));
    return !layer || !pdf_is_ocg_hidden(ctx, doc, nullptr, "View", layer);
}

// Maps the appearance's box, after its own matrix, onto the annotation's
// rectangle (the Do operator applies the form matrix itself).
fz_matrix appearance_placement(fz_context* ctx, pdf_obj* annot, pdf_obj* appearance) {
    const fz_rect rect = pdf_dict_get_rect(ctx, annot, PDF_NAME(Rect));
    const fz_rect box =
        fz_transform_rect(pdf_xobject_bbox(ctx, appearance), pdf_xobject_matrix(ctx, appearance));
    // A box without width would divide by zero, so its scale is 0. Otherwise a box from 10 to 60
    // fitted to 100 to 200 gives scale 2 and offset 100 - 10 * 2 = 80, which maps 10 to 100 and 60
    // to 200.
    const float sx = box.x1 == box.x0 ? 0 : (rect.x1 - rect.x0) / (box.x1 - box.x0);
    const float sy = box.y1 == box.y0 ? 0 : (rect.y1 - rect.y0) / (box.y1 - box.y0);
    return fz_make_matrix(sx, 0, 0, sy, rect.x0 - box.x0 * sx, rect.y0 - box.y0 * sy);
}

void draw_appearance(fz_context* ctx, pdf_obj* page, fz_device* dev, fz_matrix ctm,
                     fz_matrix placement, pdf_obj* appearance, fz_default_colorspaces* colorspaces,
                     fz_cookie* cookie, ProcessorHook prepare) {
    pdf_processor* proc =
        pdf_new_run_processor(ctx, dev, ctm, "View", nullptr, colorspaces, cookie);
    fz_try(ctx) {
        // The hook runs before the first operator, so what it changes on the processor holds for
        // the whole appearance.
        if (prepare) prepare(ctx, proc);
        proc->op_q(ctx, proc);
        proc->op_cm(ctx, proc, placement.a, placement.b, placement.c, placement.d, placement.e,
                    placement.f);
        proc->op_Do_form(ctx, proc, nullptr, appearance,
                         pdf_dict_get_inheritable(ctx, page, PDF_NAME(Resources)));
        proc->op_Q(ctx, proc);
        // Closing can throw, so it belongs inside the try; after an error it is skipped and the
        // processor is only dropped.
        pdf_close_processor(ctx, proc);
    }
    fz_always(ctx) { pdf_drop_processor(ctx, proc); }
    fz_catch(ctx) { fz_rethrow(ctx); }
}

}  // namespace

// The array is borrowed from the page and must not outlive it. The colour spaces are owned and
// need drop_page_annotations; they stay null on a page without annotations.
PageAnnotations load_page_annotations(fz_context* ctx, pdf_document* doc, pdf_page* page) {
    PageAnnotations out;
    out.annots = pdf_dict_get(ctx, page->obj, PDF_NAME(Annots));
    out.count = pdf_array_len(ctx, out.annots);
    if (out.count > 0) out.colorspaces = pdf_load_default_colorspaces(ctx, doc, page);
    return out;
}

void drop_page_annotations(fz_context* ctx, PageAnnotations& annotations) {
    fz_drop_default_colorspaces(ctx, annotations.colorspaces);
    // Cleared so that a second call drops nothing.
    annotations.colorspaces = nullptr;
}

// Returns false only when drawing failed. A hidden annotation, or one without an appearance, gives
// true and is not reported as skipped.
bool draw_annotation(fz_context* ctx, pdf_document* doc, pdf_page* page,
                     const PageAnnotations& annotations, int index, fz_device* dev, fz_matrix ctm,
                     bool hide_comments, fz_cookie* cookie, ProcessorHook prepare) {
    bool drawn = true;
    // MuPDF's try is built on setjmp, so a local that is changed inside it and read afterwards
    // needs this.
    fz_var(drawn);
    fz_try(ctx) {
        pdf_obj* annot = pdf_array_get(ctx, annotations.annots, index);
        if (field_chain_loops(ctx, annot))
            fz_throw(ctx, FZ_ERROR_GENERIC, "cycle in tree (parents)");
        pdf_obj* appearance = pdf_is_dict(ctx, annot) && is_shown(ctx, doc, annot, hide_comments)
                                  ? normal_appearance(ctx, annot)
                                  : nullptr;
        if (appearance) {
            if (annotations.colorspaces)
                fz_set_default_colorspaces(ctx, dev, annotations.colorspaces);
            draw_appearance(ctx, page->obj, dev, ctm, appearance_placement(ctx, annot, appearance),
                            appearance, annotations.colorspaces, cookie, prepare);
        }
    }
    fz_catch(ctx) {
        // An abort concerns the whole rendering, so it must not be turned into one skipped
        // annotation.
        fz_rethrow_if(ctx, FZ_ERROR_ABORT);
        drawn = false;
    }
    return drawn;
}

void draw_annotations(fz_context* ctx, pdf_document* doc, pdf_page* page, fz_device* dev,
                      fz_matrix ctm, bool hide_comments, fz_cookie* cookie, ProcessorHook prepare,
                      SkippedAnnotation skipped, std::span<const std::uint32_t> silent) {
    // Stands before the try: if loading throws, there is nothing to drop yet.
    PageAnnotations annotations = load_page_annotations(ctx, doc, page);
    fz_var(silent);
    fz_try(ctx) {
        // The cookie may be null. The abort flag is read before each annotation, so a cancelled
        // rendering starts no further one.
        for (int i = 0; i < annotations.count && !(cookie && cookie->abort); ++i) {
            // Annotations listed as silent are neither drawn nor reported.
            if (is_silent(silent, i)) continue;
            if (!draw_annotation(ctx, doc, page, annotations, i, dev, ctm, hide_comments, cookie,
                                 prepare) &&
                skipped.report)
                skipped.report(skipped.user);
        }
    }
    fz_always(ctx) { drop_page_annotations(ctx, annotations); }
    fz_catch(ctx) { fz_rethrow(ctx); }
}

}  // namespace ts::render::mupdf
