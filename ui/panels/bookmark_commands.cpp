/*
 * Maps two command names to handlers that pass a bookmark operation with an empty path and title
 * to apply_bookmark_edit.
 */
#include "ui/panels/bookmark_commands.hpp"

#include <array>

#include "ui/editing/edit_scope.hpp"
#include "ui/panels/bookmark_edit.hpp"

namespace ts::ui {

namespace {

// With the kind as a template argument, each instance is a plain function the constexpr table can
// hold.
template <BookmarkOp::Kind Kind>
bool bookmark_command(Panels& panels, const AreaScope& scope, const TargetPages&) {
    apply_bookmark_edit(scope.edit_scope(), panels, BookmarkOp{Kind, {}, {}});
    return true;
}

constexpr auto kBookmarkCommands = std::to_array<AreaCommand<Panels>>({
    {"bookmark.add", bookmark_command<BookmarkOp::Kind::NewBookmark>},
    {"bookmark.from_structure", bookmark_command<BookmarkOp::Kind::FromStructure>},
});

}  // namespace

std::span<const AreaCommand<Panels>> bookmark_commands() { return kBookmarkCommands; }

}  // namespace ts::ui
