#pragma once
// Inserting pages from files into the active document, and using a file's
// pages in place of some of its pages. Files chosen in the Insert dialog and
// files dropped on the document take the same insertion: each file, made a
// PDF by the engine when it is an image or a text file, is one "Insert pages
// from {name}" step, the next file going in after it, and the inserted pages
// end up selected.
#include <string>
#include <vector>

#include "ui/requests/file_lists.hpp"
#include "ui/requests/password_request.hpp"
#include "ui/requests/read_file.hpp"

namespace ts::ui {

struct AreaScope;

// Files chosen in the Insert dialog.
void insert_files_at_position(const AreaScope& scope, std::vector<ReadFile> files);
// Files dropped on the document, read here when they come as paths.
void insert_pages_from_chosen_file(const AreaScope& scope, std::vector<ChosenFile> files);

// The answer to the password prompt of a protected file to insert: its pages
// go where the prompt was asked for; a wrong password asks again.
void insert_protected_source(const AreaScope& scope, PasswordRequest request, std::string password);

// The first file of a replacement pick opens the Replace Pages dialog on the
// selected pages (else the current one).
void use_as_replacement_source(const AreaScope& scope, ReadFile file);

}  // namespace ts::ui
