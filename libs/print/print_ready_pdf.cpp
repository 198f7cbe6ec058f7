/*
 * Turns laid-out sheets into a new PDF inside a copy of the source document. build_print_ready_pdf
 * measures the pages, lets layout_sheets place them and hands both to PrintReadyBuilder, which
 * writes a page per sheet that draws source pages as form XObjects. The builder fills the inverse
 * matrices before the first sheet, since the sheets read them, and swaps the catalog in before
 * saving. Page data that can't be used is skipped or replaced by a default, so errors come only
 * from the layout and the save.
 */
#include "print/print_ready_pdf.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "content/operands.hpp"
#include "cos/full_save.hpp"
#include "cos/page_tree.hpp"
#include "cos/protection.hpp"
#include "cos/save_trailer.hpp"
#include "cos/stream.hpp"
#include "cos/writer.hpp"
#include "edit/operand_geometry.hpp"

namespace ts::print {
namespace {

using cos::Dictionary;
using cos::Object;

Object real_array(std::initializer_list<double> values) {
    cos::Array array;
    for (const double value : values) array.push_back(Object::real(value));
    return Object(std::move(array));
}

void append_text(cos::Bytes& out, std::string_view text) { cos::append(out, text); }

// The /F flags as a number: an integer, or a finite whole real; a real past
// the 64-bit range counts as 255 and anything else as 0.
std::int64_t annotation_flags(const cos::Document& document, const Dictionary& annot) {
    const Object* value = cos::dict_get(annot, "F");
    if (!value) return 0;
    const cos::SharedObject flags = cos::resolve_object(document, *value);
    if (const std::int64_t* i = flags->as_int()) return *i;
    if (const double* r = flags->as_real()) {
        // A flag written as 4.0 counts as 4, while 4.5, infinity and NaN give 0, which means not
        // printed.
        if (!std::isfinite(*r) || std::trunc(*r) != *r) return 0;
        // From 2^63 on the cast to a 64-bit integer would be undefined. The 255 has the hidden bit
        // set, so annotation_printed turns such an annotation down.
        if (std::fabs(*r) >= 9.2233720368547758e18) return 255;
        return static_cast<std::int64_t>(*r);
    }
    return 0;
}

bool annotation_printed(const cos::Document& document, const Dictionary& annot,
                        AnnotationPrint mode) {
    const std::int64_t flags = annotation_flags(document, annot);
    // In /F the value 4 is the Print flag and 2 the Hidden flag: 4 passes, 6 does not, and a
    // missing /F reads as 0 and does not pass either.
    if ((flags & 4) == 0 || (flags & 2) != 0) return false;
    const std::optional<std::string_view> subtype = cos::dict_get_name(annot, "Subtype");
    // Form fields are drawn in every mode, so the mode is not looked at. An annotation without
    // /Subtype equals none of these names and falls through to the last line, where it counts as a
    // markup.
    if (subtype == "Widget") return true;
    if (subtype == "Link" || subtype == "Popup") return false;
    if (subtype == "Stamp") {
        return mode == AnnotationPrint::DocumentAndMarkups ||
               mode == AnnotationPrint::DocumentAndStamps;
    }
    return mode == AnnotationPrint::DocumentAndMarkups;
}

// The normal appearance: /AP /N as a stream reference, or the state /AS
// names in a dictionary of states.
std::optional<cos::Reference> normal_appearance(const cos::Document& document,
                                                const Dictionary& annot) {
    const Object* ap_value = cos::dict_get(annot, "AP");
    if (!ap_value) return std::nullopt;
    const std::optional<Dictionary> ap = cos::resolve_dict(document, *ap_value);
    if (!ap) return std::nullopt;
    const Object* normal = cos::dict_get(*ap, "N");
    if (!normal) return std::nullopt;
    const cos::SharedObject resolved = cos::resolve_object(document, *normal);
    // The caller puts the result into an /XObject dictionary, where a stream has to be named by
    // reference, so only the reference is of use here.
    if (resolved->as_stream()) {
        if (const cos::Reference* ref = normal->as_ref()) return *ref;
        return std::nullopt;
    }
    const Dictionary* states = resolved->as_dict();
    const std::optional<std::string_view> state = cos::dict_get_name(annot, "AS");
    // With several states and no /AS nothing says which one is current, so the annotation is left
    // out.
    if (!states || !state) return std::nullopt;
    const Object* chosen = cos::dict_get(*states, *state);
    if (!chosen || !chosen->as_ref()) return std::nullopt;
    return *chosen->as_ref();
}

// Brings an infinite box edge back to the largest finite double, so that subtracting two edges
// does not give infinity minus infinity. NaN passes through and is caught by the size test in
// appearance_matrix.
double clamp_finite(double value) {
    constexpr double kLargest = std::numeric_limits<double>::max();
    if (std::isnan(value)) return value;
    return std::clamp(value, -kLargest, kLargest);
}

// The matrix that stretches the appearance's transformed box onto /Rect.
std::optional<cos::Matrix> appearance_matrix(const cos::Document& document, const Dictionary& annot,
                                             const cos::Stream& appearance) {
    const std::optional<std::vector<double>> rect = number_array(document, annot, "Rect");
    if (!rect || rect->size() != 4) return std::nullopt;
    // The two corners may come in any order: [60 30 10 10] gives the origin 10, 10 and the size 50
    // x 20, just as [10 10 60 30] does.
    const double rx = std::min((*rect)[0], (*rect)[2]), ry = std::min((*rect)[1], (*rect)[3]);
    const double rw = std::fabs((*rect)[2] - (*rect)[0]), rh = std::fabs((*rect)[3] - (*rect)[1]);
    const std::optional<std::vector<double>> bbox = number_array(document, appearance.dict, "BBox");
    if (!bbox || bbox->size() != 4) return std::nullopt;
    cos::Matrix form_matrix;
    // A /Matrix that does not hold six numbers is ignored and the default matrix stays in use.
    if (const auto m = number_array(document, appearance.dict, "Matrix"); m && m->size() == 6) {
        form_matrix = {(*m)[0], (*m)[1], (*m)[2], (*m)[3], (*m)[4], (*m)[5]};
    }
    cos::Rect box =
        content::transform_rect(form_matrix, {(*bbox)[0], (*bbox)[1], (*bbox)[2], (*bbox)[3]});
    box = {clamp_finite(box.x0), clamp_finite(box.y0), clamp_finite(box.x1), clamp_finite(box.y1)};
    const double bw = box.x1 - box.x0, bh = box.y1 - box.y0;
    // Written as a negated comparison so that NaN is refused along with zero. A box such as [0 0 0
    // 10] has no width to divide by.
    if (!(bw > 0) || !(bh > 0)) return std::nullopt;
    // Scale first, then shift the scaled box corner onto the rectangle's. A box from 2 to 12
    // across and a rectangle from 10 to 60 give sx = 50 / 10 = 5 and a shift of 10 - 5 * 2 = 0, so
    // the edge at 2 lands on 10. The form's own /Matrix is not multiplied in, because Do applies
    // it when the form is drawn.
    const double sx = rw / bw, sy = rh / bh;
    const cos::Matrix matrix{sx, 0, 0, sy, rx - sx * box.x0, ry - sy * box.y0};
    // A rectangle spanning ±1e308 points overflows; such a matrix would be
    // written as a number no reader takes.
    for (const double v : {matrix.a, matrix.d, matrix.e, matrix.f}) {
        if (!std::isfinite(v)) return std::nullopt;
    }
    return matrix;
}

// The caller picks the number format: placements use the object layer's text for a real,
// appearances the one with four decimals.
std::string matrix_numbers(const cos::Matrix& m, std::string (*text)(double)) {
    return fmt::format("{} {} {} {} {} {}", text(m.a), text(m.b), text(m.c), text(m.d), text(m.e),
                       text(m.f));
}

// Adds the new objects to its own copy of the document. The settings are held by reference and
// must outlive the builder.
class PrintReadyBuilder {
  public:
    PrintReadyBuilder(cos::Document document, std::vector<cos::PageEntry> pages,
                      const PrintJobSettings& settings)
        : document_(std::move(document)), pages_(std::move(pages)), settings_(settings) {}

    std::expected<cos::Bytes, PrintError> build(const std::vector<Sheet>& sheets) {
        inverse_display_.reserve(pages_.size());
        for (const cos::PageEntry& page : pages_) {
            // A display matrix that has no inverse is replaced by the default one, so a damaged
            // page still gets an entry and the indexes stay in step with pages_.
            inverse_display_.push_back(
                edit::invert_matrix(cos::page_display_matrix(page.dict, document_))
                    .value_or(cos::Matrix{}));
        }
        // Sheets and tree refer to each other: a sheet needs the tree's number for /Parent, and
        // the tree needs the sheets for /Kids. The null object reserves the number until
        // set_object fills it in.
        const std::uint32_t tree = cos::add_object(document_, Object::null());
        cos::Array kids;
        kids.reserve(sheets.size());
        for (const Sheet& sheet : sheets) kids.push_back(Object(add_sheet(sheet, tree)));
        // Taken before the array is moved into the node, after which its size can't be relied on.
        const auto count = static_cast<std::int64_t>(kids.size());
        Dictionary node;
        cos::dict_set(node, "Type", Object::name("Pages"));
        cos::dict_set(node, "Count", Object::integer(count));
        cos::dict_set(node, "Kids", Object(std::move(kids)));
        cos::set_object(document_, tree, 0, std::move(node));
        replace_catalog(tree);
        cos::SaveOptions options;
        options.id_seed = cos::kWriterIdSeed;
        options.compress = true;
        cos::PdfResult<cos::Bytes> saved = cos::save_document(document_, options);
        if (!saved) return std::unexpected(PrintError{Pdf{saved.error()}});
        return std::move(*saved);
    }

  private:
    cos::Reference add_sheet(const Sheet& sheet, std::uint32_t tree) {
        cos::Bytes content;
        Dictionary xobjects;
        for (std::size_t i = 0; i < sheet.placements.size(); ++i) {
            const PlacedPage& placed = sheet.placements[i];
            // Names count placements, not pages, so a page placed twice on a sheet has two names
            // for one form.
            const std::string name = fmt::format("P{}", i);
            cos::dict_set(xobjects, name, Object(page_form(placed.page)));
            const cos::Rect& clip = placed.clip;
            // A point of the page meets these matrices from the last to the first: the inverse
            // display matrix takes it from the page's own coordinates to the displayed page, the
            // clip applies there, and the placement matrix puts it on the sheet. The q and Q pair
            // keeps matrix and clip away from the next placement.
            append_text(
                content,
                fmt::format("q {} cm {} {} {} {} re W n {} cm /{} Do Q\n",
                            matrix_numbers(placed.matrix, pdf_number_text),
                            pdf_number_text(clip.x0), pdf_number_text(clip.y0),
                            pdf_number_text(clip.x1 - clip.x0), pdf_number_text(clip.y1 - clip.y0),
                            matrix_numbers(inverse_display_[placed.page], pdf_number_text), name));
        }
        // Written after the placements, so the lines lie on top of the pages, and outside their q
        // and Q pairs, so they are in sheet coordinates.
        if (!sheet.borders.empty() || !sheet.marks.empty()) {
            append_text(content, "q 0 G 0.5 w\n");
            for (const cos::Rect& border : sheet.borders) {
                append_text(content, fmt::format("{} {} {} {} re S\n", short_number_text(border.x0),
                                                 short_number_text(border.y0),
                                                 short_number_text(border.x1 - border.x0),
                                                 short_number_text(border.y1 - border.y0)));
            }
            for (const Segment& mark : sheet.marks) {
                append_text(content,
                            fmt::format("{} {} m {} {} l S\n", short_number_text(mark.x0),
                                        short_number_text(mark.y0), short_number_text(mark.x1),
                                        short_number_text(mark.y1)));
            }
            append_text(content, "Q\n");
        }
        const std::uint32_t contents =
            cos::add_object(document_, Object(cos::new_flate_stream({}, content)));
        Dictionary resources;
        cos::dict_set(resources, "XObject", Object(std::move(xobjects)));
        Dictionary page;
        cos::dict_set(page, "Type", Object::name("Page"));
        cos::dict_set(page, "Parent", Object(cos::Reference{tree, 0}));
        // The sheet starts at 0, 0 and gets no /Rotate, as width and height already describe it
        // the way it is shown.
        cos::dict_set(page, "MediaBox", real_array({0, 0, sheet.width, sheet.height}));
        cos::dict_set(page, "Resources", Object(std::move(resources)));
        cos::dict_set(page, "Contents", Object(cos::Reference{contents, 0}));
        return {cos::add_object(document_, std::move(page)), 0};
    }

    // Built on first use; later placements of the page share it.
    cos::Reference page_form(std::uint64_t index) {
        // Keyed by the index in pages_, so a poster that cuts one page into four tiles builds the
        // form for the first tile and finds it here for the other three.
        if (const auto found = forms_.find(index); found != forms_.end()) return found->second;
        const Dictionary& page = pages_[index].dict;
        const cos::Rect box = cos::page_crop_box(page, document_);
        Dictionary resources;
        if (const Object* value = cos::dict_get(page, "Resources")) {
            // This is a separate dictionary, so adding appearances to it leaves the source page's
            // entry alone. Resources that don't resolve count as empty.
            resources = cos::resolve_dict(document_, *value).value_or(Dictionary{});
        }
        Dictionary xobjects;
        if (const Object* value = cos::dict_get(resources, "XObject")) {
            xobjects = cos::resolve_dict(document_, *value).value_or(Dictionary{});
        }
        cos::Bytes content;
        if (settings_.comments_and_forms != AnnotationPrint::FormFieldsOnly) {
            const cos::Bytes page_content = page_content_bytes(document_, page);
            if (!page_content.empty()) {
                // Without the q and Q pair, a matrix or clip still set at the end of the page
                // content would shift or cut the annotations drawn after it.
                append_text(content, "q\n");
                content.insert(content.end(), page_content.begin(), page_content.end());
                append_text(content, "\nQ\n");
            }
        }
        const std::size_t printed = add_annotations(page, xobjects, content);
        // When nothing was added, the page's own /XObject entry stays as it was, whether a
        // reference or a dictionary.
        if (printed > 0) cos::dict_set(resources, "XObject", Object(std::move(xobjects)));

        Dictionary form;
        cos::dict_set(form, "Type", Object::name("XObject"));
        cos::dict_set(form, "Subtype", Object::name("Form"));
        // A form is clipped to its /BBox, so content outside the crop box stays hidden.
        cos::dict_set(form, "BBox", real_array({box.x0, box.y0, box.x1, box.y1}));
        cos::dict_set(form, "Resources", Object(std::move(resources)));
        // The form now stands for the page, so the page's transparency group goes with it.
        if (const Object* group = cos::dict_get(page, "Group")) {
            cos::dict_set(form, "Group", cos::clone_object(*group));
        }
        const cos::Reference ref{
            cos::add_object(document_, Object(cos::new_flate_stream(std::move(form), content))), 0};
        forms_.emplace(index, ref);
        return ref;
    }

    // Appends a drawing line per printed annotation; returns how many.
    std::size_t add_annotations(const Dictionary& page, Dictionary& xobjects, cos::Bytes& content) {
        const Object* annots_value = cos::dict_get(page, "Annots");
        if (!annots_value) return 0;
        const cos::SharedObject annots = cos::resolve_object(document_, *annots_value);
        const cos::Array* list = annots->as_array();
        if (!list) return 0;
        std::size_t printed = 0;
        // The order of /Annots is the drawing order, so a later annotation covers an earlier one.
        for (const Object& entry : *list) {
            const std::optional<Dictionary> annot = cos::resolve_dict(document_, entry);
            if (!annot || !annotation_printed(document_, *annot, settings_.comments_and_forms)) {
                continue;
            }
            const std::optional<cos::Reference> appearance = normal_appearance(document_, *annot);
            if (!appearance) continue;
            // For an appearance chosen by state, normal_appearance has only seen a reference, so
            // whether it leads to a stream is checked here.
            const cos::SharedObject stream = cos::get_object(document_, appearance->number);
            if (!stream->as_stream()) continue;
            const std::optional<cos::Matrix> matrix =
                appearance_matrix(document_, *annot, *stream->as_stream());
            if (!matrix) continue;
            // The counter moves only for annotations that are drawn, so skipped ones leave no gap
            // in the names.
            const std::string name = fmt::format("TSPrA{}", printed++);
            append_text(content, fmt::format("q {} cm /{} Do Q\n",
                                             matrix_numbers(*matrix, short_number_text), name));
            cos::dict_set(xobjects, name, Object(*appearance));
        }
        return printed;
    }

    void replace_catalog(std::uint32_t tree) {
        Dictionary catalog;
        cos::dict_set(catalog, "Type", Object::name("Catalog"));
        cos::dict_set(catalog, "Pages", Object(cos::Reference{tree, 0}));
        // The old catalog has to be read before /Root is pointed at the new one below.
        if (const std::optional<cos::Reference> root = cos::trailer_root_ref(document_.trailer)) {
            const std::optional<Dictionary> old = cos::resolve_dict(document_, Object(*root));
            if (old) {
                // This entry holds which layers are switched off; without it, content on a hidden
                // layer would appear in print.
                if (const Object* oc = cos::dict_get(*old, "OCProperties")) {
                    cos::dict_set(catalog, "OCProperties", cos::clone_object(*oc));
                }
            }
        }
        const std::uint32_t number = cos::add_object(document_, std::move(catalog));
        cos::dict_set(document_.trailer, "Root", Object(cos::Reference{number, 0}));
        cos::dict_remove(document_.trailer, "Info");
        if (cos::dict_contains(document_.trailer, "Encrypt")) cos::remove_encryption(document_);
    }

    cos::Document document_;
    std::vector<cos::PageEntry> pages_;
    const PrintJobSettings& settings_;
    // Holds one matrix per entry of pages_, at the same index, which add_sheet uses without a
    // range check.
    std::vector<cos::Matrix> inverse_display_;
    std::unordered_map<std::uint64_t, cos::Reference> forms_;
};

}  // namespace

std::expected<cos::Bytes, PrintError> build_print_ready_pdf(const cos::Document& document,
                                                            const PrintJobSettings& settings) {
    std::vector<cos::PageEntry> pages = cos::collect_pages(document);
    std::vector<std::pair<double, double>> sizes;
    sizes.reserve(pages.size());
    for (const cos::PageEntry& page : pages) {
        // Sizes keep the order of pages, so a page index in the layout means the same page in the
        // builder.
        sizes.push_back(cos::page_display_size(page.dict, document));
    }
    std::expected<std::vector<Sheet>, PrintError> sheets = layout_sheets(sizes, settings);
    if (!sheets) return std::unexpected(sheets.error());
    PrintReadyBuilder builder(cos::copy_document(document), std::move(pages), settings);
    return builder.build(*sheets);
}

cos::Bytes page_content_bytes(const cos::Document& document, const cos::Dictionary& page) {
    cos::Bytes out;
    const Object* value = cos::dict_get(page, "Contents");
    if (!value) return out;
    const cos::SharedObject contents = cos::resolve_object(document, *value);
    // The whole content stays within one stream's limit: an array naming
    // one inflating stream many times must not multiply it.
    auto append_stream = [&](const Object& element) {
        const cos::SharedObject resolved = cos::resolve_object(document, element);
        const cos::Stream* stream = resolved->as_stream();
        // This also keeps the subtraction below from wrapping round, since the size is under the
        // limit once past this line.
        if (!stream || out.size() >= cos::kMaxDecodeLimit) return;
        // One byte is held back for the line feed: with n bytes gathered, at most limit - n - 1
        // more plus the line feed reach the limit exactly.
        cos::PdfResult<cos::Bytes> decoded =
            cos::decode_stream(*stream, cos::kMaxDecodeLimit - out.size() - 1);
        if (!decoded) return;
        out.insert(out.end(), decoded->begin(), decoded->end());
        // Keeps the last token of one stream from running into the first of the next: "a" and "b"
        // must not become "ab".
        out.push_back('\n');
    };
    if (const cos::Array* array = contents->as_array()) {
        for (const Object& element : *array) append_stream(element);
    } else {
        append_stream(*contents);
    }
    return out;
}

std::optional<std::vector<double>> number_array(const cos::Document& document,
                                                const cos::Dictionary& dict, std::string_view key) {
    const Object* value = cos::dict_get(dict, key);
    if (!value) return std::nullopt;
    const cos::SharedObject resolved = cos::resolve_object(document, *value);
    const cos::Array* array = resolved->as_array();
    if (!array) return std::nullopt;
    std::vector<double> numbers;
    for (const Object& element : *array) {
        const cos::SharedObject item = cos::resolve_object(document, element);
        // Other elements are skipped rather than refused, so the result may be shorter than the
        // array. Callers that need four or six numbers have to check the size.
        if (const std::optional<double> number = item->as_number()) numbers.push_back(*number);
    }
    return numbers;
}

std::string short_number_text(double value) {
    if (!std::isfinite(value)) return "0";
    // Fixed notation, because PDF numbers have no exponent form.
    std::string text = fmt::format("{:.4f}", value);
    while (text.ends_with('0')) text.pop_back();
    // 18 starts as "18.0000" and becomes "18." and then "18". The point stops the loop above, so
    // the zeros of 1000000 are kept.
    if (text.ends_with('.')) text.pop_back();
    // A small negative value such as -0.00001 rounds to "-0.0000", which the steps above cut down
    // to "-0".
    if (text == "-0") text = "0";
    return text;
}

std::string pdf_number_text(double value) {
    cos::Bytes out;
    // A value the writer refuses becomes "0", so the operator it belongs to still has its full
    // number of operands.
    if (!cos::write_object(Object::real(value), out)) return "0";
    return std::string(out.begin(), out.end());
}

}  // namespace ts::print
