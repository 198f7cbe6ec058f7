#pragma once
// What the outcome step reads from the dialogs' records: the hidden
// information to remove, the names a save or an export suggests and the
// resolution of new pages from images.
#include <cstdint>
#include <optional>
#include <string>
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

// The name a save dialog suggests: the file name when it ends in ".pdf" in
// any letter case, else the name with ".pdf" appended.
std::string suggested_pdf_name(std::string file_name);

// Create PDF from images: none for the images' own resolution, else the
// fixed DPI of the choice.
std::optional<double> images_fixed_dpi(const ImagesToPdfDialog& dialog);

// What exported files are named after: the document's file name without
// its trailing ".pdf"s, then without its trailing ".PDF"s.
std::string export_base_name(std::string file_name);

}  // namespace ts::ui
