#pragma once
// New documents that are made rather than opened: a blank page, the
// clipboard's picture or text, a set of images, and an image or text file
// opened or named at start-up. Each becomes a new unsaved tab.
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "cos/object.hpp"
#include "engine/engine.hpp"
#include "ui/open_worker/open_worker.hpp"
#include "ui/requests/file_lists.hpp"
#include "ui/requests/read_file.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

// The App only passes through to the opening of the new tab and to the file
// picker; the documents are made with `engine` and failures go to `notice`.
struct App;

// "New blank PDF": one letter page, "Untitled.pdf".
void create_blank_pdf(App& app, engine::Engine& engine, NoticeState& notice);

// "Create PDF from clipboard": its picture, else its text, as
// "Clipboard.pdf".
void create_pdf_from_clipboard(App& app, engine::Engine& engine, NoticeState& notice);

// "Create PDF from images…": the images are chosen, read, and handed to
// the Create PDF from images dialog.
void pick_images_for_new_pdf(App& app);

// One page per image in list order, at each image's own resolution or at
// `fixed_dpi`; "{name}.pdf" for one image, "Images.pdf" for several. With a
// window the images are read on a thread of their own.
void run_create_pdf_from_images(App& app, engine::Engine& engine, NoticeState& notice,
                                std::vector<ChosenFile> files, std::optional<double> fixed_dpi);

// Once per frame: each PDF made from images on its thread opens as a tab, or
// its failure shows.
void poll_image_pdf_jobs(App& app);

// "--create-images": the named files read in order, each named by the
// path's last component, for the Create PDF from images dialog; the first
// that can't be read stops it with "Couldn't read {path}: {e}".
std::expected<std::vector<ReadFile>, std::string> convert_launch_inputs(
    const std::vector<std::string>& paths);

}  // namespace ts::ui
