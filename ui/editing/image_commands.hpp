#pragma once
// The commands of a page image's context menu: copying its pixels, cutting
// it, saving it as a file, marking it for redaction, linking it, and adding
// a picked image file to the page. Each addresses the image by its page and
// its number among the page's images.
#include <cstdint>
#include <optional>
#include <string>

#include "cos/document.hpp"
#include "cos/geometry.hpp"
#include "ui/editing/edit_scope.hpp"
#include "ui/redact_ui/redact_prefs.hpp"

namespace ts::ui {

struct Documents;
struct NoticeState;
struct Snapshots;

// What the image menu hands back for the document view to carry out.
enum class ImageMenuActionKind : std::uint8_t {
    Replace = 0,
    SaveAs = 1,
    Copy = 2,
    CopyOriginal = 3,
    Cut = 4,
    Redact = 5,
    CreateLink = 6,
    RecognizeText = 7,  // reads the page only
};

struct ImageMenuAction {
    ImageMenuActionKind kind = ImageMenuActionKind::Copy;
    std::uint64_t page = 0;
    std::uint64_t image = 0;
    friend bool operator==(const ImageMenuAction&, const ImageMenuAction&) = default;
};

inline constexpr std::string_view kImageMarked =
    "The image is marked for redaction. Apply it with Redact a PDF";

// Puts the image's pixels on the clipboard; true when it did (the notice
// says so, or why not).
bool copy_image(const Documents& documents, NoticeState& notice, const Snapshots& snapshots,
                std::uint64_t page, std::uint64_t image);
// Copies the image, and only then deletes it.
void cut_image(const EditScope& scope, const Snapshots& snapshots, std::uint64_t page,
               std::uint64_t image);
void mark_image_for_redaction(const EditScope& scope, const RedactPrefs& props, std::uint64_t page,
                              std::uint64_t image);

// The image's file to save, named "Image page {n} #{m}.{ext}"; none when the
// document forbids copying or the engine can't give it (the notice says
// why), or when it holds no bytes.
struct ImageFileToSave {
    std::string name;
    cos::SharedBytes bytes;
};
std::optional<ImageFileToSave> image_file_to_save(const Documents& documents, NoticeState& notice,
                                                  std::uint64_t page, std::uint64_t image);
// The image's visible rectangle, else its full one, on the active document.
std::optional<cos::Rect> image_page_rect(const Documents& documents, std::uint64_t page,
                                         std::uint64_t image);
// Adds the picked image file to the current page and selects it once the
// engine lists it.
void add_picked_image(const EditScope& scope, const std::string& name, cos::SharedBytes bytes);

}  // namespace ts::ui
