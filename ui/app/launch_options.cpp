/*
 * Puts the application into a given state from a name and a text value. Two tables map names to
 * handler functions: one for options that act on the active document's tab, one for the rest.
 * apply_launch_option searches the document table first, then the application table, and returns
 * the handler's answer, where an empty optional means the value was taken and a string is the
 * refusal. Handlers that check a value do so before they store it, which is how a refusal leaves
 * the state alone. launch_option_adjustment changes nothing and only words what happens to a page
 * or zoom outside its range.
 */
#include "ui/app/launch_options.hpp"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <utility>

#include "engine/date_formats.hpp"
#include "engine/render_settings.hpp"
#include "engine/tool_catalog.hpp"
#include "ui/app/launch_dialogs.hpp"
#include "ui/page_tools/quick_tool.hpp"
#include "ui/settings/number_text.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/tab_state.hpp"
#include "ui/canvas/find.hpp"
#include "ui/canvas/find_bar.hpp"
#include "ui/canvas/navigation.hpp"
#include "ui/canvas/page_selection.hpp"
#include "ui/canvas/view_requests.hpp"
#include "ui/canvas/workspace.hpp"
#include "ui/canvas/zoom.hpp"
#include "ui/chrome/chrome_state.hpp"
#include "ui/comments/tool_state.hpp"
#include "ui/chrome/view_operations.hpp"
#include "ui/chrome/workspace_mode.hpp"
#include "ui/docking/dock_state.hpp"
#include "ui/i18n/languages.hpp"
#include "ui/motion/motion.hpp"
#include "ui/organize/page_ranges.hpp"
#include "ui/panels/panels_state.hpp"
#include "ui/preferences/applied_look.hpp"
#include "ui/preferences/theme_preference.hpp"
#include "ui/requests/area_scope.hpp"
#include "ui/settings/held_settings.hpp"
#include "ui/settings/user_settings.hpp"
#include "ui/shell/text_util.hpp"

namespace ts::ui {

namespace {

using Refusal = std::optional<std::string>;

// A filled Refusal is the failure and std::nullopt is success, so the handlers read the other way
// round from the parsers, whose empty result means failure.
Refusal refuse(std::string text) { return text; }

// "on"/"off" or "true"/"false" exactly; none for anything else.
std::optional<bool> switch_word(std::string_view value, std::string_view yes, std::string_view no) {
    // The answer says which word matched, not that something is on: tools-side passes "left" and
    // "right", combine-view "list" and "grid". Matching is exact, so "On" gives nothing.
    if (value == yes) return true;
    if (value == no) return false;
    return std::nullopt;
}

// Compares with workspace_mode_name, so the accepted words are exactly those names, case included.
// A mode missing from the array can't be chosen by name.
std::optional<WorkspaceMode> mode_named(std::string_view value) {
    static constexpr std::array<WorkspaceMode, 5> kModes = {
        WorkspaceMode::All, WorkspaceMode::Read, WorkspaceMode::Edit, WorkspaceMode::Convert,
        WorkspaceMode::Sign};
    for (const WorkspaceMode mode : kModes) {
        if (workspace_mode_name(mode) == value) return mode;
    }
    return std::nullopt;
}

// ---- Options on the active document ----

Refusal page_option(DocumentTab& tab, std::string_view value) {
    const auto number = parse_unsigned(value);
    if (!number) return number.error();
    // Typed pages count from 1 and the view's from 0, so "4" goes to index 3. Zero is kept at 0
    // because subtracting 1 from an unsigned zero would wrap to a huge page. The upper end isn't
    // checked here: page_adjustment tells the user about it.
    go_to_page(tab.view, *number == 0 ? 0 : *number - 1);
    return std::nullopt;
}

Refusal zoom_option(DocumentTab& tab, std::string_view value) {
    const auto factor = parse_percent(value);
    // The parser's own error is dropped for one text, so "0" and "nan" get the same answer.
    if (!factor) return refuse("zoom must be a percentage above 0");
    // The factor is 1.0 at 100%, so "150%" arrives as 1.5. A factor outside the zoom limits is not
    // refused here; zoom_adjustment words that case.
    zoom_at_center(tab.view, *factor);
    return std::nullopt;
}

Refusal find_option(DocumentTab& tab, std::string_view value) {
    // Created only when absent, so a find state that already exists keeps its other fields and
    // just gets a new input.
    if (!tab.view.find) tab.view.find = FindState{};
    tab.view.find->input = std::string(value);
    // Must follow the assignment above: the search text reaches start_find only through the view.
    start_find(tab.view, tab.caches.page_texts);
    return std::nullopt;
}

Refusal cover_option(DocumentTab& tab, std::string_view value) {
    const auto on = switch_word(value, "on", "off");
    if (!on) return refuse("cover must be on or off");
    // Only switching on needs the two-page view; "off" is taken in any layout. When both options
    // are given, `layout` therefore has to be applied before `cover`.
    if (*on && !tab.view.two_up)
        return refuse("switch to two-page view first to show the cover page");
    // An unchanged value returns here, so the view isn't settled again for nothing.
    if (tab.view.cover_page == *on) return std::nullopt;
    tab.view.cover_page = *on;
    // A cover page shifts which pages stand side by side, so the view is settled again at the page
    // it was on.
    settle_at(tab.view, tab.view.current_page);
    return std::nullopt;
}

// One word decides both flags, so this option also replaces whatever an earlier `continuous`
// option set.
Refusal layout_option(DocumentTab& tab, std::string_view value) {
    const auto layout = parse_page_layout(value);
    if (!layout) return refuse("layout must be single, continuous, two-up or two-page");
    set_page_layout(tab.view, layout->two_up, layout->continuous);
    return std::nullopt;
}

Refusal continuous_option(DocumentTab& tab, std::string_view value) {
    const auto on = switch_word(value, "on", "off");
    if (!on) return refuse("continuous must be on or off");
    // As for the cover, only a real change goes on to settle the view.
    if (tab.view.continuous == *on) return std::nullopt;
    tab.view.continuous = *on;
    settle_at(tab.view, tab.view.current_page);
    return std::nullopt;
}

Refusal rotate_option(DocumentTab& tab, std::string_view value) {
    const auto degrees = parse_unsigned(value, UINT16_MAX);
    // The limit handed to the parser refuses large numbers even when they are multiples of 90:
    // 65610 is 729 times 90 but lies above 65535.
    if (!degrees || *degrees % 90 != 0) return refuse("rotate: 0, 90, 180 or 270");
    // Full turns are dropped, so 450 is stored as 90 and 360 as 0. The remainder is below 360, so
    // the cast loses nothing.
    tab.view.view_rotation = static_cast<std::uint16_t>(*degrees % 360);
    return std::nullopt;
}

// Never refuses: any word but "off" switches the highlight on.
Refusal fields_option(DocumentTab& tab, std::string_view value) {
    tab.highlight_fields = value != "off";
    return std::nullopt;
}

// The flag is the inverse of the option: "off" hides the notice, and any other word brings it
// back.
Refusal notice_option(DocumentTab& tab, std::string_view value) {
    tab.notice_hidden = value == "off";
    return std::nullopt;
}

Refusal select_option(DocumentTab& tab, std::string_view value) {
    // The page count bounds the ranges, so page 0, or 11 in a ten-page document, is refused before
    // the selection is touched. The parsed pages count from 0: "5-3;1" gives 0, 2, 3 and 4.
    const auto pages = parse_page_ranges(value, tab.view.page_count);
    if (!pages) return pages.error().message();
    set_page_selection(tab, *pages);
    return std::nullopt;
}

Refusal comment_option(DocumentTab& tab, std::string_view value) {
    const std::size_t colon = value.find(':');
    if (colon == std::string_view::npos) return refuse("comment: PAGE:INDEX");
    // Both halves are trimmed, so " 2 : 0 " parses as 2 and 0.
    const auto page = parse_unsigned(trim(value.substr(0, colon)));
    const auto index = parse_unsigned(trim(value.substr(colon + 1)));
    if (!page || !index) return refuse("comment: PAGE:INDEX");
    // Both numbers are typed from 1 and stored from 0, with 0 treated like 1 to keep the unsigned
    // subtraction from wrapping. "2:0" is stored as page 1, comment 0.
    tab.comment_selection.selected =
        std::pair(*page == 0 ? 0 : *page - 1, *index == 0 ? 0 : *index - 1);
    tab.comment_selection.reveal_selected = true;
    return std::nullopt;
}

// "off" just clears the grid flag. Any other word goes through select_current_page, which leaves
// the grid showing with a page selected.
Refusal organize_option(DocumentTab& tab, std::string_view value) {
    if (value == "off") {
        tab.page_grid = false;
    } else {
        select_current_page(tab);
    }
    return std::nullopt;
}

// A percentage with trailing "%" signs as a factor within [low, high].
std::expected<float, std::string> bounded_percent(std::string_view value, double low, double high,
                                                  std::string_view range_error) {
    const auto number = parse_percent_number(value);
    // Text that isn't a number keeps the parser's message; only a number outside the bounds gets
    // the caller's range_error.
    if (!number) return std::unexpected(number.error());
    const double factor = *number / 100.0;
    // Both bounds are allowed: with 0.5 as low, "50" passes and "49" gives 0.49 and fails. A NaN
    // would pass both comparisons, so this relies on the parser having refused it. The check is
    // done in double, before the result is narrowed to float.
    if (factor < low || factor > high) return std::unexpected(std::string(range_error));
    return static_cast<float>(factor);
}

Refusal grid_zoom_option(DocumentTab& tab, std::string_view value) {
    const auto factor = bounded_percent(value, 0.5, 3.0, "grid-zoom must be between 50 and 300");
    if (!factor) return factor.error();
    // Stored as a factor, not a percentage: "250" becomes 2.5.
    tab.grid_zoom = *factor;
    return std::nullopt;
}

using DocumentOption = Refusal (*)(DocumentTab&, std::string_view);
// The size is part of the type and must grow with each new entry. Too small a number doesn't
// compile; too large a number leaves an entry with an empty name and a null function, which an
// empty option name would then match and call.
constexpr std::array<std::pair<std::string_view, DocumentOption>, 13> kDocumentOptions = {{
    {"page", page_option},
    {"zoom", zoom_option},
    {"find", find_option},
    {"cover", cover_option},
    {"layout", layout_option},
    {"fields", fields_option},
    {"rotate", rotate_option},
    {"select", select_option},
    {"notice", notice_option},
    {"comment", comment_option},
    {"organize", organize_option},
    {"grid-zoom", grid_zoom_option},
    {"continuous", continuous_option},
}};

// Sits in the application table because it needs the engine and the session, which a handler given
// just a tab can't reach. It therefore makes its own check for an open document, worded like the
// one in apply_launch_option. The form of the value is checked first, so "Ink" alone is refused
// with or without a document.
Refusal layer_option(const AreaScope& scope, const LaunchOptionRecords&, std::string_view value) {
    const std::size_t equals = value.find('=');
    if (equals == std::string_view::npos) return refuse("expected NAME=on|off");
    DocumentTab* tab = active_document_tab(scope.documents);
    if (!tab) return refuse("`layer` needs an open document");
    const std::string_view name = value.substr(0, equals);
    const engine::Session* session = session_of(scope.documents, tab->document_id);
    // Null when the document has no session; the loop below then doesn't run and the answer is the
    // "no layer named" refusal.
    const auto* layers = session ? &session->structure.inspected.layers : nullptr;
    std::optional<std::size_t> found;
    for (std::size_t at = 0; layers && at < layers->size(); ++at) {
        // Names must match exactly, and the first of several layers with the same name wins. The
        // engine is given the index, not the name.
        if ((*layers)[at].name == name) {
            found = at;
            break;
        }
    }
    if (!found) return fmt::format("no layer named {}", name);
    // Only "off" hides the layer; any other text after the first '=' shows it, even an empty one.
    const bool visible = value.substr(equals + 1) != "off";
    // Page images drawn with the old visibility are dropped only when the engine answers true.
    if (engine::set_layer_visible(scope.documents.engine, tab->document_id, *found, visible)) {
        invalidate_page_images(*tab);
    }
    return std::nullopt;
}

// ---- Values brought into range ----

std::optional<std::string> page_adjustment(const DocumentTab& tab, std::string_view value) {
    const auto number = parse_unsigned(value);
    // page_option refuses such a value itself, so there is no adjustment to report.
    if (!number) return std::nullopt;
    const std::uint64_t count = tab.view.page_count;
    if (*number == 0) return std::string("pages count from 1; showing page 1");
    // A count of 0 is left out, as there would be no last page to name. With 10 pages, "500" gives
    // "the document has 10 pages; showing page 10".
    if (count > 0 && *number > count) {
        return fmt::format("the document has {} page{}; showing page {}", count,
                           count == 1 ? "" : "s", count);
    }
    return std::nullopt;
}

std::optional<std::string> zoom_adjustment(std::string_view value) {
    const auto factor = parse_percent(value);
    if (!factor) return std::nullopt;
    // Rounds instead of truncating, because a factor such as 0.07 has no exact float form and its
    // product could end just below the whole percentage.
    const auto percent = [](float zoom) { return static_cast<long>(std::lround(zoom * 100.0f)); };
    // The limits themselves are used as given and bring no message.
    if (*factor < kMinZoom || *factor > kMaxZoom) {
        const float used = *factor < kMinZoom ? kMinZoom : kMaxZoom;
        return fmt::format("zoom goes from {}% to {}%; using {}%", percent(kMinZoom),
                           percent(kMaxZoom), percent(used));
    }
    return std::nullopt;
}

// ---- Application state ----

Refusal mode_option(const AreaScope& scope, const LaunchOptionRecords&, std::string_view value) {
    // An unknown word falls back to All instead of being refused, unlike `default-mode`.
    // "Sideways" thus sets All, and also stores it as the forced mode below.
    const WorkspaceMode mode = mode_named(value).value_or(WorkspaceMode::All);
    set_workspace_mode(scope, mode, false);
    scope.workspace.forced_mode = mode;
    return std::nullopt;
}

// Writes only the default; the mode in use now stays as it is.
Refusal default_mode_option(const AreaScope& scope, const LaunchOptionRecords&, std::string_view value) {
    const auto mode = mode_named(value);
    if (!mode) return refuse("default-mode must be all, read, edit, convert or sign");
    scope.workspace.default_mode = *mode;
    return std::nullopt;
}

Refusal tool_option(const AreaScope& scope, const LaunchOptionRecords&, std::string_view value) {
    const engine::ToolGroup* group = engine::tool_group(value);
    if (!group) return fmt::format("unknown tool {}", value);
    // Opening a group does more than store its id: with a document open, `organize` turns the page
    // grid on and `fill_sign` turns it off again.
    open_tools_pane(scope, group->id);
    return std::nullopt;
}

Refusal left_option(const AreaScope& scope, const LaunchOptionRecords&, std::string_view value) {
    // Only "closed" closes the panel. Opening also queues a reveal; closing queues none.
    scope.workspace.tools_panel_open = value != "closed";
    if (scope.workspace.tools_panel_open) scope.workspace.panel_reveal_queue.push_back(PanelId::Tools);
    return std::nullopt;
}

Refusal tools_option(const AreaScope&, const LaunchOptionRecords& records, std::string_view value) {
    records.panels.tool_lists_expanded = value != "collapsed";
    return std::nullopt;
}

// The value is ignored. Only the active index is cleared, so the tabs stay in the list.
Refusal home_option(const AreaScope& scope, const LaunchOptionRecords&, std::string_view) {
    scope.documents.active_tab.reset();
    return std::nullopt;
}

Refusal panel_option(const AreaScope& scope, const LaunchOptionRecords&, std::string_view value) {
    // The position in this list is the number stored in side_panel ("tags" is 8), so a new name
    // belongs at the place its panel number demands, not just anywhere.
    static constexpr std::array<std::string_view, 11> kPanels = {
        "comments",   "bookmarks",     "pages", "fields", "layers", "attachments",
        "signatures", "accessibility", "tags",  "search", "compare"};
    if (value == "none") {
        // No reveal is queued here, as there is no side panel to bring forward.
        scope.workspace.side_panel = kNoSidePanel;
        return std::nullopt;
    }
    for (std::size_t at = 0; at < kPanels.size(); ++at) {
        if (kPanels[at] != value) continue;
        scope.workspace.side_panel = static_cast<std::uint8_t>(at);
        scope.workspace.panel_reveal_queue.push_back(PanelId::Inspector);
        return std::nullopt;
    }
    return fmt::format("unknown panel {}", value);
}

Refusal quick_option(const AreaScope& scope, const LaunchOptionRecords& records, std::string_view value) {
    // The number of custom stamps bounds the index in names like custom-stamp-1: with two stamps,
    // 0 and 1 are accepted and 2 is refused.
    const auto tool = parse_quick_tool(value, scope.user_settings.custom_stamps.size());
    if (!tool) return tool.error();
    scope.workspace.page_tool = *tool;
    if (tool->kind == PageToolKind::Comment) {
        // A comment tool is also remembered as the current one of its group, so the group follows
        // what was chosen here. "callout", for example, writes 14 into group 0.
        records.comment_tools.group_tools[comment_tool_group(tool->sub)] = tool->sub;
    }
    return std::nullopt;
}

// Never refuses: open_launch_dialog gives no answer to pass on, and an unknown name ends up at the
// About dialog.
Refusal dialog_option(const AreaScope& scope, const LaunchOptionRecords& records, std::string_view value) {
    open_launch_dialog(scope, records, value);
    return std::nullopt;
}

// The value is the text to search for, so an empty one still opens the palette.
Refusal palette_option(const AreaScope&, const LaunchOptionRecords& records, std::string_view value) {
    records.chrome.palette_open = true;
    records.chrome.palette_query = std::string(value);
    return std::nullopt;
}

Refusal author_option(const AreaScope&, const LaunchOptionRecords& records, std::string_view value) {
    records.comment_tools.author = std::string(value);
    return std::nullopt;
}

Refusal language_option(const AreaScope& scope, const LaunchOptionRecords&, std::string_view value) {
    const auto language = resolve_language_setting(value);
    if (!language) return language_choices_message();
    // Stores the resolved form, not the text that was typed.
    scope.user_settings.language = std::string(*language);
    return std::nullopt;
}

Refusal theme_option(const AreaScope& scope, const LaunchOptionRecords& records, std::string_view value) {
    // The position is the stored preference: system 0, light 1, dark 2. The match is exact, so
    // "Dark" is refused.
    static constexpr std::array<std::string_view, 3> kThemes = {"system", "light", "dark"};
    for (std::size_t at = 0; at < kThemes.size(); ++at) {
        if (kThemes[at] != value) continue;
        set_theme_preference(records.look, scope, static_cast<std::uint8_t>(at));
        return std::nullopt;
    }
    return refuse("theme must be light, dark, or system");
}

Refusal scroll_speed_option(const AreaScope& scope, const LaunchOptionRecords&, std::string_view value) {
    static constexpr std::array<std::string_view, 3> kSpeeds = {"slow", "normal", "fast"};
    for (std::size_t at = 0; at < kSpeeds.size(); ++at) {
        // Case doesn't matter here, unlike in theme_option: "FAST" stores 2.
        if (!ascii_iequals(kSpeeds[at], value)) continue;
        scope.settings.scroll_speed = static_cast<std::uint8_t>(at);
        return std::nullopt;
    }
    return refuse("scroll_speed must be slow, normal, or fast");
}

Refusal animation_option(const AreaScope& scope, const LaunchOptionRecords&, std::string_view value) {
    const auto effects = parse_animation_effects(value);
    if (!effects) return refuse("animation_effects must be system, on, or off");
    scope.settings.animation_effects = static_cast<std::uint8_t>(*effects);
    return std::nullopt;
}

Refusal ui_scale_option(const AreaScope& scope, const LaunchOptionRecords&, std::string_view value) {
    auto scale = parse_ui_scale(value);
    if (!scale) return std::move(scale.error());
    scope.settings.ui_scale = *scale;
    return std::nullopt;
}

Refusal tools_side_option(const AreaScope&, const LaunchOptionRecords& records, std::string_view value) {
    const auto left = switch_word(value, "left", "right");
    if (!left) return refuse("tools-side must be left or right");
    // The setter's flag means the right side, hence the negation: "left" passes false. The move
    // can fail by itself, and its error then becomes the refusal.
    if (auto moved = set_tools_panel_side(records.docking, !*left); !moved) return moved.error();
    return std::nullopt;
}

Refusal default_zoom_option(const AreaScope& scope, const LaunchOptionRecords&, std::string_view value) {
    const ZoomSetting current{scope.documents.default_view.zoom_mode,
                              scope.documents.default_view.zoom};
    // The parser is given the current mode and factor and returns both, so they are written back
    // as a pair. "200" gives the custom mode with factor 2.0.
    const auto setting = parse_zoom_setting(current, value);
    if (!setting) {
        return refuse("default-zoom must be fit-width, fit-page or a percentage from 8 to 6400");
    }
    scope.documents.default_view.zoom_mode = setting->mode;
    scope.documents.default_view.zoom = setting->factor;
    return std::nullopt;
}

// Sets both default flags, so a `default-continuous` meant to differ from the layout word has to
// be applied after this one. Only the defaults are written, not the view of an open tab.
Refusal default_layout_option(const AreaScope& scope, const LaunchOptionRecords&, std::string_view value) {
    const auto layout = parse_page_layout(value);
    if (!layout) return refuse("default-layout must be single, continuous, two-up or two-page");
    scope.documents.default_view.two_up = layout->two_up;
    scope.documents.default_view.continuous = layout->continuous;
    return std::nullopt;
}

Refusal default_continuous_option(const AreaScope& scope, const LaunchOptionRecords&, std::string_view value) {
    const auto on = switch_word(value, "on", "off");
    if (!on) return refuse("default-continuous must be on or off");
    scope.documents.default_view.continuous = *on;
    return std::nullopt;
}

Refusal date_format_option(const AreaScope& scope, const LaunchOptionRecords&, std::string_view value) {
    // The engine checks the pattern; its own error text is passed on unchanged.
    auto stored = engine::set_date_format(scope.documents.engine, value);
    if (!stored) return std::move(stored.error());
    return std::nullopt;
}

Refusal date_language_option(const AreaScope& scope, const LaunchOptionRecords&, std::string_view value) {
    // "auto" is no language code: it is passed as an empty optional, which leaves the engine
    // without a fixed date language.
    const std::optional<std::string_view> code =
        value == "auto" ? std::nullopt : std::optional(value);
    auto stored = engine::find_date_language(scope.documents.engine, code);
    if (!stored) return std::move(stored.error());
    return std::nullopt;
}

Refusal combine_view_option(const AreaScope& scope, const LaunchOptionRecords&, std::string_view value) {
    const auto list = switch_word(value, "list", "grid");
    if (!list) return refuse("combine-view must be grid or list");
    // The stored number is 1 for the list and 0 for the grid.
    scope.user_settings.combine_view = *list ? 1 : 0;
    return std::nullopt;
}

Refusal combine_zoom_option(const AreaScope& scope, const LaunchOptionRecords&, std::string_view value) {
    const auto factor = bounded_percent(value, 0.6, 2.0, "combine-zoom must be between 60 and 200");
    if (!factor) return factor.error();
    scope.user_settings.combine_zoom = *factor;
    return std::nullopt;
}

// Writes through the reference only once the word has matched, so a refusal leaves the flag as it
// was.
Refusal true_false_option(bool& flag, std::string_view value, std::string_view error) {
    const auto on = switch_word(value, "true", "false");
    if (!on) return std::string(error);
    flag = *on;
    return std::nullopt;
}

Refusal flatten_option(const AreaScope& scope, const LaunchOptionRecords&, std::string_view value) {
    return true_false_option(scope.user_settings.flatten_fill_sign, value,
                             "flatten-fill-sign must be true or false");
}

Refusal title_bar_option(const AreaScope&, const LaunchOptionRecords& records, std::string_view value) {
    return true_false_option(records.chrome.system_title_bar, value,
                             "system-title-bar must be true or false");
}

Refusal hover_option(const AreaScope&, const LaunchOptionRecords& records, std::string_view value) {
    const auto on = switch_word(value, "true", "false");
    if (!on) return std::string("hide-empty-highlight-hover must be true or false");
    records.comment_tools.hide_empty_highlight_hover = *on;
    return std::nullopt;
}

using AppOption = Refusal (*)(const AreaScope&, const LaunchOptionRecords&, std::string_view);
// The size has to match the entries here too. Names are compared exactly, and the spelling is
// mixed: scroll_speed and animation_effects have underscores where the other compound names have
// hyphens.
constexpr std::array<std::pair<std::string_view, AppOption>, 28> kAppOptions = {{
    {"layer", layer_option},
    {"mode", mode_option},
    {"default-mode", default_mode_option},
    {"tool", tool_option},
    {"left", left_option},
    {"tools", tools_option},
    {"home", home_option},
    {"panel", panel_option},
    {"quick", quick_option},
    {"dialog", dialog_option},
    {"palette", palette_option},
    {"author", author_option},
    {"language", language_option},
    {"theme", theme_option},
    {"scroll_speed", scroll_speed_option},
    {"animation_effects", animation_option},
    {"ui-scale", ui_scale_option},
    {"tools-side", tools_side_option},
    {"default-zoom", default_zoom_option},
    {"default-layout", default_layout_option},
    {"default-continuous", default_continuous_option},
    {"date-format", date_format_option},
    {"date-language", date_language_option},
    {"combine-view", combine_view_option},
    {"combine-zoom", combine_zoom_option},
    {"flatten-fill-sign", flatten_option},
    {"system-title-bar", title_bar_option},
    {"hide-empty-highlight-hover", hover_option},
}};

}  // namespace

std::optional<std::string> apply_launch_option(const AreaScope& scope,
                                               const LaunchOptionRecords& records,
                                               std::string_view name, std::string_view value) {
    for (const auto& [option, apply] : kDocumentOptions) {
        if (option != name) continue;
        DocumentTab* tab = active_document_tab(scope.documents);
        // Checked before the value is looked at, so without a document even a malformed value gets
        // this answer.
        if (!tab) return fmt::format("`{}` needs an open document", name);
        return apply(*tab, value);
    }
    for (const auto& [option, apply] : kAppOptions) {
        if (option == name) return apply(scope, records, value);
    }
    // Reached when neither table holds the exact name; "Page" and an empty name both end here.
    return fmt::format("unknown option {}", name);
}

std::optional<std::string> launch_option_adjustment(const Documents& documents,
                                                    std::string_view name,
                                                    std::string_view value) {
    const DocumentTab* tab = active_document_tab(documents);
    if (!tab) return std::nullopt;  // refused: needs an open document
    if (name == "page") return page_adjustment(*tab, value);
    // Zoom limits are the same for every document, so the tab isn't passed; a document must still
    // be open, because without one the option is refused.
    if (name == "zoom") return zoom_adjustment(value);
    return std::nullopt;
}

}  // namespace ts::ui
