#pragma once
// The editing commands that have not landed yet: the page clipboard and
// bookmarks.
#include <cstdint>

namespace ts::ui {

struct App;

void copy_or_cut_pages(App& app, bool cut);
void paste_pages(App& app);
enum class BookmarkOperation : std::uint8_t { Add, FromStructure };
void apply_bookmark_edit(App& app, BookmarkOperation operation);

}  // namespace ts::ui
