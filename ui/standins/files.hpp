#pragma once
// Stand-in for the file actions of the Home page until they land: chosen
// files are taken and nothing is made of them yet.
#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "cos/object.hpp"
#include "ui/app/file_lists.hpp"

namespace ts::ui {

struct App;

void insert_pages_from_chosen_file(App& app, std::vector<ChosenFile> files);
void create_pdfs_from_files(App& app, CreationPick pick);
void apply_chosen_files(App& app, std::uint8_t purpose, std::uint64_t target,
                        std::vector<std::string> paths);

// An image or text file turned into a new unsaved PDF in a tab of its own:
// true when opened, false when the bytes are neither, or the error text.
// No conversion is built yet: every such file gets the error.
std::expected<bool, std::string> open_file_converting_to_pdf(App& app, const std::string& name,
                                                             const cos::SharedBytes& bytes);

}  // namespace ts::ui
