/*
 * Walks a page tree depth first with an explicit stack, listing pages and noting whatever would
 * make MuPDF's lookup differ; a second function puts one node over such a list. The walk object
 * carries the stack, the keys of indirect nodes on the current path, and the keys met anywhere so
 * far. Flattening repoints each /Parent, which cuts pages off from their old ancestors, so
 * inherited entries have to be pushed down by the walk before it.
 */
#include "render/page_tree_walk.hpp"

#include "cos/page_tree.hpp"

namespace ts::render::mupdf {

namespace {

// Nodes on the deepest path MuPDF's lookup keeps track of correctly.
constexpr std::size_t kLookupDepth = 8;

// In the order the object layer appends them to a page.
pdf_obj* inherited_key(std::size_t i) {
    // Holders arrays use the same index: slot 1 there is the nearest node with a /MediaBox.
    static pdf_obj* const keys[kInheritedEntries] = {PDF_NAME(Resources), PDF_NAME(MediaBox),
                                                     PDF_NAME(CropBox), PDF_NAME(Rotate)};
    return keys[i];
}

// A kid that MuPDF's page lookup descends into; every other kid, whatever
// it holds, is counted as one page by that lookup.
bool is_page_tree_node(fz_context* ctx, pdf_obj* kid) {
    pdf_obj* type = pdf_dict_get(ctx, kid, PDF_NAME(Type));
    if (type) return pdf_name_eq(ctx, type, PDF_NAME(Pages));
    // Without a /Type, /Kids makes a node only if there is no /MediaBox; with one, the kid counts
    // as a page.
    return pdf_dict_get(ctx, kid, PDF_NAME(Kids)) && !pdf_dict_get(ctx, kid, PDF_NAME(MediaBox));
}

// Object 5, generation 0 gives 5 << 16 = 327680. Callers check for an indirect object first, as
// direct ones have number 0 and would share a key.
std::uint64_t object_key(fz_context* ctx, pdf_obj* object) {
    return (static_cast<std::uint64_t>(pdf_to_num(ctx, object)) << 16) |
           static_cast<std::uint16_t>(pdf_to_gen(ctx, object));
}

// Whether `kid`'s /Parent is `node`, so that MuPDF inherits along the path.
bool parent_is(fz_context* ctx, pdf_obj* kid, pdf_obj* node) {
    pdf_obj* parent = pdf_dict_get(ctx, kid, PDF_NAME(Parent));
    if (!node) return parent == nullptr;
    // Both sides are resolved because two references to one object can be different pointers.
    return parent && pdf_resolve_indirect(ctx, parent) == pdf_resolve_indirect(ctx, node);
}

// `above` is a copy, so siblings of `node` still see their parent's holders. A key that `node`
// lacks keeps the ancestor found earlier.
std::array<pdf_obj*, kInheritedEntries> holders_below(fz_context* ctx,
                                                      std::array<pdf_obj*, kInheritedEntries> above,
                                                      pdf_obj* node) {
    for (std::size_t i = 0; i < kInheritedEntries; ++i) {
        if (pdf_dict_get(ctx, node, inherited_key(i))) above[i] = node;
    }
    return above;
}

// The page's own entry wins. A page listed again under another node keeps what the first visit
// gave it.
void push_inherited(fz_context* ctx, pdf_obj* page,
                    const std::array<pdf_obj*, kInheritedEntries>& holders) {
    if (!pdf_is_dict(ctx, page)) return;
    for (std::size_t i = 0; i < kInheritedEntries; ++i) {
        if (holders[i] && !pdf_dict_get(ctx, page, inherited_key(i)))
            pdf_dict_put(ctx, page, inherited_key(i),
                         pdf_dict_get(ctx, holders[i], inherited_key(i)));
    }
}

// Enters `node`; false when it is its own ancestor.
bool enter(fz_context* ctx, PageTreeWalk& walk, pdf_obj* node,
           const std::array<pdf_obj*, kInheritedEntries>& holders) {
    if (pdf_is_indirect(ctx, node) && !walk.on_path.insert(object_key(ctx, node)).second)
        return false;
    walk.path.push_back({node, 0, walk.pages.size(), holders_below(ctx, holders, node)});
    return true;
}

void leave(fz_context* ctx, PageTreeWalk& walk) {
    // Forgetting the key lets the node be entered again from another place; only a node inside
    // itself is refused.
    if (pdf_is_indirect(ctx, walk.path.back().object))
        walk.on_path.erase(object_key(ctx, walk.path.back().object));
    walk.path.pop_back();
}

}  // namespace

bool walk_page_tree(fz_context* ctx, pdf_document* doc, PageTreeWalk& walk) {
    pdf_obj* root = pdf_dict_getp(ctx, pdf_trailer(ctx, doc), "Root/Pages");
    // Without a root dictionary the page list stays empty and the tree counts as regular.
    if (!pdf_is_dict(ctx, root)) return true;
    bool regular = parent_is(ctx, root, nullptr);
    if (pdf_is_indirect(ctx, root)) walk.met.insert(object_key(ctx, root));
    enter(ctx, walk, root, {});
    walk.visits = 1;
    while (!walk.path.empty()) {
        PageTreeNode& node = walk.path.back();
        pdf_obj* kids = pdf_dict_get(ctx, node.object, PDF_NAME(Kids));
        // A missing /Kids has length 0, so such a node closes at once with no pages under it.
        if (node.next >= pdf_array_len(ctx, kids)) {
            // Includes pages of nested nodes, as they share one list: entered at 3 pages and left
            // at 5, a node must have /Count 2.
            const std::size_t under = walk.pages.size() - node.pages_before;
            if (pdf_to_int64(ctx, pdf_dict_get(ctx, node.object, PDF_NAME(Count))) !=
                static_cast<std::int64_t>(under))
                regular = false;
            leave(ctx, walk);
            continue;
        }
        // Advances before any descent, so that the walk resumes at the following kid.
        pdf_obj* kid = pdf_array_get(ctx, kids, node.next++);
        // The root was visit 1. Pages listed before the cut stay in the walk.
        if (++walk.visits > cos::kPageTreeVisits) return false;
        if (pdf_is_indirect(ctx, kid)) {
            const std::uint64_t key = object_key(ctx, kid);
            if (walk.on_path.contains(key)) {
                regular = false;
                continue;
            }
            // The first meeting is free and later ones, summed over the whole tree, use up the
            // limit: a single repeated page is listed limit + 1 times.
            if (!walk.met.insert(key).second && ++walk.repeats > cos::kRepeatedPageTreeNodes) {
                regular = false;
                continue;
            }
        }
        if (!parent_is(ctx, kid, node.object)) regular = false;
        if (!is_page_tree_node(ctx, kid)) {
            if (walk.push_down) push_inherited(ctx, kid, node.holders);
            walk.pages.push_back(kid);
            continue;
        }
        // The path does not hold the kid yet, so a size of 8 means the kid would be the ninth
        // node.
        if (walk.path.size() >= kLookupDepth) regular = false;
        // `node` may move as the path grows.
        const std::array<pdf_obj*, kInheritedEntries> holders = node.holders;
        enter(ctx, walk, kid, holders);
    }
    return regular;
}

void flatten_page_tree(fz_context* ctx, pdf_document* doc, const std::vector<pdf_obj*>& pages) {
    pdf_obj* catalog = pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Root));
    if (!pdf_is_dict(ctx, catalog)) return;
    // This reference is owned here and dropped on both ways out; made before the fz_try, it needs
    // no cleanup if its own creation throws.
    pdf_obj* flat = pdf_add_new_dict(ctx, doc, 3);
    fz_try(ctx) {
        pdf_dict_put(ctx, flat, PDF_NAME(Type), PDF_NAME(Pages));
        pdf_obj* kids =
            pdf_dict_put_array(ctx, flat, PDF_NAME(Kids), static_cast<int>(pages.size()));
        for (pdf_obj* page : pages) {
            pdf_array_push(ctx, kids, page);
            if (pdf_is_dict(ctx, page)) pdf_dict_put(ctx, page, PDF_NAME(Parent), flat);
        }
        pdf_dict_put_int(ctx, flat, PDF_NAME(Count), static_cast<std::int64_t>(pages.size()));
        // Linked last, so that a throw while the node is being filled leaves the catalog naming
        // the old tree.
        pdf_dict_put(ctx, catalog, PDF_NAME(Pages), flat);
    }
    fz_always(ctx) { pdf_drop_obj(ctx, flat); }
    fz_catch(ctx) { fz_rethrow(ctx); }
}

}  // namespace ts::render::mupdf
