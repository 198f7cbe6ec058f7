/*
 * Carries out the page, data and budget steps that the layout shares through one LayoutState.
 * Starting a page picks a page area, resets the content box and cursor, and places the area's own
 * children; items then go to the last page. Data lookups turn SOM paths into data nodes and cache
 * the resolved paths. Work is bounded by counters that turn into errors once a limit is passed,
 * while warnings are merely cut off at their limit.
 */
#include "xfa/layout_state.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <functional>

#include "base/white_space.hpp"
#include "xfa/content_measure.hpp"
#include "xfa/node_placing.hpp"
#include "xfa/sibling_indices.hpp"

namespace ts::xfa {

// Keeps the address of the alternative inside the node's variant, not of the node. The node must
// outlive the reference, and its record must not be given another kind meanwhile, since the
// accessors cast by the stored kind.
NodeRef::NodeRef(const XfaNode& node)
    : kind_(node.kind()),
      record_(std::visit([](const auto& record) -> const void* { return &record; }, node.record)) {}

// The switch picks the accessor that matches the kind, so the pointer it dereferences is not null.
const XfaCommon& NodeRef::props() const {
    switch (kind_) {
        case XfaNodeKind::Subform:
            return subform()->props;
        case XfaNodeKind::Area:
            return area()->props;
        case XfaNodeKind::Field:
            return field()->props;
        case XfaNodeKind::Draw:
            return draw()->props;
        case XfaNodeKind::ExclGroup:
            return group()->props;
    }
    return subform()->props;
}

// Like the four accessors below, gives null for a node of another kind; callers use that as the
// test for the kind.
const XfaSubform* NodeRef::subform() const {
    return kind_ == XfaNodeKind::Subform ? static_cast<const XfaSubform*>(record_) : nullptr;
}
const XfaArea* NodeRef::area() const {
    return kind_ == XfaNodeKind::Area ? static_cast<const XfaArea*>(record_) : nullptr;
}
const XfaField* NodeRef::field() const {
    return kind_ == XfaNodeKind::Field ? static_cast<const XfaField*>(record_) : nullptr;
}
const XfaDraw* NodeRef::draw() const {
    return kind_ == XfaNodeKind::Draw ? static_cast<const XfaDraw*>(record_) : nullptr;
}
const XfaExclGroup* NodeRef::group() const {
    return kind_ == XfaNodeKind::ExclGroup ? static_cast<const XfaExclGroup*>(record_) : nullptr;
}

// With any other presence, start_page neither measures nor places the node.
bool takes_part_in_layout(const XfaCommon& props) {
    return props.presence == XfaPresence::Visible || props.presence == XfaPresence::Invisible;
}

// The style is not part of the key. Sizes that differ by style alone share one bucket entry, a
// list of style and size pairs.
std::size_t LayoutState::MeasureKeyHash::operator()(const MeasureKey& k) const {
    const std::size_t a = std::hash<const void*>{}(k.node);
    const std::size_t b = std::hash<double>{}(k.available);
    return a ^ (b * 0x9E3779B97F4A7C15ull) ^ (k.depth << 1);
}

namespace {

// A name that splits into exactly one SOM step of its own.
bool is_plain_som_name(std::string_view name) {
    return !name.empty() && name.find_first_of(".[]") == std::string_view::npos &&
           name.front() != '#' && name.front() != '$' && base::trim_white_space(name) == name;
}

}  // namespace

std::optional<std::string> LayoutState::child_data_text(const std::string& container_path,
                                                        std::string_view name,
                                                        std::uint64_t index) {
    if (data == nullptr) return std::nullopt;
    SomPathResolver::Resolution resolution;
    // Fast path: the container's cached resolution is advanced by one step, so many fields in one
    // container do not resolve its path again.
    if (is_plain_som_name(name) && index <= 100'000) {
        auto [at, added] = resolved_paths.try_emplace(container_path);
        if (added) at->second = som.resolve_partial(container_path);
        // A copy is advanced; advancing the cached entry itself would shift every later lookup in
        // this container.
        resolution = at->second;
        som.advance(resolution, SomSegment{std::string(name), index});
    } else {
        // This result is not cached, so such a name is resolved anew on each call.
        resolution = som.resolve_partial(extend_som_path(container_path, name, index));
    }
    const XfaDataNode* node = data_index.find(*data, resolution.path);
    // No node gives no value, while a node with empty text gives an empty string.
    if (node == nullptr) return std::nullopt;
    return node->text;
}

std::optional<std::string> LayoutState::data_text(const std::string& som_path) {
    if (data == nullptr) return std::nullopt;
    // Shares the cache with child_data_text and data_count, so a path resolved by one serves the
    // others.
    auto [at, added] = resolved_paths.try_emplace(som_path);
    if (added) at->second = som.resolve_partial(som_path);
    const XfaDataNode* node = data_index.find(*data, at->second.path);
    if (node == nullptr) return std::nullopt;
    return node->text;
}

std::uint64_t LayoutState::data_count(const std::string& som_path, std::string_view name) {
    if (data == nullptr) return 0;
    auto [at, added] = resolved_paths.try_emplace(som_path);
    if (added) at->second = som.resolve_partial(som_path);
    return data_index.count(*data, at->second.path, name);
}

XfaError layout_message(std::string text) { return XfaError(XfaError::Message{std::move(text)}); }

XfaError nested_too_deeply() { return layout_message("the form is nested too deeply to lay out"); }

bool measure_budget_spent(const LayoutState& state) {
    // The limit itself is still allowed; the budget is spent from call 2,000,001 on.
    return state.measure_calls > kLayoutWorkLimit;
}

LayoutResult count_container_call(LayoutState& state) {
    // The measure budget is tested first, and once it is spent the container counter no longer
    // moves.
    if (measure_budget_spent(state) || ++state.container_calls > kLayoutWorkLimit) {
        return std::unexpected(nested_too_deeply());
    }
    return {};
}

void add_layout_warning(LayoutState& state, std::string text) {
    // Every new text is remembered, also past the 100th, so repeats are dropped whether or not the
    // first one was listed.
    if (!state.seen_warnings.insert(text).second) return;
    if (state.warnings.size() < kLayoutWarningLimit) state.warnings.push_back(std::move(text));
}

LayoutResult place_item(LayoutState& state, PageItem item) {
    if (measure_budget_spent(state)) return std::unexpected(nested_too_deeply());
    // Counted before the page test below, so items offered while there is no page use up the limit
    // too.
    if (++state.items_placed > kPlacedItemLimit) {
        return std::unexpected(layout_message("the form has too many objects to lay out"));
    }
    // Without a page the item is dropped and the call still succeeds.
    if (!state.has_page()) return {};
    state.pages.back().items.push_back(std::move(item));
    return {};
}

void record_page_span(LayoutState& state, std::size_t start_count, double y, double h) {
    if (!state.has_page()) return;
    const std::size_t count = state.pages.back().items.size();
    // start_count must have been taken on the same page, as both numbers index the last page's
    // items. With 5 items before and 8 now the span is [5, 8); if nothing was added, none is
    // recorded.
    if (count > start_count) state.spans.push_back({start_count, count, y, y + h});
}

std::size_t choose_page_area(const LayoutState& state) {
    const auto& areas = *state.page_areas;
    for (std::size_t i = 0; i < areas.size(); ++i) {
        // Takes the first area that has no maximum or has uses left. If area 0 allows one use and
        // area 1 has no maximum, page one gets area 0 and all later pages area 1.
        if (!areas[i].occur_max || state.page_area_uses[i] < *areas[i].occur_max) return i;
    }
    // When all areas are used up the last one repeats. With no areas the 0 makes start_page report
    // the missing page area.
    return areas.empty() ? 0 : areas.size() - 1;
}

LayoutResult start_page(LayoutState& state, std::size_t index) {
    // Both checks come before any change, so a refused page leaves the state as it was.
    if (state.pages.size() >= kLayoutPageLimit) {
        return std::unexpected(layout_message(
            fmt::format("the form lays out to more than {} pages", kLayoutPageLimit)));
    }
    const auto& areas = *state.page_areas;
    if (index >= areas.size()) {
        return std::unexpected(
            XfaError(XfaError::TemplateUnreadable{"the template has no page area"}));
    }
    const XfaPageArea& area = areas[index];
    ++state.page_area_uses[index];
    // The page must be added before the children are placed, because place_item writes to the last
    // page.
    state.pages.push_back(LaidOutPage{{}, area.width, area.height});
    state.page_area = index;
    state.content_area = 0;
    if (area.content_areas.empty()) {
        // A page area without content areas lets the flow use the whole page.
        state.content = {0, 0, area.width, std::max(area.height, 0.0)};
    } else {
        const XfaContentArea& first = area.content_areas.front();
        state.content = {first.x, first.y, first.w, first.h};
    }
    state.cursor = state.content.y;
    state.area_state = AreaState::Fresh;

    StyleContext style;
    // The children's paths start at the page area: "Page1" gives "Page1[0]", an unnamed area just
    // "[0]".
    style.som_path = area.name.value_or("") + "[0]";
    const auto indices = same_name_indices(area.children);
    for (std::size_t i = 0; i < area.children.size(); ++i) {
        const XfaNode& child = area.children[i];
        const XfaCommon& props = child.props();
        if (!takes_part_in_layout(props)) continue;
        const double x = props.x.value_or(0);
        const double y = props.y.value_or(0);
        // The width offered runs from x to the right page edge but is at least 1: on a page 612
        // wide, x = 600 leaves 12 and x = 620 still gives 1.
        const MeasuredSize size =
            measure_node(state, child, std::max(area.width - x, 1.0), style, 2);
        // x and y locate the anchor point, given as a fraction of the size. With x = 300, a width
        // of 100 and anchor_x = 0.5, the left edge is 250.
        const LayoutRect rect{x - size.w * props.anchor_x, y - size.h * props.anchor_y, size.w,
                              std::max(size.h, 0.0)};
        const std::uint64_t count = instance_count(state, child, style.som_path);
        for (std::uint64_t k = 0; k < count; ++k) {
            // Instances continue the child's index among its same-named siblings: from index 1,
            // three instances get 1, 2 and 3.
            if (auto placed = place_node(state, child, rect, style, 2, indices[i] + k); !placed)
                return placed;
        }
    }
    return {};
}

LayoutResult next_content_area(LayoutState& state) {
    if (state.has_page()) {
        const XfaPageArea& area = (*state.page_areas)[state.page_area];
        // Adding 1 on the left avoids subtracting from an unsigned size of 0; an area without
        // content areas goes straight on to a new page.
        if (state.content_area + 1 < area.content_areas.size()) {
            ++state.content_area;
            const XfaContentArea& next = area.content_areas[state.content_area];
            state.content = {next.x, next.y, next.w, next.h};
            state.cursor = next.y;
            state.area_state = AreaState::Fresh;
            return {};
        }
    }
    return start_page(state, choose_page_area(state));
}

LayoutResult break_to_new_page(LayoutState& state) {
    // Content areas still free on the current page are left unused, unlike in next_content_area.
    return start_page(state, choose_page_area(state));
}

namespace {

// Data instances of a repeating named subform, when its count comes from
// the data.
std::optional<std::uint64_t> data_instances(LayoutState& state, const XfaSubform& subform,
                                            const std::string& som_path) {
    // No value means the count does not come from the data, which differs from 0, where the data
    // simply has no such node. A missing maximum does not equal 1, so an unbounded subform is
    // counted.
    if (state.data == nullptr || !subform.props.name || subform.occur_max == 1u) {
        return std::nullopt;
    }
    return state.data_count(som_path, *subform.props.name);
}

}  // namespace

std::uint64_t instance_count(LayoutState& state, NodeRef entry, const std::string& som_path) {
    const XfaSubform* subform = entry.subform();
    if (subform == nullptr) return 1;
    // The cap applies last, so 120 occurrences become 50 even if the template's own limits allow
    // more.
    return std::min(subform_occurrences(*subform, data_instances(state, *subform, som_path)),
                    kInstanceLimit);
}

void warn_rows_cut(LayoutState& state, const XfaSubform& subform, const std::string& som_path,
                   std::uint64_t shown) {
    const auto in_data = data_instances(state, subform, som_path);
    // Silent when the count does not come from the data or all rows fit: 80 rows with 50 shown
    // give a warning, 50 of 50 do not.
    if (!in_data || shown >= *in_data) return;
    add_layout_warning(state,
                       fmt::format("{}: the data holds {} rows; only the first {} are laid out "
                                   "(calculations see those)",
                                   subform.props.name.value_or("a subform"), *in_data, shown));
}

}  // namespace ts::xfa
