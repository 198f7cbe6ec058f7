/*
 * Turns annotations and form fields into fixed page content. After the request has been checked
 * and missing appearances built, each chosen visible annotation is drawn by a Do operator on its
 * appearance stream, scaled to the annotation's rectangle, and then taken out of the page's
 * Annots. PageState collects the drawing, the new names and the removals of one page, and nothing
 * is written to the page until all its annotations have been gone through. CallState runs across
 * the pages, because the form fields behind removed widgets are pruned once at the end.
 */
#include "edit/flatten.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "annot/comment_model.hpp"
#include "annot/redraw.hpp"
#include "cos/page_tree.hpp"
#include "edit/flatten_checks.hpp"
#include "edit/flatten_fields.hpp"
#include "edit/flatten_support.hpp"
#include "edit/flatten_widgets.hpp"
#include "edit/number_text.hpp"
#include "edit/page_layers.hpp"

namespace ts::edit {
namespace {

// What the caller chose, passed unchanged to the steps of each page.
struct Request {
    CommentScope comments;
    bool form_fields;
};

// Annotations to remove are kept in two sets: by reference when the Annots element is one, and by
// position in the array when the dictionary stands there directly. without_appearance holds chosen
// comments that could not be drawn, so that remove_companions leaves them on the page.
struct PageState {
    std::string content;
    std::vector<std::pair<std::string, cos::Reference>> new_xobjects;
    std::unordered_set<std::string> taken_names;  // existing and new XObject names
    std::uint64_t name_counter = 0;
    ReferenceSet removed_references;
    std::unordered_set<std::size_t> removed_positions;
    ReferenceSet without_appearance;
};

// flattened_widgets is later handed to prune_flattened_fields. count covers what was really drawn,
// not widgets removed without a drawing or companions removed with their parent.
struct CallState {
    ReferenceSet flattened_widgets;
    std::size_t count = 0;
};

// The entry under `key`, resolved, as a dictionary (or a stream's).
std::optional<cos::Dictionary> resolved_dict_entry(const cos::Document& document,
                                                   const cos::Dictionary& dict,
                                                   std::string_view key) {
    const cos::Object* value = cos::dict_get(dict, key);
    if (!value) return std::nullopt;
    const cos::SharedObject resolved = cos::resolve_object(document, *value);
    if (const cos::Dictionary* found = cos::dictionary_of(*resolved)) return *found;
    return std::nullopt;
}

bool selected_and_visible(const cos::Document& document, const cos::Dictionary& annot,
                          const Request& request) {
    return should_flatten_annotation(document, annot, request.comments, request.form_fields) &&
           !is_hidden(document, annot);
}

// The matrix that maps the appearance's transformed box onto the
// annotation's rectangle; nothing when either cannot be used.
struct Placement {
    // Scale and offset are enough: Do applies the form's own Matrix, with any rotation in it, so
    // this maps only the upright box around the result.
    double sx, sy, tx, ty;
};

// Takes the bounding box of the appearance's BBox after its Matrix, then scales and moves it onto
// Rect. With Rect 100 200 200 250, BBox 0 0 50 25 and no Matrix, the scale is 2 in both directions
// and the offset is 100, 200.
std::optional<Placement> placement(const cos::Document& document, const cos::Dictionary& annot,
                                   cos::Reference appearance) {
    const auto rect = number_array(document, cos::dict_get(annot, "Rect"));
    if (!rect || rect->size() != 4) return std::nullopt;
    // fmin and fmax let a number win over a NaN.
    const double x0 = std::fmin((*rect)[0], (*rect)[2]), x1 = std::fmax((*rect)[0], (*rect)[2]);
    const double y0 = std::fmin((*rect)[1], (*rect)[3]), y1 = std::fmax((*rect)[1], (*rect)[3]);

    const cos::SharedObject stream_object = cos::get_object(document, appearance.number);
    const cos::Stream* stream = stream_object->as_stream();
    if (!stream) return std::nullopt;
    const auto bbox = number_array(document, cos::dict_get(stream->dict, "BBox"));
    if (!bbox || bbox->size() != 4) return std::nullopt;
    // The identity is used when Matrix is absent or does not have six numbers.
    std::vector<double> m{1, 0, 0, 1, 0, 0};
    if (auto matrix = number_array(document, cos::dict_get(stream->dict, "Matrix"));
        matrix && matrix->size() == 6) {
        m = std::move(*matrix);
    }
    const double b[4] = {(*bbox)[0], (*bbox)[1], (*bbox)[2], (*bbox)[3]};
    const double corners[4][2] = {{b[0], b[1]}, {b[2], b[1]}, {b[0], b[3]}, {b[2], b[3]}};
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    // All four corners are needed, because a rotation can make any of them the extreme. With the
    // Matrix 0 1 -1 0 0 0, the box 0 0 50 25 covers x from -25 to 0 and y from 0 to 50. The first
    // corner sets the starting values, so zero does not slip in as a false minimum.
    for (int i = 0; i < 4; ++i) {
        const double x = m[0] * corners[i][0] + m[2] * corners[i][1] + m[4];
        const double y = m[1] * corners[i][0] + m[3] * corners[i][1] + m[5];
        xmin = i == 0 ? x : std::min(xmin, x);
        xmax = i == 0 ? x : std::max(xmax, x);
        ymin = i == 0 ? y : std::min(ymin, y);
        ymax = i == 0 ? y : std::max(ymax, y);
    }
    const double w = xmax - xmin, h = ymax - ymin;
    // Keeps a flat box from being divided by. Written as a negated comparison so that a NaN, for
    // which each comparison is false, is turned away as well.
    if (!(w >= 1e-9 && h >= 1e-9)) return std::nullopt;
    Placement p{(x1 - x0) / w, (y1 - y0) / h, 0, 0};
    // The offsets use the scales just computed: the box's lower left corner has to land on the
    // rectangle's after scaling.
    p.tx = x0 - xmin * p.sx;
    p.ty = y0 - ymin * p.sy;
    // Numbers too large for content text would draw nothing sensible.
    if (!std::isfinite(p.sx) || !std::isfinite(p.sy) || !std::isfinite(p.tx) ||
        !std::isfinite(p.ty)) {
        return std::nullopt;
    }
    return p;
}

// "TSFl{n}", passing over every name the page already uses; the counter is
// 32-bit, and a page that has used them all is refused rather than given
// a name twice.
EditResult<std::string> next_name(PageState& state, std::uint64_t page) {
    // The counter has 64 bits, so it can step past the 32-bit limit and end the loop instead of
    // wrapping round to zero.
    while (state.name_counter <= std::numeric_limits<std::uint32_t>::max()) {
        std::string name = fmt::format("TSFl{}", state.name_counter++);
        // The insertion both tests and reserves the name. If the page already uses TSFl0, the
        // first call returns TSFl1.
        if (state.taken_names.insert(name).second) return name;
    }
    // The page index counts from zero, the message from one.
    return edit_failure(
        fmt::format("page {} has no free name left for a flattened appearance", page + 1));
}

// `Do` draws only a form XObject: an appearance stream without /Subtype is
// stored again as one, its data shared.
void make_form_xobject(cos::Document& document, cos::Reference appearance) {
    const cos::SharedObject object = cos::get_object(document, appearance.number);
    const cos::Stream* stream = object->as_stream();
    if (!stream || cos::dict_contains(stream->dict, "Subtype")) return;
    cos::Stream copy = *stream;
    cos::dict_set(copy.dict, "Type", cos::Object::name("XObject"));
    cos::dict_set(copy.dict, "Subtype", cos::Object::name("Form"));
    // Stored under the same number and generation, so the annotation and the page's new XObject
    // entry refer to the same stream.
    cos::set_object(document, appearance.number, appearance.generation,
                    cos::Object(std::move(copy)));
}

// Only marks the element; the array is rebuilt later in kept_annotations. A widget written
// directly in the array has no reference, so it is removed from the page but not reported for
// pruning.
void remove_annotation(PageState& state, CallState& call, const cos::Object& element,
                       std::size_t position, bool widget) {
    if (const cos::Reference* ref = element.as_ref()) {
        state.removed_references.insert(*ref);
        if (widget) call.flattened_widgets.insert(*ref);
    } else {
        state.removed_positions.insert(position);
    }
}

// These names start off taken_names, so that a new appearance cannot replace an XObject the page
// already draws.
std::unordered_set<std::string> xobject_names(const cos::Document& document,
                                              const cos::Dictionary& page) {
    std::unordered_set<std::string> names;
    const auto resources = resolved_dict_entry(document, page, "Resources");
    const auto xobjects =
        resources ? resolved_dict_entry(document, *resources, "XObject") : std::nullopt;
    if (xobjects) {
        for (const cos::DictEntry& entry : xobjects->entries) names.insert(entry.key);
    }
    return names;
}

// Appearances for the chosen visible comments that have none; a comment
// whose appearance cannot be built stays as it is.
void build_missing_appearances(cos::Document& document, const cos::Array& annots,
                               const Request& request) {
    for (const cos::Object& element : annots) {
        const cos::Reference* ref = element.as_ref();
        // The appearance is built for an annotation given by its reference, so elements written
        // directly in the array are passed over.
        if (!ref) continue;
        // Widgets are left out here because flatten_pages has them handled by
        // build_missing_widget_appearances. A failed build needs no action: draw_annotations finds
        // no appearance again and records the comment.
        const auto annot = annotation_dict(document, element);
        if (!annot || is_widget(*annot) || !selected_and_visible(document, *annot, request) ||
            normal_appearance_ref(document, *annot)) {
            continue;
        }
        (void)annot::regenerate_comment_appearance(document, *ref);
    }
}

// Goes through the array in order, so a later annotation is painted over an earlier one.
// Appearances are looked up again for each element, which picks up those just built. The only
// error is a page that has run out of names.
EditResult<void> draw_annotations(cos::Document& document, const cos::Array& annots,
                                  std::uint64_t page, const Request& request, PageState& state,
                                  CallState& call) {
    for (std::size_t i = 0; i < annots.size(); ++i) {
        const cos::Object& element = annots[i];
        const auto annot = annotation_dict(document, element);
        if (!annot || !selected_and_visible(document, *annot, request)) continue;
        const bool widget = is_widget(*annot);
        const std::optional<cos::Reference> appearance = normal_appearance_ref(document, *annot);
        if (!appearance) {
            // A widget that still has nothing to draw would stay a live field.
            if (widget) {
                remove_annotation(state, call, element, i, true);
            } else if (const cos::Reference* ref = element.as_ref()) {
                // Remembered so that the comment is not removed as a reply to, or pop-up of,
                // another one that was flattened.
                state.without_appearance.insert(*ref);
            }
            continue;
        }
        const std::optional<Placement> p = placement(document, *annot, *appearance);
        // Without a usable placement a comment stays an annotation, while a widget is removed
        // undrawn. Neither is counted.
        if (!p) {
            if (widget) remove_annotation(state, call, element, i, true);
            continue;
        }
        auto name = next_name(state, page);
        if (!name) return std::unexpected(name.error());
        make_form_xobject(document, *appearance);
        // q and Q keep the matrix of one appearance from affecting the next. A scale of 2 and an
        // offset of 100, 200 give "q 2 0 0 2 100 200 cm /TSFl0 Do Q".
        state.content +=
            fmt::format("q {} 0 0 {} {} {} cm /{} Do Q\n", format_number(p->sx),
                        format_number(p->sy), format_number(p->tx), format_number(p->ty), *name);
        // The name is moved away here, so this has to stay after the content line that prints it.
        state.new_xobjects.emplace_back(std::move(*name), *appearance);
        ++call.count;
        remove_annotation(state, call, element, i, widget);
    }
    return {};
}

// The pop-ups of removed annotations, and replies to them, go with them.
void remove_companions(const cos::Document& document, const cos::Array& annots, PageState& state) {
    // The set of removed references grows during the walk, so a reply to a reply that comes later
    // in the array goes too.
    for (const cos::Object& element : annots) {
        const cos::Reference* ref = element.as_ref();
        if (!ref || state.without_appearance.contains(*ref)) continue;
        const auto annot = annotation_dict(document, element);
        if (!annot) continue;
        // Parent alone is not enough, as a widget's Parent is its form field; the Subtype must be
        // Popup as well. What fails that test is still checked as a reply through IRT.
        const auto parent = cos::dict_get_ref(*annot, "Parent");
        if (parent && state.removed_references.contains(*parent) &&
            cos::dict_get_name(*annot, "Subtype") == "Popup") {
            state.removed_references.insert(*ref);
        } else if (const auto reply_to = cos::dict_get_ref(*annot, "IRT");
                   reply_to && state.removed_references.contains(*reply_to)) {
            state.removed_references.insert(*ref);
        }
    }
}

// Leaves the original array alone and copies out the elements that are in neither set of removals.
// Positions refer to the original array, so both must come from the same one.
cos::Array kept_annotations(const cos::Array& annots, const PageState& state) {
    KeptElements walk{annots, 0, state.removed_positions, state.removed_references};
    cos::Array kept;
    while (auto element = next_kept_element(walk)) kept.push_back(std::move(*element));
    return kept;
}

// Stores the page object with `change` applied to its dictionary.
template <class Change>
EditResult<void> store_page(cos::Document& document, cos::Reference page, Change change) {
    // Works on a clone, and the document gets the new object only after the change was made. A
    // page that is neither a dictionary nor a stream gives an error with nothing stored.
    cos::Object copy = cos::clone_object(*cos::get_object(document, page.number));
    cos::Dictionary* dict = copy.as_stream() ? &copy.as_stream()->dict : copy.as_dict();
    if (!dict) return std::unexpected(EditError::pdf(cos::PdfError::not_dictionary(page)));
    change(*dict);
    cos::set_object(document, page.number, page.generation, std::move(copy));
    return {};
}

// Resources and XObject are copied and stored directly on this page, so a dictionary shared with
// other pages keeps its contents.
EditResult<void> append_drawing(cos::Document& document, const cos::PageEntry& entry,
                                PageState& state) {
    const cos::Reference page{entry.number, entry.generation};
    cos::Dictionary resources =
        resolved_dict_entry(document, entry.dict, "Resources").value_or(cos::Dictionary{});
    cos::Dictionary xobjects =
        resolved_dict_entry(document, resources, "XObject").value_or(cos::Dictionary{});
    // Appended: each name is new (taken_names held the page's own), and
    // dict_set would search every entry for each of them.
    xobjects.entries.reserve(xobjects.entries.size() + state.new_xobjects.size());
    for (const auto& [name, ref] : state.new_xobjects)
        xobjects.entries.push_back({name, cos::Object(ref)});
    cos::dict_set(resources, "XObject", cos::Object(std::move(xobjects)));
    // The resources go in before the content, since the content names XObjects that are found
    // through them. The dictionary is moved into the page, which is fine because store_page calls
    // the change once.
    auto stored = store_page(document, page, [&](cos::Dictionary& dict) {
        cos::dict_set(dict, "Resources", cos::Object(std::move(resources)));
    });
    if (!stored) return stored;
    return append_page_content(document, page, "Flattened",
                               cos::Bytes(state.content.begin(), state.content.end()), false);
}

// An /Annots array object that several pages share is left to the others:
// this page gets a direct array of its own.
EditResult<void> store_annotations(cos::Document& document, cos::Reference page, cos::Array kept,
                                   bool shared) {
    // Read afresh from the document, because append_drawing may have stored a new page object
    // since the entry was collected.
    const cos::SharedObject page_object = cos::get_object(document, page.number);
    const cos::Dictionary* page_dict = cos::dictionary_of(*page_object);
    const cos::Object* annots = page_dict ? cos::dict_get(*page_dict, "Annots") : nullptr;
    const cos::Reference* ref = annots ? annots->as_ref() : nullptr;
    // An array object used by this page alone is rewritten in place under its own number, even if
    // it is now empty. In the other cases the page itself gets the array, or loses the Annots key
    // when nothing is kept.
    if (ref && !shared && cos::get_object(document, ref->number)->as_array()) {
        cos::set_object(document, ref->number, ref->generation, cos::Object(std::move(kept)));
        return {};
    }
    return store_page(document, page, [&](cos::Dictionary& dict) {
        if (kept.empty()) {
            cos::dict_remove(dict, "Annots");
        } else {
            cos::dict_set(dict, "Annots", cos::Object(std::move(kept)));
        }
    });
}

// The order of steps matters: existing names are read before new ones are given out, appearances
// are built before drawing, and companions are marked before the kept array is made. An error from
// drawing returns before the page's content or Annots are changed.
EditResult<void> flatten_page(cos::Document& document, const cos::PageEntry& entry,
                              std::uint64_t page, const Request& request, bool shared_annots,
                              CallState& call) {
    const std::optional<cos::Array> annots = page_annotations(document, entry.dict);
    if (!annots) return {};
    PageState state;
    state.taken_names = xobject_names(document, entry.dict);
    build_missing_appearances(document, *annots, request);
    if (auto drawn = draw_annotations(document, *annots, page, request, state, call); !drawn) {
        return drawn;
    }
    // With nothing marked for removal the page keeps its content and its Annots as they are.
    if (state.removed_references.empty() && state.removed_positions.empty()) return {};
    remove_companions(document, *annots, state);
    cos::Array kept = kept_annotations(*annots, state);
    // The content is empty when the only removals were widgets with nothing to draw; then just the
    // annotation list is rewritten.
    if (!state.content.empty()) {
        if (auto appended = append_drawing(document, entry, state); !appended) return appended;
    }
    return store_annotations(document, {entry.number, entry.generation}, std::move(kept),
                             shared_annots);
}

// The /Annots array objects that more than one page refers to.
std::unordered_set<std::uint32_t> shared_annotation_arrays(
    std::span<const cos::PageEntry> entries) {
    // Counts references by object number, one for each entry. An array written directly in a page
    // cannot be shared this way and is not counted.
    std::unordered_map<std::uint32_t, std::size_t> uses;
    std::unordered_set<std::uint32_t> shared;
    for (const cos::PageEntry& entry : entries) {
        const cos::Object* annots = cos::dict_get(entry.dict, "Annots");
        if (const cos::Reference* ref = annots ? annots->as_ref() : nullptr) {
            if (++uses[ref->number] > 1) shared.insert(ref->number);
        }
    }
    return shared;
}

// Each index must be below count, which flatten_pages has checked before. Order and repeats do not
// matter: for three pages, 2 0 1 1 lists them all, while 0 2 does not.
bool lists_every_page(std::span<const std::uint64_t> pages, std::size_t count) {
    std::vector<bool> listed(count, false);
    for (const std::uint64_t page : pages) listed[page] = true;
    return std::all_of(listed.begin(), listed.end(), [](bool b) { return b; });
}

}  // namespace

EditResult<std::size_t> flatten_pages(cos::Document& document, std::span<const std::uint64_t> pages,
                                      CommentScope comments, bool form_fields) {
    const Request request{comments, form_fields};
    std::vector<cos::PageEntry> entries = cos::collect_pages(document);
    // The indexes are checked up front, so one bad page number refuses the whole call before any
    // page is flattened; later code uses them as subscripts unchecked.
    for (const std::uint64_t page : pages) {
        if (page >= entries.size()) return std::unexpected(EditError::page_not_found(page));
    }
    if (auto drawable = check_drawable(document, entries, pages, comments, form_fields);
        !drawable) {
        return std::unexpected(drawable.error());
    }
    // Widget appearances are built only when form fields are asked for outside the FillSignItems
    // scope. The second check still comes ahead of the first flatten_page.
    if (form_fields && comments != CommentScope::FillSignItems) {
        build_missing_widget_appearances(document, entries, pages, comments, form_fields);
        // A value the new appearances could not draw would be baked in as "?".
        if (auto drawable = check_drawable(document, entries, pages, comments, form_fields);
            !drawable) {
            return std::unexpected(drawable.error());
        }
    }

    // Collected again after the appearance step, so the pages are flattened from their current
    // dictionaries.
    entries = cos::pages_with_objects(document, pages);
    // Worked out for all entries before the loop, because flatten_page replaces Annots and would
    // change the counts.
    const std::unordered_set<std::uint32_t> shared = shared_annotation_arrays(entries);
    CallState call;
    // A page object listed twice in the page tree is flattened once: its
    // entry of the second listing still shows the annotations it had.
    std::unordered_set<std::uint32_t> flattened_pages;
    for (const std::uint64_t page : pages) {
        const cos::PageEntry& entry = entries[page];
        if (!flattened_pages.insert(entry.number).second) continue;
        const cos::Object* annots = cos::dict_get(entry.dict, "Annots");
        const bool shared_annots =
            annots && annots->as_ref() && shared.contains(annots->as_ref()->number);
        if (auto done = flatten_page(document, entry, page, request, shared_annots, call); !done) {
            return std::unexpected(done.error());
        }
    }

    // True when form fields are flattened on every page of the document outside the FillSignItems
    // scope. Pruning then runs even if no widget was removed; otherwise it is skipped when there
    // is none.
    const bool only_placed = form_fields && comments != CommentScope::FillSignItems &&
                             lists_every_page(pages, entries.size());
    if (!only_placed && call.flattened_widgets.empty()) return call.count;
    // Runs once after the last page, when the widgets from all flattened pages are known, as one
    // field may have widgets on several pages.
    if (auto pruned = prune_flattened_fields(document, call.flattened_widgets, only_placed);
        !pruned) {
        return std::unexpected(pruned.error());
    }
    return call.count;
}

}  // namespace ts::edit
