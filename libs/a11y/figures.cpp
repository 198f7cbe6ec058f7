/*
 * Finds figure elements in a tagged PDF, measures what they paint, and edits their alternate text
 * or their place in the structure tree. Collecting goes from structure elements to marked-content
 * IDs (MCIDs) grouped by page, then through a walk of each such page's content, and back to the
 * figures as bounding boxes. The walk keeps a stack of matrices and a stack of open sequences, and
 * a sequence that closes hands its area to the one around it. The editing functions look the
 * figure up before they write. Marking one decorative rewrites page content first, then clears
 * parent-tree entries, and last takes the figure out of its parent's kids.
 */
#include "a11y/figures.hpp"

#include <cmath>
#include <unordered_map>

#include "base/white_space.hpp"
#include "content/content_parser.hpp"
#include "content/content_writer.hpp"
#include "content/operands.hpp"
#include "cos/page_tree.hpp"
#include "cos/stream.hpp"

namespace ts::a11y {
namespace {

// A bounding box that may still be empty. The flag tells "nothing painted" from a real box at the
// origin, which the coordinates alone could not.
struct PaintedArea {
    cos::Rect rect;
    bool set = false;

    // The first box is taken as it is. Merging it with the default rect instead could stretch the
    // result towards that rect's own coordinates.
    void join(const cos::Rect& other) {
        if (!set) {
            rect = other;
            set = true;
            return;
        }
        // fmin and fmax let a NaN side give way to the other one.
        rect = {std::fmin(rect.x0, other.x0), std::fmin(rect.y0, other.y0),
                std::fmax(rect.x1, other.x1), std::fmax(rect.y1, other.y1)};
    }
    // An empty area adds nothing, so a sequence that painted nothing leaves its parent's box
    // unchanged.
    void join(const PaintedArea& other) {
        if (other.set) join(other.rect);
    }
};

// One open marked-content sequence: the MCID it carries when a figure of
// the page owns it, and what was painted inside it so far.
struct OpenSequence {
    // Empty for BMC and for a BDC whose MCID is not wanted. Such sequences still go on the stack,
    // so that each EMC closes the right one.
    std::optional<std::int64_t> mcid;
    PaintedArea painted;
};

// The path operators that fill or stroke. "n" is left out because it ends a path without painting
// it; the caller handles it separately.
bool is_painting_operator(std::string_view op) {
    return op == "f" || op == "F" || op == "f*" || op == "S" || op == "s" || op == "B" ||
           op == "B*" || op == "b" || op == "b*";
}

// PDF images are drawn into the unit square, so the current matrix alone gives their place. With
// 200 0 0 100 50 600 the square becomes 50, 600 to 250, 700.
cos::Rect unit_square(const cos::Matrix& m) { return content::transform_rect(m, {0, 0, 1, 1}); }

// Walks one page's content once and gives, for every MCID in `wanted`, the
// area painted inside its marked content (nested sequences included).
std::unordered_map<std::int64_t, PaintedArea> painted_by_mcid(const cos::Document& document,
                                                              const cos::Dictionary& page,
                                                              const McidSet& wanted) {
    std::unordered_map<std::int64_t, PaintedArea> painted;
    cos::Dictionary xobjects;
    if (const cos::Object* resources = cos::dict_get(page, "Resources")) {
        const cos::SharedObject res = cos::resolve_object(document, *resources);
        if (const cos::Dictionary* res_dict = dictionary_of(*res)) {
            if (const cos::Object* x = cos::dict_get(*res_dict, "XObject")) {
                const cos::SharedObject xs = cos::resolve_object(document, *x);
                // Copied, because the resolved objects go out of scope with this block while the
                // dictionary is needed throughout the walk.
                if (const cos::Dictionary* d = dictionary_of(*xs)) xobjects = *d;
            }
        }
    }
    // A BDC may name its property list instead of writing it inline; these are the page's named
    // lists that bdc_mcid looks in.
    const cos::Dictionary properties = page_properties(document, page);
    const cos::Bytes bytes = page_content_bytes(document, page);
    const content::ParsedContent parsed = content::parse_content(bytes, {});

    // Starts with the identity matrix and never becomes empty, so back() is valid for each
    // operation.
    std::vector<cos::Matrix> matrices{cos::Matrix{}};
    std::vector<OpenSequence> open;
    // Points are stored after transformation. A "cm" that comes between building and painting a
    // path therefore does not move points already added.
    std::vector<std::pair<double, double>> path;
    // Needs a non-empty stack. The area goes both to the sequence's own MCID and to the enclosing
    // sequence, which is how an outer figure comes to include nested content. An MCID used more
    // than once on the page collects the union. Sequences still open when the content ends are
    // closed the same way.
    const auto close_sequence = [&] {
        OpenSequence done = std::move(open.back());
        open.pop_back();
        if (done.mcid) painted[*done.mcid].join(done.painted);
        if (!open.empty()) open.back().painted.join(done.painted);
    };
    // Credits the innermost open sequence only; the outer ones get the area when it closes.
    // Painting outside any marked content is dropped.
    const auto paint = [&](const cos::Rect& rect) {
        if (!open.empty()) open.back().painted.join(rect);
    };
    for (const content::Operation& op : parsed.operations) {
        const std::string_view name = op.op;
        // Bound anew for each operation, since a push in the "q" branch can move the vector's
        // storage and leave this reference dangling.
        const cos::Matrix& ctm = matrices.back();
        if (name == "BMC") {
            open.push_back({});
        } else if (name == "BDC") {
            std::optional<std::int64_t> mcid = bdc_mcid(document, properties, op.operands);
            // The sequence is pushed even so: its area may belong to a wanted sequence around it.
            if (mcid && !wanted.contains(*mcid)) mcid.reset();
            open.push_back({mcid, {}});
        } else if (name == "EMC") {
            // An EMC without an open sequence is ignored.
            if (!open.empty()) close_sequence();
        } else if (name == "q") {
            matrices.push_back(ctm);
        } else if (name == "Q") {
            // The bottom matrix stays, so surplus Q operators cannot empty the stack.
            if (matrices.size() > 1) matrices.pop_back();
        } else if (name == "cm") {
            if (const auto m = content::operands_matrix(op.operands)) {
                // The new matrix comes first in the product: coordinates pass through it and then
                // through the matrix in force before. Swapping the two would scale or turn earlier
                // offsets wrongly.
                matrices.back() = content::multiply_matrix(*m, ctm);
            }
        } else if (name == "m" || name == "l") {
            // Operands are counted from the end, so stray ones in front of the last two do not
            // shift the point.
            const std::size_t n = op.operands.size();
            if (n >= 2) {
                const auto x = content::operand_number(op.operands[n - 2]);
                const auto y = content::operand_number(op.operands[n - 1]);
                if (x && y) {
                    path.emplace_back(ctm.a * *x + ctm.c * *y + ctm.e,
                                      ctm.b * *x + ctm.d * *y + ctm.f);
                }
            }
        } else if (name == "c") {
            // The six operands land in a to f of a matrix, used here merely as a container, so e
            // and f are the curve's end point. For "0 1 2 3 9 9 c" that is (9, 9). The control
            // points do not enter the path.
            if (const auto six = content::trailing_operands_matrix(op.operands)) {
                const double x = six->e, y = six->f;
                path.emplace_back(ctm.a * x + ctm.c * y + ctm.e, ctm.b * x + ctm.d * y + ctm.f);
            }
        } else if (name == "re") {
            const std::size_t n = op.operands.size();
            if (n >= 4) {
                const auto x = content::operand_number(op.operands[n - 4]);
                const auto y = content::operand_number(op.operands[n - 3]);
                const auto w = content::operand_number(op.operands[n - 2]);
                const auto h = content::operand_number(op.operands[n - 1]);
                if (x && y && w && h) {
                    // The transformed rectangle is already an upright box, so two opposite corners
                    // are enough to carry its extent into the path.
                    const cos::Rect box = content::transform_rect(ctm, {*x, *y, *x + *w, *y + *h});
                    path.emplace_back(box.x0, box.y0);
                    path.emplace_back(box.x1, box.y1);
                }
            }
        } else if (is_painting_operator(name) || name == "n") {
            // The area counts for the sequence open when the path is painted, not the one in which
            // it was built. A rectangle built before BDC and filled inside it belongs to that
            // sequence.
            if (name != "n" && !path.empty()) {
                // Starts from the first point rather than from zeros, which would pull the origin
                // into the box.
                cos::Rect box{path[0].first, path[0].second, path[0].first, path[0].second};
                for (const auto& [x, y] : path) {
                    box = {std::fmin(box.x0, x), std::fmin(box.y0, y), std::fmax(box.x1, x),
                           std::fmax(box.y1, y)};
                }
                paint(box);
            }
            // Runs for "n" too, so that an unpainted path does not leak into the next one.
            path.clear();
        } else if (name == "BI") {
            // An inline image fills the unit square just as an image XObject does.
            paint(unit_square(ctm));
        } else if (name == "Do") {
            // With no sequence open the area would be dropped anyway, so the lookup is skipped.
            if (open.empty() || op.operands.empty() || op.operands[0].as_name() == nullptr)
                continue;
            const cos::Object* entry = cos::dict_get(xobjects, op.operands[0].as_name()->bytes);
            if (entry == nullptr || entry->as_ref() == nullptr) continue;
            const cos::SharedObject xobject = cos::get_object(document, entry->as_ref()->number);
            const cos::Stream* stream = xobject->as_stream();
            const cos::Object* subtype = stream ? cos::dict_get(stream->dict, "Subtype") : nullptr;
            // Whatever is not a form is measured like an image. A form is measured by its BBox
            // below, and its own content is not read.
            if (subtype == nullptr || !subtype->is_name("Form")) {
                paint(unit_square(ctm));
                continue;
            }
            const cos::Object* bbox_value = cos::dict_get(stream->dict, "BBox");
            if (bbox_value == nullptr || bbox_value->as_array() == nullptr) continue;
            const std::vector<double> bbox =
                content::numeric_operand_values(*bbox_value->as_array());
            // Without exactly four numbers there is no box to transform, and the form adds
            // nothing.
            if (bbox.size() != 4) continue;
            cos::Matrix form_matrix;
            if (const cos::Object* m = cos::dict_get(stream->dict, "Matrix");
                m != nullptr && m->as_array() != nullptr) {
                if (const auto read = content::operands_matrix(*m->as_array())) form_matrix = *read;
            }
            // Form space goes through the form's Matrix first and then the page's. With BBox 0 0
            // 10 20, Matrix 2 0 0 2 5 5 and an identity page matrix, the result is 5, 5 to 25, 45.
            paint(content::transform_rect(content::multiply_matrix(form_matrix, ctm),
                                          {bbox[0], bbox[1], bbox[2], bbox[3]}));
        }
    }
    while (!open.empty()) close_sequence();
    return painted;
}

// Rewrites the figure's BDC sequences on the page as /Artifact BMC; true
// when some stream changed.
AltResult<bool> decorate_page_content(cos::Document& document, const cos::PageEntry& page,
                                      const McidSet& mcids) {
    const cos::Object* contents_value = cos::dict_get(page.dict, "Contents");
    if (contents_value == nullptr) return false;
    const cos::SharedObject contents = cos::resolve_object(document, *contents_value);
    std::vector<cos::Object> items;
    if (const cos::Array* array = contents->as_array()) {
        items = *array;
    } else if (contents->as_stream() != nullptr) {
        // Keeps the value as written, not the resolved stream: if it is a reference, its object
        // number is needed below to replace the stream in place.
        items.push_back(*contents_value);
    } else {
        return false;
    }
    const cos::Dictionary properties = page_properties(document, page.dict);
    bool changed_any = false;
    for (cos::Object& item : items) {
        const cos::SharedObject object = cos::resolve_object(document, item);
        const cos::Stream* stream = object->as_stream();
        if (stream == nullptr) continue;
        // Strictly: a stream that decodes only in part is left as it is rather
        // than rewritten without its unreadable rest.
        auto decoded = cos::decode_stream_strict(*stream);
        if (!decoded) continue;
        content::ParsedContent parsed = content::parse_content(*decoded, {});
        bool changed = false;
        for (content::Operation& op : parsed.operations) {
            if (op.op != "BDC") continue;
            const auto mcid = bdc_mcid(document, properties, op.operands);
            if (!mcid || !mcids.contains(*mcid)) continue;
            // BMC opens a sequence just as BDC did, so the existing EMC still matches and the
            // nesting stays balanced. The MCID goes away with the old operands.
            op = content::new_operation("BMC", {cos::Object::name("Artifact")});
            changed = true;
        }
        if (!changed) continue;
        auto written = content::write_content(parsed.operations);
        if (!written) continue;
        cos::Dictionary dict = stream->dict;
        // These three entries describe the old encoded bytes and would be wrong for the newly
        // compressed ones. The rest of the stream's dictionary is kept.
        cos::dict_remove(dict, "Length");
        cos::dict_remove(dict, "Filter");
        cos::dict_remove(dict, "DecodeParms");
        cos::Object rewritten(cos::new_flate_stream(std::move(dict), *written));
        // An indirect stream is replaced under its own number and generation, so existing
        // references reach the new content. A direct one becomes a new object, and the list entry
        // turns into a reference to it.
        if (const cos::Reference* ref = item.as_ref()) {
            cos::set_object(document, ref->number, ref->generation, std::move(rewritten));
        } else {
            item = cos::Object(cos::Reference{cos::add_object(document, std::move(rewritten)), 0});
        }
        changed_any = true;
    }
    if (!changed_any) return false;
    auto stored = store_back(document, {page.number, page.generation}, [&](cos::Dictionary& dict) {
        // A single stream is stored without an array around it, so [11 0 R] becomes 11 0 R. The
        // items are moved from only when an array is built.
        cos::dict_set(dict, "Contents",
                      items.size() == 1 ? items[0] : cos::Object(cos::Array(std::move(items))));
    });
    if (!stored) return std::unexpected(AltError::pdf(stored.error()));
    return true;
}

}  // namespace

std::optional<std::string> alt_text(const cos::Document& document, const cos::Dictionary& element) {
    const cos::Object* value = cos::dict_get(element, "Alt");
    if (value == nullptr) return std::nullopt;
    // The value may be a reference to a string held in another object.
    const cos::SharedObject resolved = cos::resolve_object(document, *value);
    if (const cos::PdfString* text = resolved->as_string())
        return cos::decode_text_string(text->bytes);
    return std::nullopt;
}

std::vector<FigureTag> collect_figure_tags(const cos::Document& document) {
    std::vector<FigureTag> figures;
    const std::optional<cos::Dictionary> root = struct_tree_root(document);
    if (!root) return figures;
    const RoleMap roles = role_map(document, *root);
    const std::vector<cos::PageEntry> pages = cos::collect_pages(document);
    // If a page is listed twice, emplace keeps the first index.
    std::unordered_map<cos::Reference, std::uint64_t, ReferenceHash> page_index;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        page_index.emplace(cos::Reference{pages[i].number, pages[i].generation}, i);
    }

    // The MCIDs of every figure, grouped by page, so that each page's
    // content is walked once for all its figures.
    std::vector<std::vector<std::int64_t>> figure_mcids;
    std::unordered_map<std::uint64_t, McidSet> wanted_by_page;
    for (const StructElement& element : collect_struct_elements(document)) {
        const auto type = cos::dict_get_name(element.dict(), "S");
        // Custom types count as well when the role map leads them to Figure.
        if (!type || resolve_role(document, roles, *type) != "Figure") continue;
        FigureTag figure{element.number, element.generation, std::nullopt, std::nullopt,
                         alt_text(document, element.dict())};
        std::vector<std::int64_t> mcids;
        if (element.page) {
            // A figure whose page is not in the page list is still reported, but without page
            // index or bounds.
            if (auto found = page_index.find(*element.page); found != page_index.end()) {
                figure.page_index = found->second;
                mcids = element_mcids(element.dict());
                wanted_by_page[found->second].insert(mcids.begin(), mcids.end());
            }
        }
        figures.push_back(std::move(figure));
        // Pushed once per figure, in step with the list above, because the last loop pairs the two
        // vectors by index.
        figure_mcids.push_back(std::move(mcids));
    }

    std::unordered_map<std::uint64_t, std::unordered_map<std::int64_t, PaintedArea>> painted;
    for (const auto& [index, wanted] : wanted_by_page) {
        painted.emplace(index, painted_by_mcid(document, pages[index].dict, wanted));
    }
    for (std::size_t i = 0; i < figures.size(); ++i) {
        FigureTag& figure = figures[i];
        if (!figure.page_index) continue;
        const auto on_page = painted.find(*figure.page_index);
        if (on_page == painted.end()) continue;
        PaintedArea area;
        // A figure can own several MCIDs; its bounds are the union of their areas. MCIDs that
        // painted nothing join as empty areas, and if all are empty the bounds stay unset.
        for (const std::int64_t mcid : figure_mcids[i]) {
            if (auto found = on_page->second.find(mcid); found != on_page->second.end()) {
                area.join(found->second);
            }
        }
        if (area.set) figure.bounds = area.rect;
    }
    return figures;
}

AltResult<void> set_alternate_text(cos::Document& document, std::uint32_t number,
                                   std::uint16_t generation,
                                   const std::optional<std::string>& text) {
    // Checked before anything is written, so an object that is not a figure is refused unchanged.
    if (auto figure = find_figure(document, number); !figure)
        return std::unexpected(figure.error());
    // Absent, empty and blank text all end up as an empty string here and remove the entry.
    const std::string trimmed = text ? std::string(base::trim_white_space(*text)) : std::string();
    auto stored = store_back(document, {number, generation}, [&](cos::Dictionary& dict) {
        if (trimmed.empty()) {
            cos::dict_remove(dict, "Alt");
        } else {
            cos::dict_set(dict, "Alt", cos::Object(cos::text_string_object(trimmed)));
        }
    });
    if (!stored) return std::unexpected(AltError::pdf(stored.error()));
    return {};
}

// The figure's own dictionary is not edited. An error in one step returns at once, so the later
// steps do not run.
AltResult<void> mark_figure_decorative(cos::Document& document, std::uint32_t number,
                                       std::uint16_t generation) {
    auto figure = find_figure(document, number);
    if (!figure) return std::unexpected(figure.error());
    const cos::Reference self{number, generation};
    const McidSet mcids = element_mcid_set(*figure);

    std::optional<cos::Reference> page_ref;
    if (const cos::Object* pg = cos::dict_get(*figure, "Pg"); pg != nullptr && pg->as_ref()) {
        // The figure's own Pg wins. Without it, the page recorded while collecting the structure
        // tree is used, which covers a page inherited from an ancestor.
        page_ref = *pg->as_ref();
    } else {
        const std::vector<StructElement> elements = collect_struct_elements(document);
        if (const StructElement* record = find_element(elements, self)) page_ref = record->page;
    }
    if (page_ref && !mcids.empty()) {
        for (const cos::PageEntry& page : cos::collect_pages(document)) {
            if (page.number != page_ref->number || page.generation != page_ref->generation)
                continue;
            auto changed = decorate_page_content(document, page, mcids);
            if (!changed) return std::unexpected(changed.error());
            // The parent tree is touched only when a stream was really rewritten. Otherwise the
            // content still carries its MCIDs, and their entries must keep leading to the figure.
            if (*changed) {
                if (const auto key = cos::dict_get_int(page.dict, "StructParents")) {
                    if (auto unlinked = unlink_from_parent_tree(document, *key, self); !unlinked) {
                        return unlinked;
                    }
                }
            }
            break;
        }
    }

    const cos::Object* parent_value = cos::dict_get(*figure, "P");
    // Without a parent reference there is no list to leave, which counts as success.
    if (parent_value == nullptr || parent_value->as_ref() == nullptr) return {};
    const cos::Reference parent = *parent_value->as_ref();
    const cos::SharedObject parent_object = cos::get_object(document, parent.number);
    const cos::Dictionary* parent_dict = dictionary_of(*parent_object);
    const cos::Object* kids = parent_dict ? cos::dict_get(*parent_dict, "K") : nullptr;
    if (kids == nullptr) return {};
    cos::Array remaining;
    // K may be one reference or an array. When the single reference is this figure, the remaining
    // list stays empty and the parent ends up with an empty K.
    if (const cos::Reference* only = kids->as_ref()) {
        if (*only != self) return {};
    } else if (const cos::Array* items = kids->as_array()) {
        for (const cos::Object& kid : *items) {
            // Drops each occurrence, not just the first: [7 0 R 9 0 R 7 0 R] becomes [9 0 R]. Kids
            // of other kinds, such as MCID numbers, are kept.
            if (const cos::Reference* ref = kid.as_ref(); ref != nullptr && *ref == self) continue;
            remaining.push_back(kid);
        }
    } else {
        return {};
    }
    if (auto stored = set_kids(document, parent, std::move(remaining)); !stored) {
        return std::unexpected(AltError::pdf(stored.error()));
    }
    return {};
}

}  // namespace ts::a11y
