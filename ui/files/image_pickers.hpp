#pragma once
// The image pickers: an open dialog for one image file, whose answer a
// later frame reads and turns into one document edit. The pick is tied to
// the active document, so a file chosen after an edit or a tab switch is
// refused.
#include <cstdint>
#include <string>
#include <vector>

#include "ui/files/file_picker.hpp"

namespace ts::ui {

struct App;

// An image added with the Add image tool, as the tools pane names it.
struct AddedImageTarget {
    std::uint64_t page = 0;
    std::uint64_t item_index = 0;
};
// An image of the page's content, as the page's image menu names it.
struct PageImageTarget {
    std::uint64_t page = 0;
    std::uint64_t image = 0;
};

// The "Images" filter of every image picker.
FileFilter image_filter();

void pick_image_to_add(App& app);
void pick_button_icon(App& app, std::string field_name);
void pick_replacement_image(App& app, AddedImageTarget target);
void pick_replacement_image_on_page(App& app, PageImageTarget target);

// The readers the pickers' continuations run with the chosen path: a file
// that cannot be read becomes "Couldn't read {name}: {e}" with the whole
// path; the image itself is judged by the engine when the edit applies.
void read_image_to_add(App& app, const std::string& path);
void read_button_icon(App& app, const std::string& field_name, const std::string& path);
void read_replacement_image(App& app, AddedImageTarget target, const std::string& path);
void read_replacement_image_on_page(App& app, PageImageTarget target, const std::string& path);

}  // namespace ts::ui
