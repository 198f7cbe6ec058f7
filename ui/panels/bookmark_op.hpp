#pragma once
// One change of the document's bookmarks as the bookmark tree, its menus and
// the bookmark commands ask for it, and the in-place rename box. Bookmarks
// are addressed by index path: [2, 0] is the first child of the third
// top-level bookmark.
#include <cstdint>
#include <string>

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
    };
    Kind kind = Kind::NewBookmark;
    engine::OutlinePath path;  // every kind but NewBookmark and FromStructure
    std::string title;         // Rename only
};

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
