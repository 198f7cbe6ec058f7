/*
 * Draws the rows of attached files for the document in the panel context and turns button clicks
 * into a request. show_attachments_tab walks the inspected attachments and gives attachment_row
 * each one with its index. Nothing is saved or opened here: a click stores an AttachmentSlot in
 * context.requests.attachment for other code to act on. The text helpers don't draw.
 */
#include "ui/panels/attachments_tab.hpp"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <cctype>

#include "ui/chrome/panel_label.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/panels/empty_state.hpp"
#include "ui/panels/panel_gap.hpp"
#include "ui/theme/icons.hpp"
#include "ui/widgets/formatting.hpp"
#include "ui/widgets/text_fit.hpp"

namespace ts::ui {

namespace {

constexpr std::string_view kSeparator = "  \u00B7  ";

// The index counts from zero, so page 4 with an empty label reads "on page 5". An index past the
// page list shows "?" instead of reading out of range.
std::string page_text(std::size_t page, std::span<const PageInfo> pages) {
    std::string label = "?";
    if (page < pages.size())
        label = pages[page].label.empty() ? std::to_string(page + 1) : pages[page].label;
    return fill_placeholders(tr("on page {label}"), {{"label", label}});
}

}  // namespace

std::string attachment_details(const inspect::AttachmentEntry& entry,
                               std::span<const PageInfo> pages) {
    std::string text = entry.size ? byte_size_text(*entry.size) : std::string();
    if (const auto* annotation =
            std::get_if<inspect::AttachmentLocator::Annotation>(&entry.locator.value)) {
        text += kSeparator;
        text += page_text(annotation->page_index, pages);
    }
    if (entry.description) {
        text += kSeparator;
        text += *entry.description;
    }
    return text;
}

// Compares the last four bytes, so "Plan.PDF" passes and a name shorter than four bytes is turned
// away before substr could start out of range. The file's content is not looked at.
bool opens_as_pdf(const inspect::AttachmentEntry& entry) {
    const std::string_view name = entry.name;
    if (name.size() < 4) return false;
    std::string tail(name.substr(name.size() - 4));
    // Taking unsigned char matters: std::tolower is undefined for the negative values a plain char
    // may hold in a non-ASCII name.
    std::ranges::transform(tail, tail.begin(), [](unsigned char c) { return std::tolower(c); });
    return tail == ".pdf";
}

namespace {

// Each line ends in "…" where it is wider than the column.
void attachment_details_column(const inspect::AttachmentEntry& entry,
                               std::span<const PageInfo> pages, const ThemePalette& palette) {
    // Keeps 70 units free for the buttons that follow on the same line; the floor of 1 keeps the
    // width positive in a very narrow panel.
    const float width = std::max(1.0f, ImGui::GetContentRegionAvail().x - 70.0f);
    constexpr FontId kName{13.0f, FontFamily::Medium};
    constexpr FontId kDetails{13.0f};
    ImGui::BeginGroup();
    panel_label(kName, palette.text_primary, elide_to_width(entry.name, kName, width));
    panel_label(kDetails, palette.text_muted,
                elide_to_width(attachment_details(entry, pages), kDetails, width));
    ImGui::EndGroup();
}

// The slot's second value tells the two buttons apart: 0 saves, 1 opens in a tab. Without a click
// the request stays as it was.
void attachment_buttons(std::optional<AttachmentSlot>& request, std::size_t index,
                        const inspect::AttachmentEntry& entry) {
    ImGui::BeginGroup();
    if (icon_button("file-down", 28.0f, false, tr("Save attachment…")).clicked)
        request = AttachmentSlot{index, 0};
    if (opens_as_pdf(entry)) {
        ImGui::SameLine();
        if (icon_button("file-input", 28.0f, false, tr("Open in a new tab")).clicked)
            request = AttachmentSlot{index, 1};
    }
    ImGui::EndGroup();
}

void attachment_row(const ThemePalette& palette, const inspect::AttachmentEntry& entry,
                    std::span<const PageInfo> pages, std::optional<AttachmentSlot>& request,
                    std::size_t index) {
    // Read before Dummy moves the cursor, so the icon is painted over the space reserved for it.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(16.0f, 16.0f));
    icon_image(ImRect(at, ImVec2(at.x + 16.0f, at.y + 16.0f)), "paperclip", 16.0f, palette.icon);
    ImGui::SameLine();
    attachment_details_column(entry, pages, palette);
    ImGui::SameLine();
    attachment_buttons(request, index, entry);
}

}  // namespace

void show_attachments_tab(PanelContext& context) {
    const auto& attachments = context.session.structure.inspected.attachments;
    if (attachments.empty()) {
        empty_state_block(context.palette, "paperclip", "This document has no attachments.");
        return;
    }
    for (std::size_t i = 0; i < attachments.size(); ++i) {
        // Rows repeat the same buttons, so the index keeps their ImGui ids distinct.
        ImGui::PushID(static_cast<int>(i));
        panel_gap(6.0f);
        ImGui::Indent(4.0f);
        attachment_row(context.palette, attachments[i], context.tab.pages,
                       context.requests.attachment, i);
        ImGui::Unindent(4.0f);
        panel_gap(6.0f);
        ImGui::PopID();
    }
}

}  // namespace ts::ui
