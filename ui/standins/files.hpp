#pragma once
// Stand-in for the file actions of the Home page until they land: chosen
// files are taken and nothing is made of them yet.
#include <cstdint>
#include <string>
#include <vector>

#include "ui/app/file_lists.hpp"

namespace ts::ui {

struct App;

void insert_pages_from_chosen_file(App& app, std::vector<ChosenFile> files);
void create_pdfs_from_files(App& app, CreationPick pick);
void apply_chosen_files(App& app, std::uint8_t purpose, std::vector<std::string> paths);

}  // namespace ts::ui
