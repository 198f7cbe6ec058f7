/*
 * Finds the images of a page that fail to load by trying each one, and hides them by changing
 * their Subtype in the parsed document. The walk starts from the page's resources and then its
 * annotation appearances, going down through whatever carries resources of its own. One Walk is
 * shared by the whole search: it holds the visit count and the array of hidden images. That array
 * is the only record of what was changed, so it must reach restore_quarantined_images, which the
 * search itself calls when it fails.
 */
#include "render/image_quarantine.hpp"

namespace ts::render::mupdf {

namespace {

// Bounds for hostile resource graphs (shared or cyclic resources).
constexpr int kMaxDepth = 12;
// Counted over the whole page, not per dictionary: once it is passed, each later loop stops at its
// first entry.
constexpr int kMaxVisits = 10000;

struct Walk {
    int visits = 0;
    pdf_obj* set_aside = nullptr;  // array
};

// An XObject of a subtype the interpreter does not know is skipped by it.
void set_aside(fz_context* ctx, pdf_obj* image) {
    // The put takes over the reference to the new name, so nothing is left to drop here.
    pdf_dict_put_drop(ctx, image, PDF_NAME(Subtype), pdf_new_name(ctx, "TSUndecodable"));
}

bool loads(fz_context* ctx, pdf_document* doc, pdf_obj* image) {
    fz_image* loaded = nullptr;
    bool ok = true;
    fz_var(loaded);
    fz_var(ok);
    fz_try(ctx) { loaded = pdf_load_image(ctx, doc, image); }
    fz_catch(ctx) {
        // An abort or a need for more data says nothing about the image itself, so both are passed
        // on instead of marking it undecodable.
        fz_rethrow_if(ctx, FZ_ERROR_ABORT);
        fz_rethrow_if(ctx, FZ_ERROR_TRYLATER);
        ok = false;
    }
    fz_drop_image(ctx, loaded);
    return ok;
}

void walk_resources(fz_context* ctx, pdf_document* doc, pdf_obj* resources, int depth, Walk* walk);

// Serves for anything with a Resources entry, including patterns and Type 3 fonts. A null or
// missing one ends at the dictionary check in walk_resources.
void walk_form(fz_context* ctx, pdf_document* doc, pdf_obj* form, int depth, Walk* walk) {
    walk_resources(ctx, doc, pdf_dict_get(ctx, form, PDF_NAME(Resources)), depth + 1, walk);
}

void walk_resources(fz_context* ctx, pdf_document* doc, pdf_obj* resources, int depth, Walk* walk) {
    if (!pdf_is_dict(ctx, resources) || depth > kMaxDepth) return;

    pdf_obj* xobjects = pdf_dict_get(ctx, resources, PDF_NAME(XObject));
    for (int i = 0, n = pdf_dict_len(ctx, xobjects); i < n; ++i) {
        if (++walk->visits > kMaxVisits) return;
        pdf_obj* x = pdf_dict_get_val(ctx, xobjects, i);
        pdf_obj* subtype = pdf_dict_get(ctx, x, PDF_NAME(Subtype));
        if (pdf_name_eq(ctx, subtype, PDF_NAME(Image))) {
            if (!loads(ctx, doc, x)) {
                // The image is listed before it is changed, so an error between the two steps
                // cannot leave a hidden image that the array lacks. Once renamed it is neither
                // Image nor Form, so meeting it again through another dictionary neither loads nor
                // lists it twice.
                pdf_array_push(ctx, walk->set_aside, x);
                set_aside(ctx, x);
            }
        } else if (pdf_name_eq(ctx, subtype, PDF_NAME(Form))) {
            walk_form(ctx, doc, x, depth, walk);
        }
    }
    pdf_obj* states = pdf_dict_get(ctx, resources, PDF_NAME(ExtGState));
    for (int i = 0, n = pdf_dict_len(ctx, states); i < n; ++i) {
        if (++walk->visits > kMaxVisits) return;
        pdf_obj* mask = pdf_dict_get(ctx, pdf_dict_get_val(ctx, states, i), PDF_NAME(SMask));
        walk_form(ctx, doc, pdf_dict_get(ctx, mask, PDF_NAME(G)), depth, walk);
    }
    pdf_obj* patterns = pdf_dict_get(ctx, resources, PDF_NAME(Pattern));
    for (int i = 0, n = pdf_dict_len(ctx, patterns); i < n; ++i) {
        if (++walk->visits > kMaxVisits) return;
        walk_form(ctx, doc, pdf_dict_get_val(ctx, patterns, i), depth, walk);
    }
    pdf_obj* fonts = pdf_dict_get(ctx, resources, PDF_NAME(Font));
    for (int i = 0, n = pdf_dict_len(ctx, fonts); i < n; ++i) {
        if (++walk->visits > kMaxVisits) return;
        pdf_obj* font = pdf_dict_get_val(ctx, fonts, i);
        if (pdf_name_eq(ctx, pdf_dict_get(ctx, font, PDF_NAME(Subtype)), PDF_NAME(Type3)))
            walk_form(ctx, doc, font, depth, walk);
    }
}

void walk_appearances(fz_context* ctx, pdf_document* doc, pdf_obj* page, Walk* walk) {
    pdf_obj* annots = pdf_dict_get(ctx, page, PDF_NAME(Annots));
    for (int i = 0, n = pdf_array_len(ctx, annots); i < n; ++i) {
        if (++walk->visits > kMaxVisits) return;
        pdf_obj* normal = pdf_dict_getp(ctx, pdf_array_get(ctx, annots, i), "AP/N");
        // A normal appearance is either one stream or a dictionary of streams by state. The stream
        // case must leave early, or the entries of its own dictionary would be walked as states.
        if (pdf_is_stream(ctx, normal)) {
            walk_form(ctx, doc, normal, 0, walk);
            continue;
        }
        for (int k = 0, states = pdf_dict_len(ctx, normal); k < states; ++k)
            walk_form(ctx, doc, pdf_dict_get_val(ctx, normal, k), 0, walk);
    }
}

}  // namespace

pdf_obj* quarantine_undecodable_images(fz_context* ctx, pdf_obj* page) {
    pdf_document* doc = pdf_get_bound_document(ctx, page);
    Walk walk;
    walk.set_aside = pdf_new_array(ctx, doc, 4);
    fz_try(ctx) {
        // Resources may be inherited from a parent node of the page tree, so a plain lookup on the
        // page could miss them.
        walk_resources(ctx, doc, pdf_dict_get_inheritable(ctx, page, PDF_NAME(Resources)), 0,
                       &walk);
        walk_appearances(ctx, doc, page, &walk);
    }
    fz_catch(ctx) {
        // The caller gets no array when this throws, so the images hidden so far are put back here
        // before the error goes on.
        restore_quarantined_images(ctx, walk.set_aside);
        fz_rethrow(ctx);
    }
    return walk.set_aside;
}

void restore_quarantined_images(fz_context* ctx, pdf_obj* set_aside) {
    fz_try(ctx) {
        for (int i = 0, n = pdf_array_len(ctx, set_aside); i < n; ++i)
            pdf_dict_put(ctx, pdf_array_get(ctx, set_aside, i), PDF_NAME(Subtype), PDF_NAME(Image));
    }
    // The array is dropped whether or not the puts succeed, so the caller's reference is used up
    // in both cases.
    fz_always(ctx) { pdf_drop_obj(ctx, set_aside); }
    fz_catch(ctx) {}
}

}  // namespace ts::render::mupdf
