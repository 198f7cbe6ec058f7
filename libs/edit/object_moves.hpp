#pragma once
// Moving a group of selected page objects together: every check first, then
// text, images and added items moved on a copy that replaces the document
// only when all of them and a fresh listing of the page have succeeded.
#include <cstdint>
#include <span>
#include <vector>

#include "cos/document.hpp"
#include "edit/edit_error.hpp"
#include "edit/page_objects.hpp"

namespace ts::edit {

inline constexpr std::size_t kMaxMovedObjects = 1'000;

// On failure the document is left as it was.
EditResult<void> move_objects(cos::Document& document, std::uint64_t page,
                              std::span<const ObjectKey> selection, double dx, double dy);

// Rewrites each item's placement "cm" and its /MoveOrigin and /Rect. Changes
// the document step by step: callers discard it on failure.
EditResult<void> move_added_items(cos::Document& document, std::uint64_t page,
                                  std::span<const std::uint64_t> items, double dx, double dy);

std::vector<std::uint64_t> indices_of_source(std::span<const ObjectKey> selection,
                                             ObjectSource source);

}  // namespace ts::edit
