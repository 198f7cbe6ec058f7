#include "ui/panels/bookmark_edit.hpp"

#include <limits>
#include <optional>
#include <string>

#include "ui/canvas/documents.hpp"
#include "ui/canvas/side_panels.hpp"
#include "ui/canvas/workspace.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/panels/panels_state.hpp"

namespace ts::ui {

namespace {

namespace edits = engine::edits;
using Kind = BookmarkOp::Kind;

// The largest index is the end of a child list.
constexpr std::uint64_t kAtTheEnd = std::numeric_limits<std::uint64_t>::max();

const std::vector<inspect::OutlineNode>& outline_of(const Documents& documents,
                                                    const DocumentTab& tab) {
    static const std::vector<inspect::OutlineNode> kNone;
    const engine::Session* session = session_of(documents, tab.document_id);
    return session ? session->structure.inspected.outline : kNone;
}

std::uint64_t edit_count(const Documents& documents, DocumentId document) {
    const engine::Session* session = session_of(documents, document);
    return session ? session->edit_count : 0;
}

// The title of the bookmark the path leads to; empty when it leads nowhere.
std::string title_at(const std::vector<inspect::OutlineNode>& outline,
                     const engine::OutlinePath& path) {
    const std::vector<inspect::OutlineNode>* level = &outline;
    const inspect::OutlineNode* node = nullptr;
    for (const std::uint64_t index : path) {
        if (index >= level->size()) return {};
        node = &(*level)[index];
        level = &node->children;
    }
    return node ? node->title : std::string();
}

engine::OutlinePath parent_of(const engine::OutlinePath& path) {
    return {path.begin(), path.end() - 1};
}

// The move a reordering operation asks for; none for a path too short for it.
std::optional<edits::MoveBookmark> move_for(Kind kind, const engine::OutlinePath& path) {
    if (path.empty()) return std::nullopt;
    const std::uint64_t last = path.back();
    const std::uint64_t before = last == 0 ? 0 : last - 1;
    switch (kind) {
        case Kind::MoveUp:
            return edits::MoveBookmark{path, parent_of(path), before};
        case Kind::MoveDown:
            return edits::MoveBookmark{path, parent_of(path), last + 1};
        case Kind::Indent: {
            engine::OutlinePath into = parent_of(path);
            into.push_back(before);
            return edits::MoveBookmark{path, into, kAtTheEnd};
        }
        case Kind::Outdent: {
            if (path.size() < 2) return std::nullopt;
            const engine::OutlinePath parent = parent_of(path);
            return edits::MoveBookmark{path, parent_of(parent), parent.back() + 1};
        }
        default:
            return std::nullopt;
    }
}

}  // namespace

void apply_bookmark_edit(const EditScope& scope, Panels& panels, const BookmarkOp& op) {
    const DocumentTab* tab = active_document_tab(scope.documents);
    if (!tab) return;
    const std::uint64_t page = tab->view.current_page;
    switch (op.kind) {
        case Kind::NewBookmark: {
            // The listed outline may stop short of the file's, so the add
            // goes to the end of the real top level; the box names the row
            // the bookmark takes in the list (past a cut-short list there is
            // none, and the tab lets the box go).
            const std::uint64_t row = outline_of(scope.documents, *tab).size();
            const DocumentId document = tab->document_id;
            // The box opens on the outline the add left, so a refused
            // bookmark has nothing to rename.
            apply_edit(scope, edits::AddBookmark{{}, "Untitled", kAtTheEnd, page},
                       [&panels, document, row](const EditScope& landed) {
                           panels.bookmark_rename = BookmarkRename{
                               {row}, "Untitled", edit_count(landed.documents, document)};
                       });
            scope.workspace.side_panel = kBookmarksPanel;
            return;
        }
        case Kind::StartRename:
            panels.bookmark_rename =
                BookmarkRename{op.path, title_at(outline_of(scope.documents, *tab), op.path),
                               edit_count(scope.documents, tab->document_id)};
            return;
        case Kind::Rename:
            apply_edit(scope, edits::RenameBookmark{op.path, op.title});
            return;
        case Kind::SetDestination:
            apply_edit(scope, edits::SetBookmarkDestination{op.path, page});
            return;
        case Kind::Delete:
            apply_edit(scope, edits::DeleteBookmark{op.path});
            return;
        case Kind::FromStructure:
            scope.workspace.side_panel = kBookmarksPanel;
            apply_edit(scope, edits::BookmarksFromStructure{});
            return;
        case Kind::Move:
            apply_edit(scope, edits::MoveBookmark{op.path, op.to_parent, op.index});
            return;
        case Kind::MoveUp:
        case Kind::MoveDown:
        case Kind::Indent:
        case Kind::Outdent:
            if (const auto move = move_for(op.kind, op.path)) apply_edit(scope, *move);
            return;
    }
}

}  // namespace ts::ui
