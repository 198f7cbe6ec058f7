#pragma once
// Inserting pages from files into the active document, and choosing the
// file whose pages replace some of its pages. Files chosen in the Insert
// dialog and files dropped on the document take the same insertion: each
// file, made a PDF by the engine when it is an image or a text file, is one
// "Insert pages from {name}" step, the next file going in after it, and the
// inserted pages end up selected.
#include <cstdint>
#include <optional>
#include <vector>

#include "ui/files/read_file.hpp"
#include "ui/requests/file_lists.hpp"

namespace ts::ui {

struct App;

// The Insert dialog, with the pages going in before `position` (none: after
// the selection, else after the current page).
void pick_files_to_insert_at(App& app, std::optional<std::uint64_t> position);
void pick_files_to_insert(App& app);
// The open dialog for the PDF whose pages replace the selected ones.
void pick_replacement_pages(App& app);

// Files chosen in the Insert dialog.
void insert_files_at_position(App& app, std::vector<ReadFile> files);
// Files dropped on the document, read here when they come as paths.
void insert_pages_from_chosen_file(App& app, std::vector<ChosenFile> files);

// The first file of a replacement pick opens the Replace Pages dialog on the
// selected pages (else the current one).
void use_as_replacement_source(App& app, ReadFile file);

}  // namespace ts::ui
