#pragma once
// One change of the document's bookmarks as the bookmark tree, its menus and
// the bookmark commands ask for it, and the in-place rename box. Bookmarks
// are addressed by index path: [2, 0] is the first child of the third
// top-level bookmark.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "engine/document_edit.hpp"

namespace ts::ui {

struct BookmarkOp {
    enum class Kind : std::uint8_t {
        NewBookmark,
        StartRename,
        Rename,
        SetDestination,
        Delete,
        MoveUp,
        MoveDown,
        Indent,
        Outdent,
        FromStructure,
        Move,
    };
    BookmarkOp() = default;
    BookmarkOp(Kind kind, engine::OutlinePath path, std::string title = {},
               engine::OutlinePath to_parent = {}, std::uint64_t index = 0)
        : kind(kind),
          path(std::move(path)),
          title(std::move(title)),
          to_parent(std::move(to_parent)),
          index(index) {}

    Kind kind = Kind::NewBookmark;
    engine::OutlinePath path;  // every kind but NewBookmark and FromStructure
    std::string title;         // Rename only
    // Move only: the new parent (as the tree stands before the move) and
    // the place among its children once the bookmark has left its own.
    engine::OutlinePath to_parent;
    std::uint64_t index = 0;
    friend bool operator==(const BookmarkOp&, const BookmarkOp&) = default;
};

// The move that a bookmark dragged from `dragged` and dropped just before
// the row `before` asks for (none for `before`: after the last top-level
// bookmark, of `top_count`); none when the drop leaves the bookmark where
// it is or puts it inside itself.
std::optional<BookmarkOp> bookmark_drop(const engine::OutlinePath& dragged,
                                        const std::optional<engine::OutlinePath>& before,
                                        std::size_t top_count);

// The open rename box: the bookmark, the text being typed, and the
// document's edit counter when it opened (an edit made meanwhile may have
// moved the bookmark, so the box then closes without renaming).
struct BookmarkRename {
    engine::OutlinePath path;
    std::string text;
    std::uint64_t edit_count = 0;
    friend bool operator==(const BookmarkRename&, const BookmarkRename&) = default;
};

}  // namespace ts::ui
