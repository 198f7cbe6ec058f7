#pragma once
// New documents that are made rather than opened: a blank page, the
// clipboard's picture or text, a set of images, and an image or text file
// opened or named at start-up. Each becomes a new unsaved tab.
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "ui/requests/area_scope.hpp"
#include "ui/requests/file_lists.hpp"
#include "ui/requests/read_file.hpp"

namespace ts::ui {

// "New blank PDF": one letter page, "Untitled.pdf".
void create_blank_pdf(const AreaScope& scope);

// "Create PDF from clipboard": its picture, else its text, as
// "Clipboard.pdf".
void create_pdf_from_clipboard(const AreaScope& scope);

// One page per image in list order, at each image's own resolution or at
// `fixed_dpi`; "{name}.pdf" for one image, "Images.pdf" for several. With a
// window the images are read on a thread of their own.
void run_create_pdf_from_images(const AreaScope& scope, std::vector<ChosenFile> files,
                                std::optional<double> fixed_dpi);

// Once per frame: each PDF made from images on its thread opens as a tab, or
// its failure shows.
void poll_image_pdf_jobs(const AreaScope& scope);

// "--create-images": the named files read in order, each named by the
// path's last component, for the Create PDF from images dialog; the first
// that can't be read stops it with "Couldn't read {path}: {e}".
std::expected<std::vector<ReadFile>, std::string> convert_launch_inputs(
    const std::vector<std::string>& paths);

}  // namespace ts::ui
