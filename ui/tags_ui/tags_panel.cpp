/*
 * Reads a document's structure tags into cached lists and draws them as a searchable, collapsible
 * tree with an editor for the selected tag. The caller first gets the tree and the selected tag's
 * content from the two cached functions, whose results stay the same until the document, its edit
 * count or, for content, the tag changes. show_tags_panel then works from those lists: it settles
 * the selection, chooses the rows, draws the list and then the selected tag's section. What must
 * last between frames is kept in TagsPanelState. The panel does not change the document: a page to
 * show or an edit to apply goes back in TagsPanelResult.
 */
#include "ui/tags_ui/tags_panel.hpp"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "a11y/marked_text.hpp"
#include "base/white_space.hpp"
#include "ui/i18n/composed_labels.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/tags_ui/tag_properties.hpp"
#include "ui/theme/icons.hpp"
#include "ui/toolkit/color.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/toolkit/widget_tree.hpp"
#include "ui/widgets/fitted_buttons.hpp"

namespace ts::ui {

namespace {

namespace edits = engine::edits;

constexpr float kTagIndentStep = 12.0f;
// Deeper tags share the indent of level 8, which is 8 * 12 = 96, so their labels keep some width.
constexpr std::uint64_t kTagIndentLevels = 8;
constexpr float kTagDisclosureSize = 18.0f;

using TagIndexMap = std::unordered_map<cos::Reference, std::size_t, a11y::ReferenceHash>;

// The query must already be in lower case; only the tag's own texts are lowered here.
bool tag_matches(const TagEntry& entry, std::string_view query) {
    if (root_lower(entry.tag_type).find(query) != std::string::npos) return true;
    return entry.title && root_lower(*entry.title).find(query) != std::string::npos;
}

// Gives the matching tags and their ancestors, so a match is shown in its place in the tree.
// Collapsed tags play no part: a match below one is still shown.
std::vector<std::size_t> searched_tag_rows(const std::vector<TagEntry>& tags,
                                           std::string_view query) {
    TagIndexMap index_of;
    index_of.reserve(tags.size());
    // emplace keeps the first index should a reference occur twice.
    for (std::size_t i = 0; i < tags.size(); ++i) index_of.emplace(tag_reference(tags[i]), i);
    std::vector<bool> shown(tags.size(), false);
    for (std::size_t i = 0; i < tags.size(); ++i) {
        if (!tag_matches(tags[i], query)) continue;
        shown[i] = true;
        std::optional<cos::Reference> parent = tags[i].parent;
        // Stops at an ancestor that is already shown, because the walk that showed it went on
        // upwards from there. With Document 0, Sect 1 and two matching P tags 2 and 3 below it,
        // the first match shows 2, 1 and 0, the second shows 3 and stops at 1. A loop of parents
        // ends the same way, and the step limit bounds a very long chain.
        for (std::size_t step = 0; parent && step < kTagAncestorSteps; ++step) {
            const auto found = index_of.find(*parent);
            if (found == index_of.end() || shown[found->second]) break;
            shown[found->second] = true;
            parent = tags[found->second].parent;
        }
    }
    std::vector<std::size_t> rows;
    // Collected in list order, so a parent comes before its children whichever of them matched.
    for (std::size_t i = 0; i < tags.size(); ++i)
        if (shown[i]) rows.push_back(i);
    return rows;
}

bool tag_has_children(const std::vector<TagEntry>& tags, std::size_t index) {
    // Children follow their parent directly in the depth-first list.
    return index + 1 < tags.size() && tags[index + 1].parent == tag_reference(tags[index]);
}

// The selected tag's index, from last frame's place when it still holds.
std::optional<std::size_t> find_selected_tag(TagsPanelState& state,
                                             const std::vector<TagEntry>& tags) {
    if (!state.selected) return std::nullopt;
    // The stored index is only a hint, checked against the reference: usually one comparison is
    // enough, and after an edit has moved the tag the loop below finds its new place and stores
    // it.
    if (state.selected_index < tags.size() &&
        tag_reference(tags[state.selected_index]) == *state.selected)
        return state.selected_index;
    for (std::size_t i = 0; i < tags.size(); ++i) {
        if (tag_reference(tags[i]) != *state.selected) continue;
        state.selected_index = i;
        return i;
    }
    // The tag is no longer in the tree. state.selected is left as it was, so the caller has to
    // choose another.
    return std::nullopt;
}

// The result refers either to state.shown or to `uncached`, so the caller must keep `uncached`
// alive, and state.shown unchanged, for as long as it uses the rows.
const std::vector<std::size_t>& tag_rows_for(TagsPanelState& state,
                                             const std::vector<TagEntry>& tags,
                                             const std::string& query,
                                             std::vector<std::size_t>& uncached) {
    // Only a tree the state itself holds may be kept: another could later
    // live at the same address.
    const bool owned = state.tree_cache && state.tree_cache->tags.get() == &tags;
    if (!owned) {
        uncached = shown_tag_rows(tags, query, state.collapsed);
        return uncached;
    }
    ShownTagRows* shown = state.shown ? &*state.shown : nullptr;
    // The rows depend on the tree, the query and the collapsed set, and a change in one of them
    // builds them anew. A tag collapsed while the list is drawn therefore changes the rows on the
    // next frame, not under the loop that is reading them.
    if (!shown || shown->tags.get() != &tags || shown->query != query ||
        shown->collapsed != state.collapsed) {
        // Keeps a share of the tree, so its address cannot be reused by another tree while these
        // rows are stored.
        state.shown = ShownTagRows{state.tree_cache->tags, query, state.collapsed,
                                   shown_tag_rows(tags, query, state.collapsed)};
    }
    return state.shown->rows;
}

void tag_list_row(const ThemePalette& palette, const std::vector<TagEntry>& tags, std::size_t index,
                  bool searching, bool unsaved, TagsPanelState& state, TagsPanelResult& result) {
    const TagEntry& entry = tags[index];
    const cos::Reference ref = tag_reference(entry);
    // The index keeps widget IDs apart, since many rows can have the same label, such as "P".
    ImGui::PushID(static_cast<int>(index));
    const float x = ImGui::GetCursorPosX();
    // A tag at depth 3 starts 36 further right, one at depth 20 starts 96 further right.
    ImGui::SetCursorPosX(x + kTagIndentStep *
                                 static_cast<float>(std::min(entry.depth, kTagIndentLevels)));
    const float top = ImGui::GetCursorPosY();
    // Lowers the small button to the middle of the row; the cursor goes back to `top` before the
    // label is drawn.
    ImGui::SetCursorPosY(top + (kTagRowHeight - kTagDisclosureSize) / 2);
    // A search ignores the collapsed set, so the arrows would do nothing and are left out.
    if (!searching && tag_has_children(tags, index)) {
        const bool collapsed = state.collapsed.contains(ref);
        if (icon_button(collapsed ? "chevron-right" : "chevron-down", kTagDisclosureSize, false,
                        tr(collapsed ? "Expand tag" : "Collapse tag"))
                .clicked) {
            if (collapsed) {
                state.collapsed.erase(ref);
            } else {
                state.collapsed.insert(ref);
            }
        }
    } else {
        // Takes the same room as the button, so labels at one depth line up whether or not the tag
        // has children.
        ImGui::Dummy(ImVec2(kTagDisclosureSize, kTagDisclosureSize));
    }
    ImGui::SameLine();
    ImGui::SetCursorPosY(top);
    const bool selected = state.selected == ref;
    const std::string label = tag_row_label(entry) + "##tag-row";
    ImGui::PushStyleColor(ImGuiCol_Text, to_imgui(palette.text_primary));
    // Choosing another tag overwrites state.edited, so the other rows cannot be clicked while
    // there are unsaved texts.
    const ImGuiSelectableFlags flags =
        unsaved && !selected ? ImGuiSelectableFlags_Disabled : ImGuiSelectableFlags_None;
    if (ImGui::Selectable(imgui_label(label).c_str(), selected, flags,
                          ImVec2(0.0f, kTagRowHeight))) {
        // The reference, its index and the texts change together; texts left from the tag before
        // would look like unsaved changes to this one.
        state.selected = ref;
        state.selected_index = index;
        state.edited = tag_properties_of(entry);
        // A tag without a page leaves the request empty, and the view stays where it is.
        result.go_to_page = entry.page_index;
    }
    ImGui::PopStyleColor();
    ImGui::PopID();
}

void tag_list(const ThemePalette& palette, const std::vector<TagEntry>& tags,
              const std::vector<std::size_t>& rows, bool searching, bool unsaved,
              TagsPanelState& state, TagsPanelResult& result) {
    // The clipper works out from this pitch which rows are in view, so it must equal the height a
    // drawn row takes, spacing included.
    const float pitch = kTagRowHeight + ImGui::GetStyle().ItemSpacing.y;
    const float room =
        std::max(kTagListMinHeight, ImGui::GetContentRegionAvail().y - kTagSectionReserve);
    // A short list takes only the height of its rows; a long one stops at `room` and scrolls,
    // which leaves space for the editor below.
    const float height = std::min(room, pitch * static_cast<float>(rows.size()));
    // A search without a match has no rows, and ImGui takes a height of 0 as all the space that is
    // left, so at least 1 is passed.
    if (ImGui::BeginChild("tags-tree", ImVec2(0.0f, std::max(1.0f, height)), false)) {
        ImGuiListClipper clipper;
        // The clipper counts in int, so the number of rows is capped before the conversion.
        clipper.Begin(static_cast<int>(std::min<std::size_t>(rows.size(), INT32_MAX)), pitch);
        while (clipper.Step()) {
            for (int row = clipper.DisplayStart; row < clipper.DisplayEnd; ++row)
                tag_list_row(palette, tags, rows[static_cast<std::size_t>(row)], searching, unsaved,
                             state, result);
        }
    }
    // Called whatever BeginChild returned, as ImGui requires for child windows.
    ImGui::EndChild();
}

// Page indexes start at 0: index 0 gives "Go to page 1". The number goes in by placeholder, so a
// translation can put it where its language needs it.
std::string tag_page_text(std::uint64_t page_index) {
    return fill_placeholders(tr("Go to page {p}"), {{"p", std::to_string(page_index + 1)}});
}

void tag_content_lines(const std::vector<TagContentItem>& content, TagsPanelResult& result) {
    for (std::size_t i = 0; i < content.size(); ++i) {
        // Two items can have the same line, so the position tells their widgets apart.
        ImGui::PushID(static_cast<int>(i));
        const std::string line = tag_content_line(content[i]) + "##tag-content";
        if (ImGui::Selectable(imgui_label(line).c_str(), false))
            result.go_to_page = content[i].page_index;
        ImGui::PopID();
    }
}

// Gives at most one edit per frame, the first that applies in the order save, earlier, later,
// artifact.
std::optional<engine::DocumentEdit> chosen_tag_edit(const TagEditorClicks& clicks,
                                                    const TagsPanelState& state,
                                                    const std::vector<TagEntry>& tags,
                                                    std::size_t index,
                                                    const TagSiblings& siblings) {
    const TagEntry& tag = tags[index];
    const engine::ElementId element{tag.number, tag.generation};
    const auto element_of = [&](std::size_t at) {
        return engine::ElementId{tags[at].number, tags[at].generation};
    };
    if (clicks.save) return build_tag_properties_edit(state.edited, tag);
    // The sibling is tested as well as the click because its index is read on the next line.
    // Moving earlier names the previous sibling with false, moving later the next one with true.
    if (clicks.earlier && siblings.previous)
        return edits::MoveTag{element, element_of(*siblings.previous), false};
    if (clicks.later && siblings.next)
        return edits::MoveTag{element, element_of(*siblings.next), true};
    if (clicks.artifact) return edits::MarkContentArtifact{element};
    return std::nullopt;
}

void selected_tag_section(const ThemePalette& palette, const std::vector<TagEntry>& tags,
                          std::size_t index, const std::vector<TagContentItem>& content,
                          bool editable, bool unsaved, TagsPanelState& state,
                          TagsPanelResult& result) {
    const TagEntry& tag = tags[index];
    ImGui::PushStyleColor(ImGuiCol_Text, to_imgui(palette.text_muted));
    ImGui::TextUnformatted(imgui_text(tag_row_label(tag)).c_str());
    ImGui::PopStyleColor();
    if (tag.page_index) {
        const std::string go = tag_page_text(*tag.page_index) + "##tag-go-to-page";
        if (fitted_button(go)) result.go_to_page = tag.page_index;
    }
    const TagSiblings siblings = tag_siblings(tags, index);
    // Worked out before the boxes are drawn, from the texts as the frame began, so a first typed
    // letter turns the save button on in the next frame.
    const TagButtonStates states =
        tag_button_states(editable, unsaved, !state.edited.tag_type.empty(),
                          siblings.previous.has_value(), siblings.next.has_value());
    tag_property_rows(state.edited, editable);
    TagEditorClicks clicks;
    tag_save_revert_row(states, clicks);
    tag_action_row(states, clicks);
    // Only the boxes go back to the tag's present texts; no edit is made for it.
    if (clicks.revert) state.edited = tag_properties_of(tag);
    result.edit = chosen_tag_edit(clicks, state, tags, index, siblings);
    ImGui::Separator();
    // Drawn last, so a click on a content line takes the place of a page request set earlier in
    // the frame.
    tag_content_lines(content, result);
}

}  // namespace

// The document and its edit count form the key, so the tree is read once per edit and not once per
// frame. A caller that still holds the old list can go on using it after a new one is stored.
SharedTagTree cached_tag_tree(TagsPanelState& state, const engine::Session& session) {
    if (state.tree_cache && state.tree_cache->document == session.id &&
        state.tree_cache->revision == session.edit_count)
        return state.tree_cache->tags;
    // A session without a document gives an empty list, which is cached like the others.
    auto tags = std::make_shared<const std::vector<TagEntry>>(
        session.document ? a11y::read_tag_tree(*session.document) : std::vector<TagEntry>{});
    state.tree_cache = TagTreeCache{session.id, session.edit_count, tags};
    return tags;
}

SharedTagContent cached_tag_content(TagsPanelState& state, const engine::Session& session) {
    // One shared empty list, so frames without a selection allocate nothing and leave the stored
    // content alone.
    static const SharedTagContent none = std::make_shared<const std::vector<TagContentItem>>();
    if (!state.selected) return none;
    const cos::Reference tag = *state.selected;
    // The tag belongs to the key too, so choosing another one reads its content at once, without
    // an edit.
    if (state.content_cache && state.content_cache->document == session.id &&
        state.content_cache->revision == session.edit_count && state.content_cache->tag == tag)
        return state.content_cache->items;
    std::vector<TagContentItem> items;
    if (session.document) {
        // A tag whose content cannot be listed shows none.
        auto listed = a11y::tag_marked_contents(*session.document, tag.number, tag.generation);
        if (listed) items = std::move(*listed);
    }
    // A failed listing is stored as an empty list, so it is not tried again each frame but only
    // once the key changes.
    auto shared = std::make_shared<const std::vector<TagContentItem>>(std::move(items));
    state.content_cache = TagContentCache{session.id, session.edit_count, tag, shared};
    return shared;
}

// Lists the indexes of the tags to draw, in tree order. With depths 0, 1, 2, 2, 1 and the tag at
// index 1 collapsed, indexes 2 and 3 are deeper and are skipped, and the result is 0, 1, 4.
std::vector<std::size_t> shown_tag_rows(const std::vector<TagEntry>& tags, std::string_view query,
                                        const std::set<cos::Reference>& collapsed) {
    if (!query.empty()) return searched_tag_rows(tags, query);
    std::vector<std::size_t> rows;
    rows.reserve(tags.size());
    std::optional<std::uint64_t> hiding_below;
    for (std::size_t i = 0; i < tags.size(); ++i) {
        // Holds the depth of the collapsed tag being passed. The first entry no deeper than it
        // ends the hidden span, is shown, and may itself start the next span.
        if (hiding_below) {
            if (tags[i].depth > *hiding_below) continue;
            hiding_below.reset();
        }
        rows.push_back(i);
        // Asked only for tags that are shown: a collapsed tag inside a hidden span stays in the
        // set and counts again once its ancestor is opened.
        if (!collapsed.empty() && collapsed.contains(tag_reference(tags[i])))
            hiding_below = tags[i].depth;
    }
    return rows;
}

// Finds the neighbours a tag can change places with under the same parent. A tag without a parent,
// or an index past the end, has neither, which turns both move buttons off.
TagSiblings tag_siblings(const std::vector<TagEntry>& tags, std::size_t index) {
    TagSiblings siblings;
    if (index >= tags.size() || !tags[index].parent) return siblings;
    const TagEntry& tag = tags[index];
    // Siblings share the depth; a shallower entry ends the parent's span.
    for (std::size_t i = index; i-- > 0;) {
        // Deeper entries are descendants of an earlier sibling and are stepped over. With depths
        // 0, 1, 2, 1, the search back from index 3 passes index 2 and finds index 1, if both have
        // the same parent.
        if (tags[i].depth < tag.depth) break;
        if (tags[i].depth == tag.depth && tags[i].parent == tag.parent) {
            siblings.previous = i;
            break;
        }
    }
    for (std::size_t i = index + 1; i < tags.size(); ++i) {
        // Going forward, the tag's own descendants come first and are stepped over in the same
        // way.
        if (tags[i].depth < tag.depth) break;
        if (tags[i].depth == tag.depth && tags[i].parent == tag.parent) {
            siblings.next = i;
            break;
        }
    }
    return siblings;
}

// An empty title counts as none, so the row reads "P" and not "P · " with nothing after it.
std::string tag_row_label(const TagEntry& entry) {
    if (!entry.title || entry.title->empty()) return entry.tag_type;
    return entry.tag_type + " · " + *entry.title;
}

// The page and the text are each added only if present. Text of nothing but white space is trimmed
// to nothing and adds no separator.
std::string tag_content_line(const TagContentItem& item) {
    std::string line = "MCID " + std::to_string(item.mcid);
    if (item.page_index) line += " · " + tag_page_text(*item.page_index);
    const std::string_view text = base::trim_white_space(item.text);
    if (!text.empty()) line += " · " + std::string(text);
    return line;
}

// Replaces the texts being edited with those of the chosen tag. If the tag is not in the list, it
// returns false and the state stays as it was.
bool select_tag(TagsPanelState& state, const std::vector<TagEntry>& tags, cos::Reference tag) {
    for (std::size_t i = 0; i < tags.size(); ++i) {
        if (tag_reference(tags[i]) != tag) continue;
        state.selected = tag;
        state.selected_index = i;
        state.edited = tag_properties_of(tags[i]);
        return true;
    }
    return false;
}

TagsPanelResult show_tags_panel(const ThemePalette& palette, engine::DocumentId document,
                                const std::vector<TagEntry>& tags,
                                const std::vector<TagContentItem>& content, TagsPanelState& state,
                                bool editable) {
    TagsPanelResult result;
    // References such as 7 0 can occur in two documents, so a selection or collapsed set kept from
    // the last one could fit the wrong tags. The caches need no clearing here, because the
    // document is part of their keys.
    if (state.document != document) {
        state.document = document;
        state.selected.reset();
        state.search.clear();
        state.collapsed.clear();
        state.edited = TagPropertyTexts{};
    }
    if (tags.empty()) {
        ImGui::TextUnformatted(
            std::string(tr("This document has no editable structure tags.")).c_str());
        return result;
    }
    std::optional<std::size_t> selected = find_selected_tag(state, tags);
    // Reached on the first frame of a document and after an edit that removed the selected tag.
    // The first tag is chosen, so the section below has a tag to show.
    if (!selected) {
        state.selected = tag_reference(tags.front());
        state.selected_index = 0;
        state.edited = tag_properties_of(tags.front());
        selected = 0;
    }
    const std::string find_label(tr("Find a tag"));
    ImGui::TextUnformatted(imgui_text(find_label).c_str());
    ImGui::SetNextItemWidth(-1.0f);
    ImGui::InputTextWithHint("##find-a-tag", find_label.c_str(), &state.search);
    // The label stands apart from the box, so the box is named after it.
    name_recorded_widget(ImGui::GetItemID(), find_label);
    ImGui::Dummy(ImVec2(0.0f, 4.0f));

    // Lowered once here; the search compares it with texts lowered in the same way.
    const std::string query = root_lower(state.search);
    std::vector<std::size_t> uncached;
    const std::vector<std::size_t>& rows = tag_rows_for(state, tags, query, uncached);
    // Unsaved means that an edit would result, so a text typed and then changed back counts as
    // unchanged.
    const bool unsaved = build_tag_properties_edit(state.edited, tags[*selected]).has_value();

    ImGui::PushStyleColor(ImGuiCol_Text, to_imgui(palette.text_secondary));
    // Counts the rows shown, so during a search it is the number of matches with their ancestors,
    // not the size of the tree.
    const std::string count =
        fill_placeholders(tr("{n} tags"), {{"n", std::to_string(rows.size())}});
    ImGui::TextUnformatted(imgui_text(count).c_str());
    ImGui::PopStyleColor();
    tag_list(palette, tags, rows, !query.empty(), unsaved, state, result);
    ImGui::Separator();
    // A click in the list may have chosen another tag.
    selected = find_selected_tag(state, tags);
    if (!selected) return result;
    // `unsaved` still holds after a click in the list: another tag can be chosen only while it is
    // false, and the new tag's texts were just copied from its entry.
    selected_tag_section(palette, tags, *selected, content, editable, unsaved, state, result);
    return result;
}

}  // namespace ts::ui
