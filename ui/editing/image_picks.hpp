#pragma once
// The image picks that end in a document edit: the image added with the Add
// image tool, a button's icon, and the replacements of an added image or of
// an image of the page; each reader runs with the chosen path.
#include <string>

#include "ui/requests/area_scope.hpp"
#include "ui/requests/pick_actions.hpp"

namespace ts::ui {

void pick_image_to_add(const AreaScope& scope);
void pick_button_icon(const AreaScope& scope, std::string field_name);
// The icon dialog's continuation: the first chosen path becomes the icon.
PickContinuation on_button_icon_chosen(std::string field_name);

// A file that cannot be read becomes "Couldn't read {name}: {e}" with the
// whole path; the image itself is judged by the engine when the edit
// applies.
void read_image_to_add(const AreaScope& scope, const std::string& path);
void read_button_icon(const AreaScope& scope, const std::string& field_name,
                      const std::string& path);
void read_replacement_image(const AreaScope& scope, AddedImageTarget target,
                            const std::string& path);
void read_replacement_image_on_page(const AreaScope& scope, PageImageTarget target,
                                    const std::string& path);

}  // namespace ts::ui
