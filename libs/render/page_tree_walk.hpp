#pragma once
// The pages of a MuPDF document's page tree, listed as the object layer
// lists them (cos::collect_pages), and a flat copy of the tree for MuPDF
// when its own lookups by index would find other pages.
//
// MuPDF 1.21 looks a page up by descending from the root, skipping subtrees
// by their /Count, and finds inherited entries by following /Parent. Its
// lookup keeps the nodes of its path in a list that loses its first eight
// entries when it grows, so a lookup through more than eight nodes may
// report a cycle that is not there, depending on what the heap held before;
// and it gives up on an inherited entry more than 100 /Parent links up. A
// tree it would misread is made one node, in memory only.
extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

namespace ts::render::mupdf {

// The entries a page takes from its ancestors when it lacks them.
inline constexpr std::size_t kInheritedEntries = 4;

struct PageTreeNode {
    pdf_obj* object;
    int next = 0;              // the next kid to visit
    std::size_t pages_before;  // pages listed before this node was entered
    // The nearest node on the path holding each inherited entry, or null.
    std::array<pdf_obj*, kInheritedEntries> holders;
};

// A walk's state, kept by the caller outside its fz_try so that nothing is
// lost when MuPDF throws (it unwinds with longjmp).
struct PageTreeWalk {
    // Give each page the inherited entries it lacks, from its path.
    bool push_down = false;
    std::vector<PageTreeNode> path;
    std::unordered_set<std::uint64_t> on_path;
    std::unordered_set<std::uint64_t> met;
    std::size_t visits = 0;
    std::size_t repeats = 0;
    // Every kid that MuPDF's lookup counts as a page, in page order: a kid
    // repeated in /Kids is a page again (as often as the object layer lists
    // it), a node that is its own ancestor is passed over.
    std::vector<pdf_obj*> pages;
};

// Fills `walk.pages`, which must start empty. True when MuPDF's own lookups
// by index find exactly these pages, with the entries they inherit along
// the walk's path: the tree is at most eight nodes deep, every node's
// /Count is the pages under it, every /Parent names the node listing it,
// and nothing was passed over or cut.
bool walk_page_tree(fz_context* ctx, pdf_document* doc, PageTreeWalk& walk);

// Makes the document's page tree, in memory only, one /Pages node listing
// `pages` (a walk's, made with push_down so that each page holds what it
// inherited), each page's /Parent pointing at it.
void flatten_page_tree(fz_context* ctx, pdf_document* doc, const std::vector<pdf_obj*>& pages);

}  // namespace ts::render::mupdf
