#include "ui/forms/field_editor.hpp"

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <string>

#include "ui/app/app.hpp"
#include "ui/canvas/document_tab.hpp"
#include "ui/canvas/page_mapping.hpp"
#include "ui/forms/date_picker.hpp"
#include "ui/forms/field_draft.hpp"
#include "ui/forms/field_font_size.hpp"

namespace ts::ui {

namespace {

struct PlacedWidget {
    const forms::FormField* field = nullptr;
    const forms::FieldWidget* widget = nullptr;
    std::uint64_t page = 0;
    ViewRect screen;
    float points_per_pdf_point = 1;
};

bool typable(const forms::FormField& field) {
    constexpr std::uint32_t kClosed =
        forms::kFlagReadOnly | forms::kFlagPassword | forms::kFlagFileSelect;
    return field.kind == forms::FieldKind::Text && (field.flags & kClosed) == 0;
}

std::optional<PlacedWidget> place(const DocumentTab& tab, const forms::FormField& field,
                                  const forms::FieldWidget& widget) {
    if (widget.hidden || !widget.page) return std::nullopt;
    for (const auto& [page, geometry] : tab.frame.area.page_geometries) {
        if (page != *widget.page || page >= tab.pages.size()) continue;
        const PageInfo& info = tab.pages[page];
        const std::array<float, 4> rect{
            static_cast<float>(widget.rect[0]), static_cast<float>(widget.rect[1]),
            static_cast<float>(widget.rect[2]), static_cast<float>(widget.rect[3])};
        const ViewRect screen = to_page_fraction(geometry, info, rect);
        const float side = std::max(info.width, info.height);
        const float shown = std::max(geometry.rect.width(), geometry.rect.height());
        const float scale = side > 0 && std::isfinite(shown / side) ? shown / side : 1.0f;
        return PlacedWidget{&field, &widget, page, screen, scale};
    }
    return std::nullopt;
}

std::optional<PlacedWidget> widget_at(const DocumentTab& tab,
                                      std::span<const forms::FormField> fields, ViewPoint at) {
    for (const forms::FormField& field : fields) {
        if (!typable(field)) continue;
        for (const forms::FieldWidget& widget : field.widgets) {
            const auto placed = place(tab, field, widget);
            if (placed && placed->screen.contains(at)) return placed;
        }
    }
    return std::nullopt;
}

std::optional<PlacedWidget> draft_widget(const DocumentTab& tab,
                                         std::span<const forms::FormField> fields) {
    const auto field =
        std::ranges::find(fields, tab.field_draft->field_name, &forms::FormField::name);
    if (field == fields.end()) return std::nullopt;
    for (const forms::FieldWidget& widget : field->widgets)
        if (widget.page == tab.field_draft->page)
            if (auto placed = place(tab, *field, widget)) return placed;
    return std::nullopt;
}

bool inside(const std::array<float, 4>& r, ImVec2 p) {
    return p.x >= r[0] && p.x <= r[2] && p.y >= r[1] && p.y <= r[3];
}

// Draws the input over the widget; true when the draft is to be committed.
bool draw_editor(DocumentTab& tab, const PlacedWidget& placed, bool focus) {
    FieldDraft& draft = *tab.field_draft;
    const ViewRect& r = placed.screen;
    const float size =
        field_font_size(*ImGui::GetFont(), *placed.field, *placed.widget, draft.text) *
        placed.points_per_pdf_point;
    ImGui::SetNextWindowPos(ImVec2(r.min_x, r.min_y));
    ImGui::SetNextWindowSize(ImVec2(std::max(r.width(), 8.0f), std::max(r.height(), 8.0f)));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    // Paper under the typed text, so the field's old appearance does not
    // show through.
    ImGui::PushStyleColor(ImGuiCol_WindowBg, IM_COL32(255, 255, 255, 255));
    ImGui::PushStyleColor(ImGuiCol_FrameBg, IM_COL32(255, 255, 255, 255));
    ImGui::PushStyleColor(ImGuiCol_FrameBgActive, IM_COL32(255, 255, 255, 255));
    ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(0, 0, 0, 255));
    constexpr ImGuiWindowFlags kFlags =
        ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoNav;
    const std::string id = "field-editor" + std::to_string(tab.document_id);
    bool left = false;
    if (ImGui::Begin(id.c_str(), nullptr, kFlags)) {
        // The window keeps its scale from frame to frame: measured against
        // the unscaled size.
        const float base = ImGui::GetFontSize() / ImGui::GetCurrentWindow()->FontWindowScale;
        if (base > 0 && std::isfinite(size) && size > 0) ImGui::SetWindowFontScale(size / base);
        if (focus) ImGui::SetKeyboardFocusHere();
        const ImVec2 box(-1.0f, -1.0f);
        if ((placed.field->flags & forms::kFlagMultiline) != 0) {
            ImGui::InputTextMultiline("##field", &draft.text, box);
        } else {
            ImGui::SetNextItemWidth(-1.0f);
            ImGui::InputText("##field", &draft.text);
        }
        left = ImGui::IsItemDeactivated();
    }
    ImGui::End();
    ImGui::PopStyleColor(4);
    ImGui::PopStyleVar(2);
    const ImVec2 mouse = ImGui::GetIO().MousePos;
    const DatePickerMemory& picker = draft.date_picker;
    const bool on_picker = picker.popup_set && inside(picker.popup, mouse);
    const bool on_editor = r.contains({mouse.x, mouse.y});
    // A press on the picker leaves the input but keeps the draft for the day
    // it picks.
    if (left && !on_picker) return true;
    return ImGui::IsMouseClicked(ImGuiMouseButton_Left) && !on_picker && !on_editor;
}

}  // namespace

CalendarDate local_today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) return {};
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void edit_form_fields(App& app, DocumentTab& tab, const engine::Session& session) {
    if (!session.document || !session.form_fields) return;
    const std::span<const forms::FormField> fields = *session.form_fields;
    bool opened = false;
    const PagePointer& pointer = tab.frame.area.overlays.pointer;
    const bool reading_tool = app.page_tool == PageTool::Select || app.page_tool == PageTool::Hand;
    if (!tab.field_draft && pointer.clicked && pointer.latest && tab.takes_input && reading_tool) {
        if (const auto hit = widget_at(tab, fields, *pointer.latest)) {
            tab.field_draft = new_field_draft(*hit->field, hit->page);
            opened = true;
        }
    }
    if (!tab.field_draft) return;
    const auto placed = draft_widget(tab, fields);
    if (!placed) {
        commit_field_draft(tab, fields);
        return;
    }
    bool commit = draw_editor(tab, *placed, opened);
    if (const auto* date =
            std::get_if<forms::FieldFormat::Date>(&placed->field->actions.format.value)) {
        if (auto chosen = date_picker(tab, placed->screen.min_x, placed->screen.max_y, date->format,
                                      local_today())) {
            tab.field_draft->text = std::move(*chosen);
            commit = true;
        }
    }
    if (commit && !opened) commit_field_draft(tab, fields);
}

}  // namespace ts::ui
