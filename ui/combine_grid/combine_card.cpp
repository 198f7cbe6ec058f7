/*
 * Draws one card of the Combine grid and returns the action the user chose on it in this frame, if
 * there was one. combine_card registers the card's own item first, then paints from back to front:
 * background, sheets, page, picture or message, badge and title, with the hover bar on top.
 * card_picture supplies the page's rectangle and the pixel size to render at. Pictures aren't
 * rendered here: they are looked up in the thumbnail store, and missing ones are queued there as
 * requests. Whether the card ends up with a message also decides its badge and its buttons, so
 * those come after the lookup.
 */
#include "ui/combine_grid/combine_card.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "ui/bidi/bidi.hpp"
#include "ui/combine_ui/combine_toolbar.hpp"
#include "ui/combine_ui/page_choice.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/theme/icons.hpp"
#include "ui/toolkit/painter.hpp"
#include "ui/toolkit/response.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/toolkit/widget_tree.hpp"
#include "ui/widgets/formatting.hpp"

namespace ts::ui {

namespace {

constexpr Color32 kCardPageWhite{255, 255, 255, 255};
constexpr Color32 kCardErrorRed{215, 55, 63, 255};
constexpr Color32 kCardGrey{94, 94, 102, 255};
constexpr Color32 kCardOrange{230, 134, 25, 255};

// A NaN operand gives way to the other.
float min_of_finite(float a, float b) {
    // Only NaN is replaced. An infinity takes part in the comparison, and two NaNs give NaN, so
    // callers still test the result with isfinite.
    if (std::isnan(a)) return b;
    if (std::isnan(b)) return a;
    return std::min(a, b);
}

// Stands in for the picture: the icon is drawn on the page, while the text goes to the tooltip and
// the widget tree. The icon is a bare pointer, so it has to name a string that outlives the card,
// such as a literal.
struct CardMessage {
    std::string text;
    const char* icon = "";
    Color32 colour;
};

void paint_centred_text(ImDrawList* list, FontId font, ImVec2 centre, Color32 colour,
                        std::string_view text) {
    // Declared outside the call because the returned view may refer to it. The text is measured in
    // the same visual order it is drawn in.
    std::string storage;
    const std::string_view shown = visual_order(text, storage);
    const ImVec2 size = text_size(font, shown);
    draw_text(list, font, ImVec2(centre.x - size.x / 2.0f, centre.y - size.y / 2.0f),
              to_imgui(colour), shown);
}

std::string card_tooltip(const CardInfo& info, const CombineEntry& entry,
                         const std::string& count_text, const std::optional<CardMessage>& message,
                         const std::string& page_label) {
    std::string text = entry.name + "\n";
    if (info.kind == CardKind::Page) {
        text += page_label;
    } else {
        text +=
            count_text + " \u00b7 " + byte_size_text(entry.pdf_bytes ? entry.pdf_bytes->size() : 0);
    }
    if (message) text += "\n" + message->text;
    for (const std::string& note : entry.notes) text += "\n" + note;
    if (info.duplicate) text += fmt::format("\n{}", tr("Added more than once"));
    // Here the variant holds the reason the page text can't be used, and the extra line says where
    // that text can be changed.
    if (info.kind == CardKind::File && std::holds_alternative<std::string>(info.taken))
        text += fmt::format("\n{}", tr("Switch to List view to change the pages it takes."));
    return text;
}

}  // namespace

std::uint32_t round_up_to_16(double pixels) {
    // Whole pixels first, then the next multiple of 16: 593.2 becomes 594 and then 608. Anything
    // below 1 gives 16.
    const double value = std::ceil(std::max(pixels, 1.0));
    const double rounded = std::ceil(value / 16.0) * 16.0;
    // Keeps the cast below within range. The negated test also catches NaN, which std::max lets
    // through here; both cases give 4294967280, the largest multiple of 16 that fits.
    if (!(rounded < 4294967295.0)) return std::numeric_limits<std::uint32_t>::max() & ~15u;
    return static_cast<std::uint32_t>(rounded);
}

// Fits the page into the thumbnail box and derives the render scale from the result. Without a
// usable page size, `has_size` isn't set and the initial width and height of CardPicture give the
// shape of the blank page.
CardPicture card_picture(const CardInfo& info, const CombineEntry& entry, std::uint64_t page) {
    CardPicture picture;
    if (entry.page_sizes && page < entry.page_sizes->size()) {
        const auto [w, h] = (*entry.page_sizes)[page];
        const float fit = min_of_finite(info.thumb_box.x / w, info.thumb_box.y / h);
        // The fit was computed before the size is checked: dividing by a zero size yields an
        // infinity or NaN, which is rejected here.
        if (std::isfinite(w) && std::isfinite(h) && w > 0.0f && h > 0.0f && std::isfinite(fit)) {
            picture.has_size = true;
            picture.width = w;
            picture.height = h;
        }
    }
    const float W = picture.width;
    const float H = picture.height;
    // The smaller ratio keeps the whole page inside the box. A 600 × 800 page in a 150 × 220 box
    // gives 0.25, so the picture is 150 × 200.
    const float s = min_of_finite(info.thumb_box.x / W, info.thumb_box.y / H);
    float tw = info.thumb_box.x;
    float th = info.thumb_box.y;
    if (std::isfinite(s)) {
        tw = W * s;
        th = H * s;
    }
    const float cx = (info.rect.Min.x + info.rect.Max.x) / 2.0f;
    // Centres the picture together with the 6 points by which the sheets behind it can stick out
    // to the right.
    const float left = cx - tw / 2.0f - 3.0f;
    // Aligns the pictures at the bottom of the box: one 200 high in a box of 220 starts 20 points
    // lower than the box, so the titles keep the same distance from every page.
    const float top = info.rect.Min.y + 32.0f + info.thumb_box.y - th;
    picture.rect = ImRect(left, top, left + tw, top + th);
    const float ppp = info.pixels_per_point;
    // The scale matches the size on screen in physical pixels but keeps the longer side to 768
    // before rounding. For the 600 × 800 page shown at 150 × 200 with 2 pixels per point, it is
    // min(0.96, 0.5) = 0.5.
    const float X =
        min_of_finite(768.0f / std::max(W, H), min_of_finite(tw * ppp / W, th * ppp / H));
    picture.scale = X;
    // At scale 0.5 the 600 × 800 page needs 300 × 400 pixels, rounded up to 304 × 400. Rounding
    // lets slightly different card sizes share one thumbnail identity.
    if (std::isfinite(X) && X > 0.0f) {
        picture.pixel_width = round_up_to_16(static_cast<double>(W) * X);
        picture.pixel_height = round_up_to_16(static_cast<double>(H) * X);
    }
    return picture;
}

void card_context_menu(const std::vector<CardButton>& buttons, std::optional<CombineAction>& slot,
                       bool locked, const CardInfo& info, ImVec2 anchor) {
    // Lists the hover bar's buttons in reverse, so Preview comes first when it is offered. `slot`
    // is written only when an item is picked, so an earlier action survives a frame without a
    // pick.
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
        if (menu_icon_item(it->icon, it->label)) {
            slot = it->action;
            ImGui::CloseCurrentPopup();
        }
    }
    // Unlock is offered only in this menu and not on the hover bar. It carries the anchor point
    // and the card's position along.
    if (locked && menu_icon_item("lock-open", tr("Unlock…"))) {
        slot = CombineAction{combine_action::Unlock{{anchor.x, anchor.y}, info.position}};
        ImGui::CloseCurrentPopup();
    }
}

// Reports at most one action per frame. The sources are tried in the order bar button, menu item,
// click on the card, and a later one replaces an earlier one, except that a bar click rules out
// the card's own click.
CardResult combine_card(const CardInfo& info, const ThemePalette& palette, CombineEntry& entry,
                        ThumbnailStore& store, bool in_view) {
    CardResult result;
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    ImDrawList* list = ImGui::GetWindowDrawList();
    // Built from the entry's id, plus the slot for a page, and not from the card's position, so a
    // file card keeps its ImGui state when the list is reordered.
    const ImGuiID id = info.kind == CardKind::File
                           ? window->GetID(("combine-card-" + std::to_string(entry.id)).c_str())
                           : window->GetID(("combine-page-" + std::to_string(entry.id) + "-" +
                                            std::to_string(info.slot))
                                               .c_str());
    result.id = id;
    ImRect interactive = info.rect;
    interactive.Expand(-4.0f);
    // Clipping keeps parts scrolled out of the window from reacting. For a card wholly outside,
    // the rectangle may come out inverted, which then contains no point.
    interactive.ClipWith(window->ClipRect);
    // The hover bar's buttons, drawn later on top, take the pointer.
    const Response response = interact_rect(id, interactive, true);
    result.has_focus = response.has_focus;
    // Drag start: the card's identity as the payload, right after the
    // card's own item so that the drag is the card's.
    if (ImGui::BeginDragDropSource(ImGuiDragDropFlags_SourceNoPreviewTooltip)) {
        // ImGui copies the payload as raw bytes, so the struct has to stay trivially copyable.
        // ImGuiCond_Once keeps the values from the start of the drag, including the list revision,
        // even if the list changes before the drop.
        const CardDragPayload payload{info.kind, entry.id, info.slot, info.list_revision};
        ImGui::SetDragDropPayload(kCardPayload, &payload, sizeof payload, ImGuiCond_Once);
        ImGui::EndDragDropSource();
    }
    const bool modal_open = info.prompt_open || ImGui::GetTopMostPopupModal() != nullptr;
    // Read after the drag source above, so a drag that starts in this frame already counts. It
    // covers a drag of any payload, not just a card's.
    const bool dragging = ImGui::GetDragDropPayload() != nullptr;

    // Texts.
    const std::string page_label =
        fill_placeholders(tr("Page {label}"), {{"label", std::to_string(info.page + 1)}});
    const std::string count_text =
        info.kind == CardKind::Page
            ? fill_placeholders(tr("Page {p} of {n}"), {{"p", std::to_string(info.page + 1)},
                                                        {"n", std::to_string(entry.page_count)}})
            : (entry.page_count == 1
                   ? std::string(tr("1 page"))
                   : fill_placeholders(tr("{n} pages"), {{"n", std::to_string(entry.page_count)}}));

    // Background.
    ImRect back = info.rect;
    back.Expand(-6.0f);
    if (info.selected) {
        fill_rect(list, back.Min, back.Max, to_imgui(palette.accent_bg), 8.0f);
        stroke_rect(list, back.Min, back.Max, to_imgui(palette.accent), 8.0f, 1.5f,
                    StrokeKind::Inside);
    } else if (response.hovered) {
        fill_rect(list, back.Min, back.Max, to_imgui(palette.hover_bg), 8.0f);
    }

    // The page shown.
    std::optional<std::string> selection_message;
    // A page card shows its own page; a file card shows the first page of its selection. If the
    // selection fails, its error is kept for the message below.
    std::uint64_t page = info.page;
    if (info.kind == CardKind::File) {
        const PageSelection selection = page_selection(entry);
        if (selection) {
            page = selection->first;
        } else {
            selection_message = selection.error();
        }
    }
    const CardPicture picture = card_picture(info, entry, page);

    // What the picture shows.
    std::optional<CardMessage> message;
    // The first match wins, so a locked file shows its lock even if it also has a problem or an
    // unusable page selection. "No preview" is left for files with nothing else to report.
    if (entry.protection == Protection::NeedsPassword) {
        message = CardMessage{std::string(tr("Password-protected")), "lock", kCardGrey};
    } else if (entry.protection == Protection::NeedsPermissionsPassword) {
        message = CardMessage{std::string(tr("Its security settings don't allow copying pages")),
                              "lock", kCardGrey};
    } else if (entry.problem) {
        message = CardMessage{*entry.problem, "circle-x", kCardErrorRed};
    } else if (selection_message) {
        message = CardMessage{*selection_message, "circle-x", kCardErrorRed};
    } else if (!picture.has_size || page >= entry.page_count) {
        message = CardMessage{std::string(tr("No preview")), "eye-off", kCardGrey};
    }

    // Sheets behind a file of several pages, the shadow and the page.
    const ImRect& pr = picture.rect;
    // Counts the pages the file takes, so a ten-page file with one page chosen gets no sheets. If
    // the page text can't be used, the file's own page count stands in.
    std::uint64_t stack = entry.page_count;
    if (const auto* count = std::get_if<std::uint64_t>(&info.taken)) stack = *count;
    if (info.kind == CardKind::File && stack >= 2) {
        // The farther sheet goes first so that the nearer one, and then the page itself, cover it.
        for (const float d : {6.0f, 3.0f}) {
            const ImVec2 a(pr.Min.x + d, pr.Min.y - d);
            const ImVec2 b(pr.Max.x + d, pr.Max.y - d);
            fill_rect(list, a, b, to_imgui(kCardPageWhite), 0.0f);
            stroke_rect(list, a, b, to_imgui(palette.border), 0.0f, 1.0f, StrokeKind::Outside);
        }
    }
    fill_rect(list, ImVec2(pr.Min.x, pr.Min.y + 1.5f), ImVec2(pr.Max.x, pr.Max.y + 1.5f),
              to_imgui(palette.shadow), 1.0f);
    fill_rect(list, pr.Min, pr.Max, to_imgui(kCardPageWhite), 0.0f);

    // The picture.
    if (!message) {
        // The key holds just the render key and the page. The identity adds the address of the
        // bytes, the revision and the rounded pixel size, so a change in one of those asks for a
        // different picture even under the same key.
        const ThumbnailKey key{entry.render_key, page};
        const ThumbnailIdentity identity{
            bytes_address_of(entry.pdf_bytes), entry.revision, page,
            pixel_size_word(picture.pixel_width, picture.pixel_height)};
        const ThumbnailLookup found = lookup_thumbnail(store, key, identity);
        if (const auto* ready = std::get_if<thumbnail_lookup::Ready>(&found)) {
            list->AddImage(ready->texture, pr.Min, pr.Max);
        } else if (const auto* failed = std::get_if<thumbnail_lookup::Failed>(&found)) {
            // Set late, but treated like the messages above from here on: the icon covers the
            // page, and the Preview button is left out.
            message = CardMessage{
                fill_placeholders(tr("Preview unavailable: {e}"), {{"e", failed->text}}),
                "triangle-alert", kCardOrange};
        } else {
            const auto& missing = std::get<thumbnail_lookup::Missing>(found);
            // An outdated picture is shown, stretched to the current rectangle, while the new one
            // is awaited.
            if (missing.stale) list->AddImage(missing.stale, pr.Min, pr.Max);
            // A request goes out in each frame that finds the thumbnail missing, provided the
            // scale is usable; a box of zero size would make it 0.
            if (std::isfinite(picture.scale) && picture.scale > 0.0f)
                store.requests.push_back(
                    {entry.pdf_bytes, key, identity, entry.password, picture.scale, in_view});
        }
    }
    // Recorded once the message is known: a failed preview sets it late.
    if (widget_recording(ImGui::GetCurrentContext())) {
        // The description puts the message before the page count, as in "Password-protected. 5
        // pages".
        WidgetFacts facts = selected_facts(info.selected);
        facts.description = message ? message->text + ". " + count_text : count_text;
        record_widget(
            response, WidgetRole::ListItem,
            info.kind == CardKind::Page ? page_label + " \u00b7 " + entry.name : entry.name,
            std::move(facts));
    }
    if (message) {
        const ImVec2 c = pr.GetCenter();
        icon_image(ImRect(c.x - 14.0f, c.y - 14.0f, c.x + 14.0f, c.y + 14.0f), message->icon, 28.0f,
                   message->colour);
    }
    stroke_rect(list, pr.Min, pr.Max, to_imgui(palette.border), 0.0f, 1.0f, StrokeKind::Outside);

    // Warning badge.
    const bool no_preview_only = message && std::string_view(message->icon) == "eye-off";
    if (info.kind == CardKind::File && (!entry.notes.empty() || info.duplicate) &&
        (!message || no_preview_only)) {
        const ImVec2 c(pr.Max.x - 2.0f, pr.Min.y + 2.0f);
        list->AddCircleFilled(c, 10.0f, to_imgui(palette.window_bg));
        icon_image(ImRect(c.x - 9.0f, c.y - 9.0f, c.x + 9.0f, c.y + 9.0f), "triangle-alert", 15.0f,
                   kCardOrange);
    }

    // Title lines.
    const float cx = (info.rect.Min.x + info.rect.Max.x) / 2.0f;
    const float y1 = info.rect.Min.y + 32.0f + info.thumb_box.y + 16.0f;
    const float name_width = info.rect.Max.x - info.rect.Min.x - 20.0f;
    const FontId name_font = info.kind == CardKind::Page ? FontId{11.5f, FontFamily::Proportional}
                                                         : FontId{12.5f, FontFamily::Medium};
    // Measured with the font and the visual order used for painting below; otherwise a name found
    // to fit could still run past the card.
    const std::string name = fitted_name(entry.name, [&](std::string_view text) {
        std::string storage;
        return name_width >= text_size(name_font, visual_order(text, storage)).x;
    });
    if (info.kind == CardKind::Page) {
        paint_centred_text(list, semibold_font(12.5f), ImVec2(cx, y1), palette.text_primary,
                           page_label);
        paint_centred_text(list, name_font, ImVec2(cx, y1 + 17.0f), palette.text_secondary, name);
    } else {
        paint_centred_text(list, name_font, ImVec2(cx, y1), palette.text_primary, name);
        std::string range = entry.page_range;
        // A page text of nothing but white space gets no second line, just like an empty one.
        if (range.find_first_not_of(" \t\r\n") != std::string::npos) {
            const FontId line_font{11.5f, FontFamily::Proportional};
            if (const auto* count = std::get_if<std::uint64_t>(&info.taken)) {
                paint_centred_text(list, line_font, ImVec2(cx, y1 + 17.0f), palette.text_secondary,
                                   fill_placeholders(tr("Pages: {k} of {n}"),
                                                     {{"k", std::to_string(*count)},
                                                      {"n", std::to_string(entry.page_count)}}));
            } else {
                paint_centred_text(list, line_font, ImVec2(cx, y1 + 17.0f), kCardErrorRed,
                                   tr("Check the pages"));
            }
        }
    }

    // The buttons: hover bar and context menu.
    const std::vector<CardButton> buttons =
        card_buttons(info.kind, entry, info.taken, info.slot, message.has_value());
    std::optional<CombineAction> action;
    bool over_bar = false;
    bool bar_clicked = false;
    // Tested by position instead of `response.hovered`, because a bar button under the pointer
    // takes the hover from the card and the bar would then vanish beneath it.
    const bool pointer_inside =
        ImGui::IsMousePosValid() && interactive.Contains(ImGui::GetIO().MousePos);
    if (!modal_open && pointer_inside && !dragging && !buttons.empty()) {
        const float width = hover_bar_width(buttons.size());
        const float mid = (pr.Min.x + pr.Max.x) / 2.0f;
        // The bar is 34 high, a 26-point button with 4 points on each side, and straddles the top
        // edge of the page: 25.5 above and 8.5 below.
        const ImRect bar(mid - width / 2.0f, pr.Min.y - 25.5f, mid + width / 2.0f, pr.Min.y + 8.5f);
        fill_rect(list, bar.Min, bar.Max, to_imgui(palette.window_bg), 8.0f);
        stroke_rect(list, bar.Min, bar.Max, to_imgui(palette.border), 8.0f, 1.0f,
                    StrokeKind::Inside);
        over_bar = bar.Contains(ImGui::GetIO().MousePos);
        // The buttons are placed by moving the layout cursor, so it is saved here and restored
        // afterwards to leave the grid's own layout as it was.
        const ImVec2 cursor = ImGui::GetCursorScreenPos();
        // The card's id and then the index keep equal buttons on different cards apart.
        ImGui::PushID(id);
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            ImGui::SetCursorScreenPos(
                ImVec2(bar.Min.x + 4.0f + 28.0f * static_cast<float>(i), bar.Min.y + 4.0f));
            ImGui::PushID(static_cast<int>(i));
            if (icon_button(buttons[i].icon, 26.0f, false, buttons[i].label).clicked) {
                action = buttons[i].action;
                bar_clicked = true;
            }
            ImGui::PopID();
        }
        ImGui::PopID();
        ImGui::SetCursorScreenPos(cursor);
    }
    if (!modal_open && !over_bar && response.hovered)
        hover_tooltip(card_tooltip(info, entry, count_text, message, page_label));

    // The card's id in the name gives each card its own popup, so a right click opens just this
    // card's menu.
    const std::string menu_id = "combine-card-menu-" + std::to_string(id);
    if (response.secondary_clicked) ImGui::OpenPopup(menu_id.c_str());
    if (ImGui::BeginPopup(menu_id.c_str())) {
        card_context_menu(buttons, action, is_locked(entry), info,
                          ImVec2(interactive.Min.x, interactive.Max.y));
        ImGui::EndPopup();
    }

    // A click on the card selects it; a click on a bar button is that
    // button's, not the card's.
    if (response.clicked && !bar_clicked) {
        const ImGuiIO& io = ImGui::GetIO();
        // Ctrl and Super count as the same modifier.
        const ClickModifiers modifiers{io.KeyShift, io.KeyCtrl || io.KeySuper};
        if (info.kind == CardKind::File) {
            action = CombineAction{combine_action::SelectFile{modifiers, info.position}};
        } else {
            action = CombineAction{combine_action::SelectPage{modifiers, entry.id, info.slot}};
        }
    }
    result.action = std::move(action);
    return result;
}

}  // namespace ts::ui
