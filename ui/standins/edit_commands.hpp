#pragma once
// The editing commands that have not landed yet: opening addresses from
// documents, the page clipboard and bookmarks.
#include <cstdint>
#include <string_view>

#include "ui/dialogs/prompt_records.hpp"

namespace ts::ui {

struct App;

// An address a link, button or script wants opened: only http, https and
// mailto addresses are taken, and only while no link prompt is pending;
// the rest are refused with a notice.
void check_document_address(App& app, std::string_view address, LinkSource source);

void copy_or_cut_pages(App& app, bool cut);
void paste_pages(App& app);
enum class BookmarkOperation : std::uint8_t { Add, FromStructure };
void apply_bookmark_edit(App& app, BookmarkOperation operation);

}  // namespace ts::ui
