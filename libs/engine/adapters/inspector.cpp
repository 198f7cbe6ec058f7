/*
 * Reads a PDF's structure through MuPDF into one summary, and separately checks that the renderer
 * can open a set of bytes. inspect_structure owns the summary and passes it to read_with_mupdf,
 * which opens and unlocks the file inside fz_try and lets read_document fill it part by part. The
 * readers share one Reader, and with it one node budget, so what an early part spends is gone for
 * the later ones. MuPDF errors are caught in that one frame and come back as an outcome and a
 * message.
 */
#include "engine/adapters/inspector.hpp"

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "render/render_document.hpp"

namespace ts::engine {

namespace {

// Walks over fields and bookmarks stop after this many nodes in all, and at
// this depth, so hostile trees (cycles included) end quickly.
constexpr std::uint64_t kNodeBudget = 200'000;
constexpr int kMaxDepth = 64;

// MuPDF unwinds its errors with longjmp: the readers below keep no object
// with a destructor alive across a MuPDF call; they only append to records
// owned by the frame that holds the fz_try.
struct Reader {
    fz_context* ctx = nullptr;
    pdf_document* doc = nullptr;
    StructureSummary* summary = nullptr;
    std::uint64_t budget = kNodeBudget;

    // Takes one node from the budget shared by all walks. Running out is no error: the lists are
    // just cut short. The loops test it last, so a walk that ends normally pays only for the nodes
    // it visits.
    bool spend() {
        if (budget == 0) return false;
        --budget;
        return true;
    }
};

// Turns a null result into an empty string, so callers can build a std::string from it directly.
// The pointer is borrowed from MuPDF and must be copied before the document is dropped.
const char* text_of(fz_context* ctx, pdf_obj* obj) {
    const char* text = pdf_to_text_string(ctx, obj);
    return text ? text : "";
}

void read_page(Reader& r, int index) {
    fz_context* ctx = r.ctx;
    pdf_obj* page = pdf_lookup_page_obj(ctx, r.doc, index);
    fz_rect media = pdf_to_rect(ctx, pdf_dict_get_inheritable(ctx, page, PDF_NAME(MediaBox)));
    // A missing or empty media box falls back to US Letter, 612 by 792 points, so the page still
    // has a size.
    if (fz_is_empty_rect(media)) media = fz_make_rect(0, 0, 612, 792);
    pdf_obj* crop_obj = pdf_dict_get_inheritable(ctx, page, PDF_NAME(CropBox));
    fz_rect box = media;
    // The crop box counts only where it overlaps the media box: media 0 0 200 100 with crop 50 50
    // 300 300 gives 50 50 200 100. With no overlap the media box stands.
    if (pdf_is_array(ctx, crop_obj)) {
        const fz_rect cut = fz_intersect_rect(media, pdf_to_rect(ctx, crop_obj));
        if (!fz_is_empty_rect(cut)) box = cut;
    }
    int rotation = pdf_to_int(ctx, pdf_dict_get_inheritable(ctx, page, PDF_NAME(Rotate)));
    // The remainder keeps its sign in C++, hence the added 360: -90 becomes 270 and 450 becomes
    // 90. Angles that are not quarter turns, such as 45, count as 0.
    rotation = ((rotation % 360) + 360) % 360;
    if (rotation % 90 != 0) rotation = 0;
    const bool turned = rotation == 90 || rotation == 270;
    PageGeometry geometry;
    geometry.box_x0 = box.x0;
    geometry.box_y0 = box.y0;
    geometry.box_x1 = box.x1;
    geometry.box_y1 = box.y1;
    // A quarter turn swaps the sides: a box 200 by 100 rotated by 90 is shown 100 wide and 200
    // high. The stored box keeps its unrotated corners.
    geometry.width = turned ? box.y1 - box.y0 : box.x1 - box.x0;
    geometry.height = turned ? box.x1 - box.x0 : box.y1 - box.y0;
    geometry.rotation = static_cast<std::uint16_t>(rotation);
    // Pages are added without touching the budget, so the page list stays complete even when
    // annotations use it up.
    r.summary->pages.push_back(geometry);

    pdf_obj* annots = pdf_dict_get(ctx, page, PDF_NAME(Annots));
    const int count = pdf_array_len(ctx, annots);
    for (int i = 0; i < count && r.spend(); ++i) {
        pdf_obj* subtype = pdf_dict_get(ctx, pdf_array_get(ctx, annots, i), PDF_NAME(Subtype));
        const char* name = pdf_to_name(ctx, subtype);
        // Form widgets and links are not counted as comments. They have already cost a node by
        // this point.
        if (std::string_view(name) == "Widget" || std::string_view(name) == "Link") continue;
        r.summary->comments.push_back(CommentRecord{static_cast<std::uint64_t>(index), name});
    }
}

// Marks the top level; no record can have this index.
constexpr std::size_t kNoParent = SIZE_MAX;

// `parent` indexes the parent's record: the list may grow (and move) while
// the kids are read, so no pointer into it is kept.
void read_fields(Reader& r, pdf_obj* kids, std::size_t parent, int depth) {
    fz_context* ctx = r.ctx;
    const int count = pdf_array_len(ctx, kids);
    // At depth 64 the loop body no longer runs, so the recursion ends there even if a kid points
    // back to its ancestor.
    for (int i = 0; i < count && depth < kMaxDepth && r.spend(); ++i) {
        pdf_obj* field = pdf_array_get(ctx, kids, i);
        const char* partial = text_of(ctx, pdf_dict_get(ctx, field, PDF_NAME(T)));
        pdf_obj* value = pdf_dict_get(ctx, field, PDF_NAME(V));
        // A value may be a name, as for the state of a check box, or a string. Both pointers are
        // fetched here, before any string object exists.
        const char* value_text =
            pdf_is_name(ctx, value) ? pdf_to_name(ctx, value) : text_of(ctx, value);
        {
            // Strings live only in this block, where MuPDF is not called.
            std::string full = parent == kNoParent ? std::string() : r.summary->fields[parent].name;
            // Names join with dots: parent "a" and kid "b" give "a.b". The dot is left out when
            // either part is empty, so an unnamed node takes its parent's name.
            if (!full.empty() && partial[0]) full += '.';
            full += partial;
            r.summary->fields.push_back(FieldRecord{std::move(full), value_text});
        }
        // Taken before the recursion, which appends more records and would move the last index.
        const std::size_t slot = r.summary->fields.size() - 1;
        pdf_obj* children = pdf_dict_get(ctx, field, PDF_NAME(Kids));
        // The first kid decides: if it has no /T, the kids are taken as the field's own widgets
        // and add no records.
        if (pdf_array_len(ctx, children) > 0 &&
            pdf_dict_get(ctx, pdf_array_get(ctx, children, 0), PDF_NAME(T))) {
            // A node with named kids is no terminal field: its kids are.
            read_fields(r, children, slot, depth + 1);
        }
    }
}

// Records bookmarks in reading order, each item before its children and those before its next
// sibling. Siblings are looped over and only children recurse, so a long flat list does not deepen
// the stack; a /Next chain that loops ends with the budget.
void read_bookmarks(Reader& r, pdf_obj* first, std::uint32_t level) {
    fz_context* ctx = r.ctx;
    for (pdf_obj* item = first; item && level < kMaxDepth && r.spend();
         item = pdf_dict_get(ctx, item, PDF_NAME(Next))) {
        r.summary->bookmarks.push_back(
            BookmarkRecord{text_of(ctx, pdf_dict_get(ctx, item, PDF_NAME(Title))), level});
        read_bookmarks(r, pdf_dict_get(ctx, item, PDF_NAME(First)), level + 1);
    }
}

// Compares object numbers, so the groups need not be resolved. A missing array has length 0 and
// holds nothing.
bool array_holds(fz_context* ctx, pdf_obj* array, pdf_obj* item) {
    const int count = pdf_array_len(ctx, array);
    for (int i = 0; i < count; ++i) {
        if (pdf_to_num(ctx, pdf_array_get(ctx, array, i)) == pdf_to_num(ctx, item)) return true;
    }
    return false;
}

// Clamps before narrowing, so an out-of-range number cannot wrap around into another object's
// reference.
LayerRef ref_of(fz_context* ctx, pdf_obj* obj) {
    return LayerRef{static_cast<std::uint32_t>(std::max(0, pdf_to_num(ctx, obj))),
                    static_cast<std::uint16_t>(std::clamp(pdf_to_gen(ctx, obj), 0, 65535))};
}

void read_layers(Reader& r, pdf_obj* root) {
    fz_context* ctx = r.ctx;
    pdf_obj* properties = pdf_dict_get(ctx, root, PDF_NAME(OCProperties));
    pdf_obj* groups = pdf_dict_get(ctx, properties, PDF_NAME(OCGs));
    pdf_obj* config = pdf_dict_get(ctx, properties, PDF_NAME(D));
    // With a base state of OFF, a layer shows only if /ON lists it. With any other state, or none,
    // it shows unless /OFF lists it.
    const bool base_off =
        pdf_name_eq(ctx, pdf_dict_get(ctx, config, PDF_NAME(BaseState)), PDF_NAME(OFF));
    pdf_obj* on = pdf_dict_get(ctx, config, PDF_NAME(ON));
    pdf_obj* off = pdf_dict_get(ctx, config, PDF_NAME(OFF));
    const int count = pdf_array_len(ctx, groups);
    for (int i = 0; i < count && r.spend(); ++i) {
        pdf_obj* group = pdf_array_get(ctx, groups, i);
        // The reference and visibility are worked out before the record is built, so no MuPDF call
        // follows once its name string exists.
        const LayerRef ref = ref_of(ctx, group);
        const bool visible = base_off ? array_holds(ctx, on, group) : !array_holds(ctx, off, group);
        r.summary->layers.push_back(
            LayerRecord{text_of(ctx, pdf_dict_get(ctx, group, PDF_NAME(Name))), ref.object_number,
                        ref.generation, visible});
    }
    pdf_obj* radio = pdf_dict_gets(ctx, config, "RBGroups");
    const int group_count = pdf_array_len(ctx, radio);
    for (int g = 0; g < group_count && r.spend(); ++g) {
        pdf_obj* members = pdf_array_get(ctx, radio, g);
        // The row is added before its members are read, so back() below is this group; it stays,
        // perhaps empty, if the budget runs out.
        r.summary->radio_groups.emplace_back();
        const int member_count = pdf_array_len(ctx, members);
        for (int m = 0; m < member_count && r.spend(); ++m) {
            r.summary->radio_groups.back().push_back(ref_of(ctx, pdf_array_get(ctx, members, m)));
        }
    }
}

void read_info(Reader& r, pdf_obj* info) {
    fz_context* ctx = r.ctx;
    const int count = pdf_dict_len(ctx, info);
    for (int i = 0; i < count && r.spend(); ++i) {
        pdf_obj* value = pdf_dict_get_val(ctx, info, i);
        // Both arguments are plain pointers; the strings are made inside the vector, after the
        // MuPDF calls have returned.
        r.summary->info_entries.emplace_back(pdf_to_name(ctx, pdf_dict_get_key(ctx, info, i)),
                                             text_of(ctx, value));
    }
    StructureSummary& s = *r.summary;
    // The standard entries are looked up by key outside the budget, so they are filled even when
    // the loop above was cut short.
    s.title = text_of(ctx, pdf_dict_get(ctx, info, PDF_NAME(Title)));
    s.author = text_of(ctx, pdf_dict_get(ctx, info, PDF_NAME(Author)));
    s.subject = text_of(ctx, pdf_dict_get(ctx, info, PDF_NAME(Subject)));
    s.keywords = text_of(ctx, pdf_dict_get(ctx, info, PDF_NAME(Keywords)));
    s.creator = text_of(ctx, pdf_dict_get(ctx, info, PDF_NAME(Creator)));
    s.producer = text_of(ctx, pdf_dict_get(ctx, info, PDF_NAME(Producer)));
}

// The order sets who gets the budget first: annotations, then fields, layers, information entries
// and last the bookmarks.
void read_document(Reader& r) {
    fz_context* ctx = r.ctx;
    pdf_obj* trailer = pdf_trailer(ctx, r.doc);
    pdf_obj* root = pdf_dict_get(ctx, trailer, PDF_NAME(Root));
    r.summary->encrypted = pdf_dict_get(ctx, trailer, PDF_NAME(Encrypt)) != nullptr;
    const int pages = pdf_count_pages(ctx, r.doc);
    for (int i = 0; i < pages; ++i) read_page(r, i);
    pdf_obj* form = pdf_dict_get(ctx, root, PDF_NAME(AcroForm));
    read_fields(r, pdf_dict_get(ctx, form, PDF_NAME(Fields)), kNoParent, 0);
    // The flag is set only when /XFA exists. A missing /NeedsRendering then reads as false, a
    // static form.
    if (pdf_dict_get(ctx, form, PDF_NAME(XFA))) {
        r.summary->xfa_needs_rendering =
            pdf_to_bool(ctx, pdf_dict_gets(ctx, root, "NeedsRendering")) != 0;
    }
    read_layers(r, root);
    read_info(r, pdf_dict_get(ctx, trailer, PDF_NAME(Info)));
    read_bookmarks(
        r, pdf_dict_get(ctx, pdf_dict_get(ctx, root, PDF_NAME(Outlines)), PDF_NAME(First)), 0);
}

// NotReadable comes with a text in the message buffer; the two password outcomes need none.
enum class Outcome { Read, NotReadable, PasswordNeeded, WrongPassword };

// Everything MuPDF touches stays in this frame; `message` gets the error.
Outcome read_with_mupdf(const cos::Bytes& bytes, const char* password, StructureSummary& summary,
                        char (&message)[256]) {
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    if (!ctx) {
        std::snprintf(message, sizeof message, "out of memory");
        return Outcome::NotReadable;
    }
    // Both callbacks discard their text, which MuPDF would otherwise print to standard error.
    // Errors still reach fz_catch.
    fz_set_warning_callback(
        ctx, [](void*, const char*) {}, nullptr);
    fz_set_error_callback(
        ctx, [](void*, const char*) {}, nullptr);
    fz_stream* stream = nullptr;
    pdf_document* doc = nullptr;
    bool tree_loaded = false;
    Outcome outcome = Outcome::Read;
    // These locals change inside fz_try; without fz_var their values could be stale after a
    // longjmp, and the cleanup would miss or misjudge what was opened.
    fz_var(stream);
    fz_var(doc);
    fz_var(tree_loaded);
    fz_var(outcome);
    fz_try(ctx) {
        stream = fz_open_memory(ctx, bytes.data(), bytes.size());
        doc = pdf_open_document_with_stream(ctx, stream);
        // Without a password the empty one is tried. A failure then means that one is needed; with
        // a password given, it means that one was wrong.
        if (pdf_needs_password(ctx, doc) &&
            !pdf_authenticate_password(ctx, doc, password ? password : "")) {
            // The outcome is stored, not returned: a return from inside fz_try would skip the
            // cleanup and leave MuPDF's error stack unbalanced.
            outcome = password ? Outcome::WrongPassword : Outcome::PasswordNeeded;
        } else {
            // Keeps the page tree loaded so that looking up each page does not walk it again; the
            // flag pairs it with the drop below.
            pdf_load_page_tree(ctx, doc);
            tree_loaded = true;
            Reader reader{ctx, doc, &summary};
            read_document(reader);
        }
    }
    fz_always(ctx) {
        // The page tree goes first, while its document still exists. The other two drops accept
        // null, so a failed open passes through here too.
        if (tree_loaded) pdf_drop_page_tree(ctx, doc);
        pdf_drop_document(ctx, doc);
        fz_drop_stream(ctx, stream);
    }
    fz_catch(ctx) {
        // The text belongs to the context, so it is copied before the context is dropped; longer
        // messages are cut to 255 characters.
        std::snprintf(message, sizeof message, "%s", fz_caught_message(ctx));
        outcome = Outcome::NotReadable;
    }
    fz_drop_context(ctx);
    return outcome;
}

}  // namespace

// Maps each outcome to its open error. A summary left half filled by a failure is never returned,
// since only Read goes on past the switch.
std::expected<StructureSummary, render::PdfOpenError> inspect_structure(
    const cos::SharedBytes& bytes, const std::optional<std::string>& password) {
    try {
        StructureSummary summary;
        char message[256] = {};
        // A null pointer means no password was given; an empty string counts as given, so its
        // failure reports a wrong password.
        switch (read_with_mupdf(*bytes, password ? password->c_str() : nullptr, summary, message)) {
            case Outcome::Read:
                break;
            case Outcome::PasswordNeeded:
                return std::unexpected(render::PdfOpenError::password_needed());
            case Outcome::WrongPassword:
                return std::unexpected(render::PdfOpenError::wrong_password());
            case Outcome::NotReadable:
                return std::unexpected(render::PdfOpenError::not_readable(message));
        }
        if (summary.pages.empty()) {
            return std::unexpected(render::PdfOpenError::not_readable("the document has no pages"));
        }
        summary.byte_length = bytes->size();
        return summary;
    } catch (const std::exception& error) {
        return std::unexpected(
            render::PdfOpenError::other(std::string("the parser crashed: ") + error.what()));
    }
}

// Opens the bytes with the renderer and compares page counts. The opened document is dropped on
// return; only the verdict is passed on.
std::expected<void, render::PdfOpenError> open_pdf_guarded(
    const cos::SharedBytes& bytes, const std::optional<std::string>& password,
    std::uint64_t expected_pages) {
    std::unique_ptr<render::RenderDocument> document =
        render::open_render_document(bytes, password ? &*password : nullptr);
    if (!document) {
        return std::unexpected(
            render::PdfOpenError::other("no readable page tree or cross-reference data was found"));
    }
    // If 3 pages were expected and 2 are found, the message reads "from 3 to 2".
    if (document->page_count() != expected_pages) {
        return std::unexpected(render::PdfOpenError::not_readable(
            "the edit changed the page count from " + std::to_string(expected_pages) + " to " +
            std::to_string(document->page_count())));
    }
    return {};
}

}  // namespace ts::engine
