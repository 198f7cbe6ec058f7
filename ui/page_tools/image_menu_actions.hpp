#pragma once
// The image menu's actions that reach beyond the edit: saving the image's
// file through the folder picker, the link dialog over it, replacing it
// through the image picker and recognising the page's text.
#include <cstdint>

#include "ui/editing/image_commands.hpp"

namespace ts::ui {

struct AreaScope;
struct PageToolAreas;

// Offers the image's file, "Image page {n} #{m}.{ext}", for a folder.
void save_image_as_dialog(const AreaScope& scope, std::uint64_t page, std::uint64_t image);
void create_link_on_image(const AreaScope& scope, std::uint64_t page, std::uint64_t image);

// Carries out the menu's action for the active tab.
void carry_out_image_menu_action(const AreaScope& scope, const PageToolAreas& areas,
                                 const ImageMenuAction& action);

}  // namespace ts::ui
