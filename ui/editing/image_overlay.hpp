#pragma once
// Images on the page with the edit tool: every image outlined, the one
// under the pointer framed, a click selects it, a drag moves it, a corner
// drag scales it, handles crop it, Delete removes it, and a secondary click
// opens its menu. Finished gestures become one image edit for the tab to
// apply.
#include <imgui.h>

#include <cstdint>
#include <optional>
#include <span>
#include <utility>

#include "cos/geometry.hpp"
#include "edit/page_images.hpp"
#include "engine/document_edit.hpp"
#include "ui/canvas/page_info.hpp"
#include "ui/canvas/page_mapping.hpp"
#include "ui/editing/image_commands.hpp"
#include "ui/editing/image_selection.hpp"

namespace ts::ui {

struct Documents;
struct DocumentTab;
struct NoticeState;
struct Requests;
struct Workspace;

inline constexpr ImU32 kSelectionRed = IM_COL32(198, 40, 40, 255);
inline constexpr std::size_t kMaxOutlinedImages = 250;
inline constexpr float kImageHandleReach = 8.0f;
inline constexpr float kMinImageCropSide = 6.0f;
inline constexpr std::string_view kImageMenuId = "image-menu";
inline constexpr std::string_view kPageChanged = "The page has changed; select the image again";

// One page as the overlay sees it this frame.
struct ImageOverlayPage {
    PageGeometry geometry;
    std::span<const PageInfo> pages;
    std::uint64_t page = 0;
    std::span<const edit::ImagePlacement> images;
    ImTextureID texture = nullptr;  // the page's current rendering
    ViewRect view_rect;             // the page view's visible rectangle
};

// What a frame of the overlay asks for.
struct ImageOverlayOutput {
    std::optional<engine::DocumentEdit> edit;  // replaces a waiting one
    std::optional<ImageMenuAction> action;
    bool open_menu = false;
    bool ask_local_ai = false;
};

// The page rectangle under a screen rectangle, and the page's rotation.
std::pair<cos::Rect, std::uint16_t> screen_to_page_rect(const PageGeometry& geometry,
                                                        std::span<const PageInfo> pages,
                                                        std::uint64_t page, const ViewRect& rect);
// The screen rectangle of a page rectangle.
ViewRect image_screen_rect(const PageGeometry& geometry, const PageInfo& page, const cos::Rect& rect);

// Whether the screen point lies on the image's own outline.
bool image_hit_test(const PageGeometry& geometry, std::span<const PageInfo> pages,
                    std::uint64_t page, const edit::ImagePlacement& image, ViewPoint point);

// One page's overlay; true when it took the pointer this frame.
bool image_context_menu(ImDrawList& draw, const ImageOverlayPage& page, ImageSelection& selection,
                        bool may_react, ImageOverlayOutput& out);

// Whether "Remove Crop" applies: the image shows a part that differs from
// its whole rectangle by more than 0.01 in some coordinate.
bool image_is_cropped(const edit::ImagePlacement& image);

// The entries of the image menu for that image of the page; "Replace
// Image…" and "Save Image As…" only for images that are not grouped Form
// artwork.
void image_menu_body(std::uint64_t page, std::uint64_t image,
                     std::span<const edit::ImagePlacement> images, ImageSelection& selection,
                     ImageOverlayOutput& out);

// The tab's current rendering of the page, or none.
ImTextureID page_texture(const DocumentTab& tab, std::uint64_t page);

// Whether the selected image still lies where it lay when selected; when
// not, says so and clears the selection.
bool image_selection_current(const Documents& documents, NoticeState& notice, DocumentTab& tab);

// Hands an edit of the selected image to the tab to apply (replacing a
// waiting one); when the image stays, its rectangle is read again once the
// edit applied.
void queue_image_edit(DocumentTab& tab, const engine::Session& session, engine::DocumentEdit edit);

// Called by the document view after the pages are painted; the menu's
// action chosen this frame, for the caller to carry out at once.
std::optional<ImageMenuAction> image_overlay(Documents& documents, const Workspace& workspace,
                                             Requests& requests, NoticeState& notice,
                                             std::size_t tab_index);

}  // namespace ts::ui
