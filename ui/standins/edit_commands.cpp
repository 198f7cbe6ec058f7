#include "ui/standins/edit_commands.hpp"

#include "ui/standins/not_built.hpp"

namespace ts::ui {

void copy_or_cut_pages(App& app, bool cut) {
    not_built(app, cut ? "Cutting pages" : "Copying pages");
}

void paste_pages(App& app) { not_built(app, "Pasting pages"); }

void apply_bookmark_edit(App& app, BookmarkOperation) { not_built(app, "Bookmarks"); }

}  // namespace ts::ui
