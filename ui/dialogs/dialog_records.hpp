#pragma once
// Dialog states that the outcome step reads and that their dialogs' bodies
// fill: the Replace Pages record made by its file pick, the hidden
// information found by the last scan, the custom stamp being created and the
// images chosen for a new PDF.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cos/object.hpp"
#include "engine/document_edit.hpp"
#include "redact/hidden_info_kind.hpp"
#include "render/render_request.hpp"
#include "ui/dialogs/dialog_settings.hpp"
#include "ui/requests/file_lists.hpp"

namespace ts::ui {

struct ReplacePagesState {
    std::string replacement_name;
    std::vector<std::uint64_t> target_pages;  // 0-based: the selection when the command ran
    std::uint64_t replacement_page_count = 0;
    std::uint64_t replace_from = 1;  // 1-based, inclusive
    std::uint64_t replace_to = 1;
    std::uint64_t replace_start = 1;  // 1-based page of the replacement file
    bool replace_range_edited = false;
    cos::SharedBytes replacement = std::make_shared<const cos::Bytes>();
    PickBinding binding;  // the pick that chose the replacement file
    bool confirmed = false;  // the dialog's OK of this frame
};

struct HiddenItem {
    std::uint64_t count = 0;
    redact::HiddenInfoKind kind{};
    bool selected = false;
};

struct PendingStamp {
    std::string file;
    std::string category;
    std::string name;
    cos::SharedBytes data = std::make_shared<const cos::Bytes>();
    bool confirmed = false;  // the dialog's OK of this frame
};

struct ImagesToPdfDialog {
    std::optional<std::vector<ChosenFile>> image_files;
    std::uint8_t resolution_mode = 0;  // 0 the image's own, 1 72 DPI, 2 custom_dpi
    double custom_dpi = 300.0;
    bool confirmed = false;  // the dialog's Create of this frame
};

}  // namespace ts::ui
