#pragma once
// The Edit a PDF pane's section for a picture this program added: quarter
// turns, flips, another picture, and cropping by whole percentages.
#include <array>
#include <cstdint>
#include <functional>
#include <variant>

#include "edit/added_content.hpp"
#include "ui/requests/area_scope.hpp"

namespace ts::ui {

struct AddedItemRef;

using AddedImageState = edit::AddedImage;

// What a press or a crop does to a copy of the picture's state.
using ImageChange = std::function<AddedImageState(AddedImageState)>;

namespace image_request {
struct Update {
    ImageChange change;
};
struct Replace {};
}  // namespace image_request
using ImageEditRequest =
    std::variant<std::monostate, image_request::Update, image_request::Replace>;

// A quarter turn about the box's centre: counterclockwise adds one turn,
// clockwise takes one away (modulo 4); width and height change places.
AddedImageState turned(AddedImageState state, bool counterclockwise);

// The crop fractions as whole percentages (left, bottom, right, top).
std::array<double, 4> crop_percentages(const AddedImageState& state);
// The update a changed crop asks for: all four sides from the percentages;
// none when they equal the item's crop.
ImageEditRequest crop_request(const AddedImageState& state, const std::array<double, 4>& percent);

// The five buttons; a press makes the request (at most one per frame).
void image_edit_buttons(ImageEditRequest& request);
// "L", "B", "R", "T" fields of 0 to 45 %; `changed` once a drag ends or a
// typed value is taken.
void crop_fields_row(std::array<double, 4>& percent, bool& changed);

// The whole section for the added picture `item` of the active document,
// shown as `state`. An update is made on the picture as the edits leave it,
// so a press while an earlier one still runs builds on that one's result.
void show_added_image_section(const AreaScope& scope, const AddedItemRef& item,
                              const AddedImageState& state);

}  // namespace ts::ui
