#pragma once
// The print-ready PDF of an open document: a copy whose layers show what the
// view shows, laid out on sheets, or pictures of the pages laid out the same
// way. The session is never changed.
#include <cstdint>
#include <expected>
#include <vector>

#include "cos/object.hpp"
#include "engine/engine.hpp"
#include "engine/engine_error.hpp"
#include "print/sheet_layout.hpp"

namespace ts::engine {

// "no such document"; the "printing" permission refusal; a view-only
// document that cannot be read (vector path only); otherwise the builder's
// refusal as Failed with its text. A view-only document whose object layer
// lists other pages than the view shows prints as pictures of those shown.
// Printing as pictures renders each page once: `pages` are the distinct
// pages in first-seen order, and `settings` place picture k wherever the
// job placed pages[k], its label area included.
struct PicturePrintPlan {
    std::vector<std::uint64_t> pages;
    print::PrintJobSettings settings;
};
PicturePrintPlan plan_picture_printing(const print::PrintJobSettings& settings);

std::expected<cos::Bytes, EngineError> prepare_for_printing(
    Engine& engine, DocumentId id, const print::PrintJobSettings& settings);

}  // namespace ts::engine
