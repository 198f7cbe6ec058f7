/*
 * Draws the Home page in four separately called parts: the welcome cards, the pinned folders, the
 * recent files and the privacy note. Rows and buttons don't open, unpin or remove anything
 * themselves; they write a path or a flag into HomeRequests, so the vectors being iterated stay
 * unchanged until drawing is over. The folder part goes first through the scan, which may update
 * the HomeState that its blocks then read. Rows are laid out from the right: the details text is
 * measured first and the name is elided into what remains. Names are also written to the ImGui
 * log, even for rows out of view.
 */
#include "ui/home/home_page.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>

#include "base/utf8.hpp"
#include "ui/bidi/bidi.hpp"
#include "ui/home/folder_card.hpp"
#include "ui/home/folder_path.hpp"
#include "ui/home/folder_scan.hpp"
#include "ui/home/home_cards.hpp"
#include "ui/home/home_text.hpp"
#include "ui/home/pinning.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/settings/user_settings.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/theme/chrome_button.hpp"
#include "ui/theme/icons.hpp"
#include "ui/theme/styled_color.hpp"
#include "ui/toolkit/response.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/toolkit/widget_tree.hpp"
#include "ui/widgets/formatting.hpp"
#include "ui/widgets/shared_labels.hpp"
#include "ui/widgets/prompt_card.hpp"
#include "ui/widgets/text_fit.hpp"

namespace ts::ui {

namespace {

constexpr Color32 kFileIcon{224, 62, 62, 255};
constexpr FontId kDetailsFont{12.0f};
constexpr std::string_view kDot = "  \u00B7  ";

// The layout moves on by `points` plus the style's ItemSpacing.y, because a Dummy is an ordinary
// item.
void gap(float points) { ImGui::Dummy(ImVec2(0.0f, points)); }

// A rounded card in `card` with a 1-point `card_border` outline around what
// `body` draws, at the full available width.
template <typename Body>
void card(const ThemePalette& palette, float margin, Body&& body) {
    // The card's height is known only once `body` has drawn. The content therefore goes into
    // channel 1, and the background is added to channel 0 afterwards, which the merge puts
    // underneath. ImDrawList doesn't nest splits, so `body` must not split this list's channels
    // itself.
    ImDrawList* list = ImGui::GetWindowDrawList();
    const ImVec2 top = ImGui::GetCursorScreenPos();
    const float width = ImGui::GetContentRegionAvail().x;
    list->ChannelsSplit(2);
    list->ChannelsSetCurrent(1);
    ImGui::SetCursorScreenPos(ImVec2(top.x + margin, top.y + margin));
    ImGui::BeginGroup();
    // The bottom is left open because the height isn't known yet. Passing true intersects with the
    // current clip rectangle, so a card partly scrolled away still stays inside its window.
    ImGui::PushClipRect(top, ImVec2(top.x + width - margin, FLT_MAX), true);
    // The wrap position is window-local and counted from the cursor, which already stands `margin`
    // in from the left. Taking off two margins ends the text one margin before the right edge:
    // with a width of 800 and a margin of 14, lines are 772 wide.
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + width - 2 * margin);
    body();
    ImGui::PopTextWrapPos();
    ImGui::PopClipRect();
    ImGui::EndGroup();
    // Reads the rectangle of the group just ended, so no other item may be submitted between
    // EndGroup and this line.
    const float bottom = ImGui::GetItemRectMax().y + margin;
    list->ChannelsSetCurrent(0);
    list->AddRectFilled(top, ImVec2(top.x + width, bottom), styled(palette.window_bg), 12.0f);
    list->AddRect(top, ImVec2(top.x + width, bottom), styled(palette.border), 12.0f, 0, 1.0f);
    list->ChannelsMerge();
    // Layout continues from the card's bottom edge. The empty item of full width makes the window
    // count the margins as content, which moving the cursor alone doesn't do.
    ImGui::SetCursorScreenPos(ImVec2(top.x, bottom));
    ImGui::Dummy(ImVec2(width, 0.0f));
}

// A row scrolled out of view only takes its space (and is still logged).
bool skip_hidden_row(ImVec2 size, const std::string& name) {
    // Tests a rectangle of `size` at the cursor against the clip rectangle. The Dummy that
    // replaces the row must have the same size, or the scroll height would change as rows come
    // into view.
    if (ImGui::IsRectVisible(size)) return false;
    ImGui::Dummy(size);
    ImGui::LogText("%s\n", name.c_str());
    return true;
}

void file_icon(ImVec2 at, float box, float size) {
    icon_image(ImRect(at, ImVec2(at.x + box, at.y + box)), "file-text", size, kFileIcon);
}

void folder_file_row(const ThemePalette& palette, const PdfFileEntry& file,
                     std::optional<std::string>& open_request) {
    const ImVec2 size(ImGui::GetContentRegionAvail().x, 38.0f);
    if (skip_hidden_row(size, file.name)) return;
    // The id covers the whole path, so files with equal names stay apart although they share the
    // label "row".
    ImGui::PushID(file.path.c_str(), file.path.c_str() + file.path.size());
    const Response r = interact("row", size);
    ImGui::PopID();
    record_widget(r, WidgetRole::Button, file.name);
    ImDrawList* list = ImGui::GetWindowDrawList();
    const ImVec2 at = r.rect.Min;
    if (r.hovered) list->AddRectFilled(r.rect.Min, r.rect.Max, styled(palette.hover_bg), 8.0f);
    file_icon(ImVec2(at.x + 32, at.y + 9), 20.0f, 18.0f);
    std::string details = byte_size_text(file.size);
    // A file without a modification time shows its size alone.
    if (file.modified) details = format_relative_time(*file.modified) + std::string(kDot) + details;
    const ImVec2 details_size = text_size(kDetailsFont, details);
    // The details end 12 points before the right edge and the name gets the rest, less a gap of
    // 16. In a row from x 0 to 800 with details 120 wide, they start at 668 and the name may run
    // from 62 to 652.
    const float details_left = r.rect.Max.x - 12.0f - details_size.x;
    draw_text(list, kDetailsFont, ImVec2(details_left, at.y + 19 - details_size.y * 0.5f),
              styled(palette.text_secondary), details);
    // `storage` has to live as long as `name`, which may be a view into it.
    std::string storage;
    const std::string_view name = visual_order(file.name, storage);
    elide_text(list, ImVec2(at.x + 62, at.y + 19), name, FontId{13.0f, FontFamily::Medium},
               palette.text_primary, details_left - 16.0f - (at.x + 62));
    // Logs the name in its stored order, not in the visual order used for painting.
    ImGui::LogText("%s\n", file.name.c_str());
    // Only the tooltip uses the lossy text; the request below carries the path's bytes unchanged.
    if (r.hovered) hover_tooltip(base::utf8_lossy(file.path));
    if (r.clicked) open_request = file.path;
}

void folder_block_body(const ThemePalette& palette, const HomeState& home,
                       const std::string& folder, HomeRequests& requests) {
    const std::string name = folder_display_name(folder);
    gap(6.0f);
    pinned_folder_header(palette, name, folder, requests.unpin);
    const auto listing = std::find_if(home.folder_listings.begin(), home.folder_listings.end(),
                                      [&](const FolderListing& l) { return l.folder == folder; });
    // A pinned folder with no listing hasn't been scanned yet, which is a different state from a
    // listing without files.
    if (listing == home.folder_listings.end()) {
        home_status_line(palette.text_secondary, tr("Looking for PDFs…"));
        return;
    }
    // Checked before the empty case, since an unavailable folder may have no files either and
    // would otherwise be reported as holding no PDFs.
    if (listing->unavailable) {
        home_status_line(palette.text_secondary,
                         tr("This folder isn't available right now. It may have moved, or its "
                            "drive or cloud sync is offline."));
        return;
    }
    if (listing->files.empty()) {
        home_status_line(palette.text_secondary, tr("No PDFs in this folder yet"));
        return;
    }
    const bool expanded =
        std::ranges::find(home.expanded_folders, folder) != home.expanded_folders.end();
    const std::size_t shown = shown_rows(expanded, listing->files.size());
    for (std::size_t i = 0; i < shown; ++i) {
        folder_file_row(palette, listing->files[i], requests.open_folder_file);
    }
    // `found` can exceed the number of files listed, for example 100 listed of 250 found, so the
    // footer needs both.
    const FolderFooter footer = folder_footer(expanded, listing->files.size(), listing->found);
    if (footer.drawn)
        folder_list_footer(footer, folder, palette.text_muted, requests.toggle_expanded);
}

// Each folder's block in an id scope of its own: two folders show the same
// status line ("Looking for PDFs…") at once.
void folder_block(const ThemePalette& palette, const HomeState& home, const std::string& folder,
                  HomeRequests& requests) {
    ImGui::PushID(folder.c_str(), folder.c_str() + folder.size());
    folder_block_body(palette, home, folder, requests);
    ImGui::PopID();
}

// Whether the pointer is over the button.
bool remove_button(const ThemePalette& palette, const RecentFile& file, const ImRect& row,
                   std::optional<std::string>& remove_request) {
    // The 28-point square spans from 40 to 12 points before the row's right edge.
    const ImVec2 centre(row.Max.x - 26.0f, row.GetCenter().y);
    const ImRect square(ImVec2(centre.x - 14, centre.y - 14), ImVec2(centre.x + 14, centre.y + 14));
    // Must be called inside the row's id scope: this id is hashed on top of the path that
    // recent_row pushed.
    const std::string id = "remove:" + file.path;
    const Response r = interact_rect(ImGui::GetID(id.c_str()), square, false);
    record_widget(r, WidgetRole::Button, [&] {
        return fill_placeholders(tr("Remove {name} from Recent"), {{"name", file.name}});
    });
    ImDrawList* list = ImGui::GetWindowDrawList();
    if (r.hovered) list->AddRectFilled(square.Min, square.Max, styled(palette.active_bg), 6.0f);
    icon_image(ImRect(ImVec2(square.Min.x + 6, square.Min.y + 6),
                      ImVec2(square.Max.x - 6, square.Max.y - 6)),
               "x", 16.0f, palette.icon);
    if (r.hovered) hover_tooltip(tr("Remove from Recent"));
    if (r.clicked) remove_request = file.path;
    return r.hovered;
}

void recent_row(const ThemePalette& palette, const RecentFile& file, HomeRequests& requests) {
    const ImVec2 size(ImGui::GetContentRegionAvail().x, 46.0f);
    if (skip_hidden_row(size, file.name)) return;
    ImGui::PushID(file.path.c_str(), file.path.c_str() + file.path.size());
    // The remove button drawn over the row takes the pointer from it.
    ImGui::Dummy(size);
    // The rectangle is that of the Dummy just submitted, so no item may come between the two.
    const Response r = interact_rect(
        ImGui::GetID("recent"), ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax()), true);
    record_widget(r, WidgetRole::Button, file.name);
    const ButtonAnim anim = chrome_button_anim(ImGui::GetCurrentContext(), r);
    ImDrawList* list = ImGui::GetWindowDrawList();
    Color32 fill = palette.hover_bg;
    // When a hover has only begun, both animation values are still near zero and the blend would
    // be almost invisible, so the full hover colour is used. At hover 0.02 a hovered row gets all
    // of `hover_bg`; a row the pointer has left gets 2% of it as it fades out.
    if (!(r.hovered && anim.hover < 0.04f && anim.down < 0.04f)) {
        fill = mix(scale(palette.hover_bg, anim.hover), palette.active_bg, anim.down);
    }
    if (fill.a > 0) list->AddRectFilled(r.rect.Min, r.rect.Max, styled(fill), 8.0f);
    bool remove_hovered = false;
    // The plain rectangle test is needed because the remove button takes the hover from the row.
    // With `r.hovered` alone the button would vanish as soon as the pointer reached it.
    if (r.hovered || ImGui::IsMouseHoveringRect(r.rect.Min, r.rect.Max)) {
        remove_hovered = remove_button(palette, file, r.rect, requests.remove_recent);
    }
    ImGui::PopID();
    // The icon and texts shift down with the press; the fill and the remove button keep the
    // unshifted rectangle.
    const float dy = anim.down;
    const ImVec2 at(r.rect.Min.x, r.rect.Min.y + dy);
    file_icon(ImVec2(at.x + 10, at.y + 11), 24.0f, 22.0f);
    const std::string details =
        plural(file.pages, "{n} page", "{n} pages") + std::string(kDot) + byte_size_text(file.size);
    const ImVec2 details_size = text_size(kDetailsFont, details);
    // Ends 8 points left of the remove button's square. The room is kept while the button is
    // hidden, so the text doesn't jump on hover.
    const float details_left = r.rect.Max.x - 48.0f - details_size.x;
    draw_text(list, kDetailsFont, ImVec2(details_left, at.y + 23 - details_size.y * 0.5f),
              styled(palette.text_secondary), details);
    // In a row from x 0 to 800 with details 150 wide, these start at 602, which leaves 540 for the
    // name and the path.
    const float text_width_max = details_left - 16.0f - (at.x + 46);
    std::string name_storage, path_storage;
    elide_text(list, ImVec2(at.x + 46, at.y + 15), visual_order(file.name, name_storage),
               FontId{13.5f, FontFamily::Medium}, palette.text_primary, text_width_max);
    elide_text(list, ImVec2(at.x + 46, at.y + 32),
               visual_order(base::utf8_lossy(file.path), path_storage), FontId{11.0f},
               palette.text_muted, text_width_max);
    ImGui::LogText("%s\n", file.name.c_str());
    if (r.hovered && !remove_hovered) hover_tooltip(base::utf8_lossy(file.path));
    // A click on the remove button must not open the file as well.
    if (r.clicked && !remove_hovered) requests.open_recent = file.path;
}

}  // namespace

void toggle_expanded_folder(HomeState& home, const std::string& folder) {
    // std::erase removes all equal entries and returns how many, so a folder listed twice
    // collapses with one toggle, and it is added only when it was absent.
    if (std::erase(home.expanded_folders, folder) == 0) home.expanded_folders.push_back(folder);
}

void draw_home_cards(const ThemePalette& palette, HomeRequests& requests) {
    home_label(tr("Welcome to Tessolan"), semibold_font(24.0f), palette.text_primary);
    logged_card_text(tr("An open-source PDF workbench - local, private, and scriptable."),
                     FontId{14.0f}, palette.text_secondary);
    gap(14.0f);
    card(palette, 14.0f, [&] { start_card(palette.text_secondary, requests.command); });
    gap(22.0f);
    card(palette, 18.0f,
         [&] { recommended_tools_card(palette, requests.tool_group, requests.open_file); });
    gap(26.0f);
}

void draw_pinned_folders(const ThemePalette& palette, HomeState& home,
                         std::weak_ptr<ShellContext> shell, HomeRequests& requests) {
    // Runs before the blocks are drawn, so listings it takes over show in the same frame.
    start_pinned_folder_scan(home, std::move(shell), ImGui::GetTime());
    folders_header(requests.pin);
    gap(4.0f);
    if (home.pinned_folders.empty()) {
        logged_card_text(tr("Pin a folder to list its newest PDFs here, such as where your "
                            "scanner or a synced cloud drive saves them."),
                         FontId{}, palette.text_secondary);
    }
    // `folder` refers into the vector that unpinning shortens, which is why a block only records
    // the request.
    for (const std::string& folder : home.pinned_folders) {
        folder_block(palette, home, folder, requests);
    }
}

void draw_recent_files(const ThemePalette& palette, const std::vector<RecentFile>& recent,
                       HomeRequests& requests) {
    gap(26.0f);
    recent_header(recent, requests.clear_recent);
    gap(8.0f);
    if (recent.empty()) {
        logged_card_text(
            tr("Files you open in Tessolan appear here. Drop a PDF anywhere to open it."), FontId{},
            palette.text_secondary);
    }
    for (auto file = recent.begin(); file != recent.end(); ++file) {
        // A path listed again (a settings file may hold it twice) draws its
        // row in a scope of its own, apart from the row listed first.
        const auto earlier = std::count_if(recent.begin(), file, [&](const RecentFile& other) {
            return other.path == file->path;
        });
        // The first row of a path gets no extra scope, so its ids don't depend on later
        // duplicates. For /x/a.pdf, /x/b.pdf, /x/a.pdf only the third row is wrapped, with id 1.
        if (earlier > 0) ImGui::PushID(static_cast<int>(earlier));
        recent_row(palette, *file, requests);
        if (earlier > 0) ImGui::PopID();
    }
}

void draw_privacy_note(const ThemePalette& palette) {
    gap(20.0f);
    section_heading("Privacy");
    logged_card_text(tr("Tessolan works offline. No telemetry, no account, and no cloud processing "
                        "unless you add a provider."),
                     FontId{}, palette.text_secondary);
}

}  // namespace ts::ui
