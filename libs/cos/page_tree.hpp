#pragma once
// The page list of a document, and the boxes, rotation and scale every page
// consumer asks about. Each page comes with a copy of its dictionary in which
// the inheritable attributes it lacks (Resources, MediaBox, CropBox, Rotate)
// are filled in from its ancestors, so callers never walk /Parent chains.
// Nothing here fails: malformed entries fall back to defaults and a broken
// tree gives the pages that can be reached.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "cos/document.hpp"
#include "cos/geometry.hpp"

namespace ts::cos {

// The boxes returned here are normalised: (x0, y0) is the lower-left corner.

struct PageEntry {
    Dictionary dict;  // the page's dictionary, completed with inherited attributes
    // 0 for a page dictionary written directly into its parent's /Kids: it
    // has no object of its own that set_object could replace.
    std::uint32_t number = 0;
    std::uint16_t generation = 0;
};

// A page-tree walk stops after visiting this many nodes.
inline constexpr std::size_t kPageTreeVisits = 1'000'000;
// A node met again away from its own path (a kid repeated in /Kids) is
// listed again this many times at most: a tree that repeats subtrees grows
// exponentially with its depth.
inline constexpr std::size_t kRepeatedPageTreeNodes = 65'536;

// Pages in document order (depth-first, /Kids order); empty without a page
// tree. This is the one list of pages: it lists them as the renderer shows
// them, so a kid repeated in /Kids is listed again (up to
// kRepeatedPageTreeNodes repeats) while a node that is its own ancestor is
// passed over; the walk stops after kPageTreeVisits nodes, however deep.
std::vector<PageEntry> collect_pages(const Document& document);
// The same list, shared rather than copied: for readers that keep no page.
std::shared_ptr<const std::vector<PageEntry>> shared_pages(const Document& document);

// Gives every page written directly into a /Kids array an object of its own
// (its /Parent naming the node), referenced from that array in its place,
// so that the page can be stored under its number. Pages keep their places
// in collect_pages; returns how many were given an object.
std::size_t give_direct_pages_objects(Document& document);

// collect_pages, with every chosen page backed by an object of its own:
// when one of them is written directly into /Kids, all such pages are given
// objects first. Indices past the end are passed over.
std::vector<PageEntry> pages_with_objects(Document& document,
                                          std::span<const std::uint64_t> chosen);

// Four finite numbers (elements that are not numbers are passed over),
// normalised; anything else gives none.
std::optional<Rect> read_rect(const Document& document, const Object* value);

// MediaBox (US Letter by default) cut to the CropBox when they overlap.
Rect page_crop_box(const Dictionary& page, const Document& document);
// A turn in degrees snapped to the nearest quarter turn (0, 90, 180 or 270),
// halfway rounding up, as the view draws it: the one rotation rule every
// reader and writer of /Rotate uses.
int snap_rotation(std::int64_t degrees);
// The page's /Rotate, snapped; a real is read by its whole part, as the
// view reads it, and a value that is not a number gives 0.
int page_rotation(const Dictionary& page, const Document& document);
// /UserUnit clamped to 1..75000.
double page_user_unit(const Dictionary& page, const Document& document);
// Width and height as shown: the visible box scaled by the user unit and
// turned by the rotation.
std::pair<double, double> page_display_size(const Dictionary& page, const Document& document);
// Maps display space (origin at the lower-left corner of the page as shown,
// turned clockwise by the rotation, one unit = one user unit) to user space.
Matrix page_display_matrix(const Dictionary& page, const Document& document);

}  // namespace ts::cos
