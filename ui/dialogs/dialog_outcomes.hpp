#pragma once
// What the outcome step reads from the dialogs' records: the hidden
// information to remove and the resolution of new pages from images.
#include <cstdint>
#include <optional>
#include <vector>

#include "ui/dialogs/dialog_outcome.hpp"
#include "ui/dialogs/dialog_records.hpp"

namespace ts::ui {

// Remove hidden information: the ticked kinds found, in list order, and
// the number of the ticked items.
struct HiddenRemoval {
    engine::edits::RemoveHiddenInformation edit;
    std::uint64_t total = 0;
};
HiddenRemoval hidden_information_removal(const std::vector<HiddenItem>& items);

// Create PDF from images: none for the images' own resolution, else the
// fixed DPI of the choice.
std::optional<double> images_fixed_dpi(const ImagesToPdfDialog& dialog);

}  // namespace ts::ui
