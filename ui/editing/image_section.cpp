/*
 * Draws the section for an added picture and turns a press or a finished crop into at most one
 * request per frame. The buttons write the request first and a finished crop may then overwrite
 * it. An update is not made on the state shown: it becomes a step that reads the picture again
 * when it runs, changes a copy and applies the difference. Crop values being dragged live in the
 * ImGui context's memory until the drag ends, and a replacement goes through the file dialog
 * instead.
 */
#include "ui/editing/image_section.hpp"

#include <imgui.h>

#include <cmath>
#include <string>

#include "edit/added_items.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/editing/edit_scope.hpp"
#include "ui/editing/editing_tab_record.hpp"
#include "ui/files/image_pickers.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/theme/icons.hpp"
#include "ui/toolkit/memory.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/shared_labels.hpp"

namespace ts::ui {

namespace {

constexpr float kButton = 28.0f;
// In percent. Opposite sides can together lose at most 90 %, so a tenth of the width and of the
// height stays even with all fields at their limit.
constexpr double kMaxCrop = 45.0;

bool pressed(std::string_view icon, std::string_view tooltip) {
    return icon_button(icon, kButton, false, tr(tooltip)).clicked;
}

// The update of the picture as the document holds it when the step runs,
// while its tab is the active one; a change that leaves it as it is makes
// no edit.
EditStep change_step(DocumentId document, const AddedItemRef& item, ImageChange change) {
    // The step can run after the frame that made it, so it captures values only and takes the
    // scope it is given then, not the one of the press.
    return [document, item, change = std::move(change)](const EditScope& scope) {
        const DocumentTab* tab = active_document_tab(scope.documents);
        const engine::Session* session = session_of(scope.documents, document);
        if (!tab || tab->document_id != document || !session || !session->document) return;
        std::vector<edit::AddedItem> items = edit::page_added_items(*session->document, item.page);
        // The index is a position in the page's list as it is now, which earlier edits may have
        // shortened; the item found there must also still be a picture.
        if (item.item_index >= items.size()) return;
        const auto* image = std::get_if<edit::AddedImage>(&items[item.item_index].content);
        if (!image) return;
        // The change works on a copy, so the listed picture stays intact for the comparison that
        // follows.
        AddedImageState changed = change(*image);
        if (changed == *image) return;
        apply_edit(scope,
                   engine::edits::EditAddedItem{std::move(changed), item.page, item.item_index});
    };
}

}  // namespace

AddedImageState turned(AddedImageState state, bool counterclockwise) {
    // Adding 3 is taking one away modulo 4 without going below zero: from 0 a clockwise turn gives
    // 3, and from 3 a counterclockwise one gives 4 % 4 = 0.
    state.quarter_turns =
        static_cast<std::uint8_t>((state.quarter_turns + (counterclockwise ? 1 : 3)) % 4);
    auto& r = state.rect;
    const double cx = (r[0] + r[2]) / 2.0;
    const double cy = (r[1] + r[3]) / 2.0;
    // Both half sizes are taken before r, a reference into state, is overwritten. The absolute
    // values accept corners in either order, and the result runs from low to high: {0, 0, 40, 20}
    // has its centre at (20, 10) and becomes {10, -10, 30, 30}.
    const double half_w = std::abs(r[2] - r[0]) / 2.0;
    const double half_h = std::abs(r[3] - r[1]) / 2.0;
    r = {cx - half_h, cy - half_w, cx + half_h, cy + half_w};
    return state;
}

std::array<double, 4> crop_percentages(const AddedImageState& state) {
    std::array<double, 4> percent{};
    // Halves round away from zero, so a stored 0.125 is shown as 13.
    for (std::size_t i = 0; i < 4; ++i) percent[i] = std::round(state.crop[i] * 100.0);
    return percent;
}

ImageEditRequest crop_request(const AddedImageState& state, const std::array<double, 4>& percent) {
    std::array<double, 4> crop{};
    for (std::size_t i = 0; i < 4; ++i) crop[i] = percent[i] / 100.0;
    // The comparison is exact and made with the stored fractions, not with the percentages shown:
    // a stored 0.104 is shown as 10, and 10 / 100 differs from it, so this still gives an update.
    if (crop == state.crop) return std::monostate{};
    // Only the crop is captured, so turns and flips made by edits that run before this one are
    // kept.
    return image_request::Update{[crop](AddedImageState changed) {
        changed.crop = crop;
        return changed;
    }};
}

void image_edit_buttons(ImageEditRequest& request) {
    // Collected apart from the request, which stays untouched when no button is pressed.
    std::optional<ImageEditRequest> press;
    if (pressed("rotate-ccw", "Rotate counterclockwise")) {
        press = image_request::Update{[](AddedImageState s) { return turned(std::move(s), true); }};
    }
    ImGui::SameLine();
    // The button call stands before the test of press, so the button is drawn even when an earlier
    // one was pressed in this frame; the other way round it would vanish for that frame.
    if (pressed("rotate-cw", "Rotate clockwise") && !press) {
        press =
            image_request::Update{[](AddedImageState s) { return turned(std::move(s), false); }};
    }
    ImGui::SameLine();
    if (pressed("flip-vertical-2", "Flip horizontal") && !press) {
        press = image_request::Update{[](AddedImageState s) {
            s.flip_h = !s.flip_h;
            return s;
        }};
    }
    ImGui::SameLine();
    if (pressed("flip-horizontal-2", "Flip vertical") && !press) {
        press = image_request::Update{[](AddedImageState s) {
            s.flip_v = !s.flip_v;
            return s;
        }};
    }
    ImGui::SameLine();
    if (pressed("replace", "Replace image") && !press) press = image_request::Replace{};
    if (press) request = std::move(*press);
}

void crop_fields_row(std::array<double, 4>& percent, bool& changed) {
    static constexpr const char* kSides[] = {"L", "B", "R", "T"};
    const double min = 0.0;
    const double max = kMaxCrop;
    for (std::size_t i = 0; i < 4; ++i) {
        if (i > 0) ImGui::SameLine();
        ImGui::TextUnformatted(kSides[i]);
        ImGui::SameLine();
        // The four fields share the label "##crop"; the pushed index keeps their ImGui ids apart.
        ImGui::PushID(static_cast<int>(i));
        ImGui::SetNextItemWidth(44.0f);
        // At 0.5 per pixel a drag of 90 pixels covers the whole range. AlwaysClamp holds typed
        // values to the limits too, which ImGui otherwise applies to drags only.
        ImGui::DragScalar("##crop", ImGuiDataType_Double, &percent[i], 0.5f, &min, &max, "%.0f%%",
                          ImGuiSliderFlags_AlwaysClamp);
        // One edit when the drag ends or the typed value is taken.
        if (ImGui::IsItemDeactivatedAfterEdit()) changed = true;
        ImGui::PopID();
    }
}

void show_added_image_section(const AreaScope& scope, const AddedItemRef& item,
                              const AddedImageState& state) {
    section_heading("Edit image");
    ImageEditRequest request;
    image_edit_buttons(request);
    ImGui::TextUnformatted(imgui_text(tr("Crop (% trimmed from each side)")).c_str());

    // The values being dragged are kept between frames, so that the item is
    // only changed once the drag ends.
    ImGuiContext* context = ImGui::GetCurrentContext();
    const ImGuiID key = memory_id("added-image-crop");
    // Without held values the fields follow the document. The array is copied, so the memory entry
    // can be erased below while percent is still in use.
    auto* held = memory_get<std::array<double, 4>>(context, key);
    std::array<double, 4> percent = held ? *held : crop_percentages(state);
    bool changed = false;
    crop_fields_row(percent, changed);
    // The test covers any active ImGui item, not just the crop fields. On the frame that reports a
    // change the entry is dropped, so that later frames read the crop from the document again.
    if (ImGui::IsAnyItemActive() && !changed) {
        memory_insert(context, key, percent);
    } else {
        memory_erase(context, key);
    }
    if (changed) {
        const ImageEditRequest cropped = crop_request(state, percent);
        // A finished crop takes the place of a button press from the same frame; a crop equal to
        // the stored one leaves that press standing.
        if (!std::holds_alternative<std::monostate>(cropped)) request = cropped;
    }

    if (auto* update = std::get_if<image_request::Update>(&request)) {
        const DocumentTab* tab = active_document_tab(scope.documents);
        // The document's id is fixed now, at the press, so that the step can tell later whether
        // another tab has become active.
        if (tab)
            after_running_edit(scope.edit_scope(),
                               change_step(tab->document_id, item, std::move(update->change)));
    } else if (std::holds_alternative<image_request::Replace>(request)) {
        pick_replacement_image(scope.transfers, scope.notice, scope.shell, scope.documents,
                               {item.page, item.item_index});
    }
    ImGui::Dummy(ImVec2(0.0f, 6.0f));
    ImGui::Separator();
}

}  // namespace ts::ui
