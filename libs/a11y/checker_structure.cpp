/*
 * Walks the structure tree of a document and records where its elements break the nesting, table,
 * list, heading and alternate text rules. An explicit work stack drives the walk: entering an
 * element pushes it on the stack of open elements and runs the checks that need only its
 * ancestors, and leaving it runs those that need its descendants. Tables keep a tally of column
 * positions between these two moments, so rows can be compared even when cells span several rows.
 * Findings go into a shared state that accepts only the rules enabled beforehand and keeps the
 * earliest elements when a rule has too many.
 */
#include "a11y/checker_structure.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <unordered_map>
#include <variant>

#include "base/utf8.hpp"
#include "base/white_space.hpp"

namespace ts::a11y {
namespace {

// Stops at the largest value instead of wrapping: UINT64_MAX - 1 plus 3 gives UINT64_MAX. Wrapped
// columns or rows would break the order of the span runs.
std::uint64_t add_saturating(std::uint64_t a, std::uint64_t b) {
    return a > UINT64_MAX - b ? UINT64_MAX : a + b;
}

// Expects the type after role mapping. `level` is 0 except for H1 to H6; a plain H or an H7 counts
// as Other and takes no part in the heading order.
ElementKind kind_of_type(std::string_view type, std::uint8_t& level) {
    level = 0;
    if (type == "Figure") return ElementKind::Figure;
    if (type == "Formula") return ElementKind::Formula;
    if (type == "Table") return ElementKind::Table;
    if (type == "THead" || type == "TBody" || type == "TFoot") return ElementKind::TableSection;
    if (type == "TR") return ElementKind::TR;
    if (type == "TH") return ElementKind::TH;
    if (type == "TD") return ElementKind::TD;
    if (type == "L") return ElementKind::L;
    if (type == "LI") return ElementKind::LI;
    if (type == "Lbl") return ElementKind::Lbl;
    if (type == "LBody") return ElementKind::LBody;
    // These types may hold a Lbl or LBody directly, as an LI does.
    if (type == "Note" || type == "TOCI" || type == "FENote" || type == "BibEntry") {
        return ElementKind::LabelParent;
    }
    if (type.size() == 2 && type[0] == 'H' && type[1] >= '1' && type[1] <= '6') {
        level = static_cast<std::uint8_t>(type[1] - '0');
        return ElementKind::Heading;
    }
    return ElementKind::Other;
}

// Gives the kind `up` levels above `index`, or None above the outermost element. `index` may be
// one past the end of the stack, as it is when an element has just been popped, provided `up` is
// at least 1.
ElementKind kind_at(std::span<const OpenElement> stack, std::size_t index, std::size_t up) {
    return index >= up ? stack[index - up].kind : ElementKind::None;
}

// The position of the row's Table in the stack: its parent, or its
// grandparent through a THead, TBody or TFoot.
std::optional<std::size_t> table_of_row(std::span<const OpenElement> stack, std::size_t row) {
    if (kind_at(stack, row, 1) == ElementKind::Table) return row - 1;
    if (kind_at(stack, row, 1) == ElementKind::TableSection &&
        kind_at(stack, row, 2) == ElementKind::Table) {
        return row - 2;
    }
    return std::nullopt;
}

// Only the innermost open table can be tallied, and it must be the one the row belongs to. The
// pointer is good until a table is next pushed or popped.
TableTally* tally_of(ElementRuleState& state, std::optional<std::size_t> table) {
    if (!table || state.tables.empty() || state.tables.back().table_position != *table) {
        return nullptr;
    }
    return &state.tables.back();
}

// Moves the cursor past the runs from above that cover it in the current
// row; a run that no longer covers any row from here on is dropped.
void absorb_spans(TableTally& tally) {
    // Runs don't overlap, so the one starting last at or before the cursor is the only one that
    // can cover it.
    std::map<std::uint64_t, SpanRun>& spans = tally.spans;
    std::map<std::uint64_t, SpanRun>::iterator start = spans.end();
    // Becomes the earliest last row among the runs passed, which is how long the whole stretch
    // stays covered.
    std::uint64_t reach_last_row = UINT64_MAX;
    int steps = 0;
    for (;;) {
        auto it = spans.upper_bound(tally.cursor);
        if (it == spans.begin()) break;
        --it;
        if (it->second.end <= tally.cursor) break;
        // The run has expired. Since no other run covers this column, the cursor is free and the
        // search ends.
        if (it->second.last_row < tally.row) {
            spans.erase(it);
            break;
        }
        if (start == spans.end()) start = it;
        // A shortcut from an earlier row: it jumps over several adjoining runs at once, as long as
        // all of them still reach this row.
        if (it->second.reach_end > it->second.end && it->second.reach_last_row >= tally.row) {
            reach_last_row = std::min(reach_last_row, it->second.reach_last_row);
            tally.cursor = it->second.reach_end;
        } else {
            reach_last_row = std::min(reach_last_row, it->second.last_row);
            tally.cursor = it->second.end;
        }
        ++steps;
    }
    // Saves the stretch as a shortcut on its first run, so later rows needn't step through it
    // again. Two cells with RowSpan 3 in columns 0 and 1 of row 0 take two steps in row 1, and one
    // step from 0 to 2 in row 2. The shortcut stays valid because the last row of a run is only
    // ever raised.
    if (steps > 1 && start != spans.end()) {
        start->second.reach_end = tally.cursor;
        start->second.reach_last_row = reach_last_row;
    }
}

// Splits the run that crosses `column`: [2, 6) split at 4 becomes [2, 4) and [4, 6) with the same
// last row. A column on the edge of a run changes nothing.
void split_span_at(std::map<std::uint64_t, SpanRun>& spans, std::uint64_t column) {
    auto it = spans.upper_bound(column);
    if (it == spans.begin()) return;
    --it;
    if (it->first < column && it->second.end > column) {
        spans.emplace(column, SpanRun{it->second.end, it->second.last_row});
        it->second.end = column;
    }
}

// Columns [first, end) are covered through `last_row`, or longer where a
// run already covers them longer.
void cover_columns(std::map<std::uint64_t, SpanRun>& spans, std::uint64_t first, std::uint64_t end,
                   std::uint64_t last_row) {
    if (first >= end) return;
    // With both edges split, each run met below lies wholly inside the range and can be changed
    // without touching columns outside it.
    split_span_at(spans, first);
    split_span_at(spans, end);
    std::uint64_t position = first;
    auto it = spans.lower_bound(first);
    // Fills the gaps and raises the runs already there. Covering [0, 4) through row 5 over a run
    // [1, 2) that lasts to row 7 gives [0, 1) to 5, [1, 2) to 7 and [2, 4) to 5.
    while (it != spans.end() && it->first < end) {
        if (it->first > position) spans.emplace_hint(it, position, SpanRun{it->first, last_row});
        it->second.last_row = std::max(it->second.last_row, last_row);
        position = it->second.end;
        ++it;
    }
    if (position < end) spans.emplace_hint(it, position, SpanRun{end, last_row});
}

void end_table_row(TableTally& tally) {
    // Cells from above can cover the columns after the row's last own cell. If row 0 has two cells
    // and the second has RowSpan 2, row 1 with one cell ends at cursor 1 and is moved on to 2, so
    // both rows are 2 wide.
    absorb_spans(tally);
    const std::uint64_t width = tally.cursor;
    // The first row sets both bounds; starting from 0 would make the fewest columns 0 for every
    // table.
    if (!tally.rows_counted) {
        tally.fewest_columns = tally.most_columns = width;
        tally.rows_counted = true;
    } else {
        tally.fewest_columns = std::min(tally.fewest_columns, width);
        tally.most_columns = std::max(tally.most_columns, width);
    }
    tally.row = add_saturating(tally.row, 1);
    tally.cursor = 0;
}

// Turns a span attribute into a count from 1 to kMaxTableSpan. Missing, zero, negative, fractional
// and non-numeric values count as 1, while a real such as 3.0 counts as 3.
std::uint64_t span_value(const cos::Object* value) {
    if (value == nullptr) return 1;
    std::int64_t v = 0;
    if (const std::int64_t* integer = value->as_int()) {
        v = *integer;
    } else if (const double* real = value->as_real()) {
        if (!std::isfinite(*real) || std::trunc(*real) != *real) return 1;
        // Clamped on both sides before the cast, because converting a real outside the integer
        // range is undefined.
        v = *real >= 9.2e18 ? std::numeric_limits<std::int64_t>::max()
                            : static_cast<std::int64_t>(std::max(*real, -1.0));
    } else {
        return 1;
    }
    if (v <= 0) return 1;
    return std::min<std::uint64_t>(static_cast<std::uint64_t>(v), kMaxTableSpan);
}

void read_table_attributes(const cos::Document& document, const cos::Dictionary& dict,
                           OpenElement& element) {
    const cos::Object* attributes = cos::dict_get(dict, "A");
    if (attributes == nullptr) return;
    const cos::SharedObject resolved = cos::resolve_object(document, *attributes);
    // Holds the resolved objects so that the dictionaries read below stay alive.
    std::vector<cos::SharedObject> items;
    if (const cos::Array* array = resolved->as_array()) {
        for (const cos::Object& item : *array) items.push_back(cos::resolve_object(document, item));
    } else {
        items.push_back(resolved);
    }
    // The first ColSpan and the first RowSpan found win, even when the value is unusable and
    // counts as 1. A Summary in any of the dictionaries is enough.
    bool column_read = false;
    bool row_read = false;
    for (const cos::SharedObject& item : items) {
        const cos::Dictionary* attribute = dictionary_of(*item);
        if (attribute == nullptr) continue;
        if (cos::dict_contains(*attribute, "Summary")) element.has_summary = true;
        if (!column_read && cos::dict_contains(*attribute, "ColSpan")) {
            element.column_span = span_value(cos::dict_get(*attribute, "ColSpan"));
            column_read = true;
        }
        if (!row_read && cos::dict_contains(*attribute, "RowSpan")) {
            element.row_span = span_value(cos::dict_get(*attribute, "RowSpan"));
            row_read = true;
        }
    }
}

// A value still to be looked at, with the page inherited from the nearest element above it.
struct VisitItem {
    cos::SharedObject holder;  // keeps `value` alive
    const cos::Object* value = nullptr;
    std::optional<std::uint64_t> page;
    std::uint64_t depth = 0;
};
// An array part way through: `position` is the next item to visit. Keeping one entry per array
// avoids queuing all its items at once.
struct ArrayItem {
    cos::SharedObject holder;
    const cos::Array* array = nullptr;
    std::size_t position = 0;
    std::optional<std::uint64_t> page;
    std::uint64_t depth = 0;
};
// Marks the point where all descendants of the innermost open element are done.
struct ExitItem {};
using WorkItem = std::variant<VisitItem, ArrayItem, ExitItem>;

struct StructureWalk {
    const cos::Document& document;
    ElementRuleState& state;
    RoleMap roles;
    std::unordered_map<cos::Reference, std::uint64_t, ReferenceHash> page_map;
    // References already followed; this ends cycles in the tree.
    ReferenceSet visited;
    // The open elements from the outermost to the current one; checks find parents and tables by
    // position in it.
    std::vector<OpenElement> elements;
    std::vector<WorkItem> work;
    std::uint64_t next_ordinal = 0;
};

void enter_structure_element(StructureWalk& walk, const cos::SharedObject& holder,
                             const cos::Dictionary& dict, std::uint64_t depth,
                             std::optional<std::uint64_t> page,
                             std::optional<cos::Reference> object) {
    const cos::Object* type = cos::dict_get(dict, "Type");
    // Marked content and object references are content of the open element, not elements
    // themselves, so they set its flags and are never pushed.
    if (type != nullptr && type->is_name("MCR")) {
        if (!walk.elements.empty()) walk.elements.back().has_content = true;
        return;
    }
    if (type != nullptr && type->is_name("OBJR")) {
        if (!walk.elements.empty()) {
            walk.elements.back().has_content = true;
            const cos::Object* target = cos::dict_get(dict, "Obj");
            // Only a reference can be tested as an annotation; any other target still counts as
            // content.
            if (target != nullptr && target->as_ref() != nullptr &&
                is_annotation_object(walk.document, target->as_ref()->number)) {
                walk.elements.back().has_annotation = true;
            }
        }
        return;
    }
    const cos::Object* structure_type = cos::dict_get(dict, "S");
    // Without a type name this is no element, and whatever lies below it is left out too.
    if (structure_type == nullptr || structure_type->as_name() == nullptr) return;

    OpenElement element;
    element.page = page;
    if (const cos::Object* pg = cos::dict_get(dict, "Pg");
        pg != nullptr && pg->as_ref() != nullptr) {
        // A Pg that names no page of the document is ignored and the inherited page stays.
        if (auto found = walk.page_map.find(*pg->as_ref()); found != walk.page_map.end()) {
            element.page = found->second;
        }
    }
    element.has_alt = has_nonblank_text(walk.document, dict, "Alt") ||
                      has_nonblank_text(walk.document, dict, "ActualText");
    element.type = resolve_role(walk.document, walk.roles, structure_type->as_name()->bytes);
    element.kind = kind_of_type(element.type, element.heading_level);
    if (element.kind == ElementKind::Table || element.kind == ElementKind::TH ||
        element.kind == ElementKind::TD) {
        read_table_attributes(walk.document, dict, element);
    }
    // Numbers elements in the order they are entered, which is document order; findings are sorted
    // and limited by it.
    element.ordinal = walk.next_ordinal;
    walk.next_ordinal = add_saturating(walk.next_ordinal, 1);
    element.object = object;
    if (!walk.elements.empty()) {
        const OpenElement& parent = walk.elements.back();
        // Combines the parent's own text with what the parent inherited, so the flag carries down
        // through any number of levels.
        element.ancestor_has_alt = parent.has_alt || parent.ancestor_has_alt;
    }
    // Copied out because the element is moved onto the stack before the kids need its page.
    const std::optional<std::uint64_t> element_page = element.page;
    walk.elements.push_back(std::move(element));
    check_element_on_entry(walk.state, walk.elements, walk.elements.size() - 1,
                           walk.elements.back());
    // Pushed before the kids, so on this last-in, first-out stack it comes up only after all of
    // them.
    walk.work.emplace_back(ExitItem{});
    if (const cos::Object* kids = cos::dict_get(dict, "K")) {
        walk.work.emplace_back(VisitItem{holder, kids, element_page, depth + 1});
    }
}

void visit_value(StructureWalk& walk, const VisitItem& item) {
    // Anything deeper is passed over without a finding. Arrays add to the depth as well as
    // elements.
    if (item.depth > kMaxStructureWalkDepth) return;
    const cos::Object& value = *item.value;
    // An integer kid is a marked content number, so the open element has page content.
    if (value.as_int() != nullptr) {
        if (!walk.elements.empty()) walk.elements.back().has_content = true;
    } else if (const cos::Array* array = value.as_array()) {
        // The walk reads the item at `position` without a check, so an empty array must not be
        // queued.
        if (!array->empty()) {
            walk.work.emplace_back(ArrayItem{item.holder, array, 0, item.page, item.depth + 1});
        }
    } else if (const cos::Dictionary* dict = value.as_dict()) {
        // An element written in place has no reference, so its findings name no object.
        enter_structure_element(walk, item.holder, *dict, item.depth, item.page, std::nullopt);
    } else if (const cos::Reference* ref = value.as_ref()) {
        // Each reference is followed once; an element shared by two parents is checked under the
        // first one reached.
        if (!walk.visited.insert(*ref).second) return;
        const cos::SharedObject object = cos::get_object(walk.document, ref->number);
        if (const cos::Dictionary* dict = dictionary_of(*object)) {
            enter_structure_element(walk, object, *dict, item.depth, item.page, *ref);
        }
    }
}

void exit_element(StructureWalk& walk) {
    if (walk.elements.empty()) return;
    const OpenElement element = std::move(walk.elements.back());
    walk.elements.pop_back();
    if (!walk.elements.empty()) {
        OpenElement& parent = walk.elements.back();
        // Passes content and annotations up one level at a time, so at its own exit each element
        // knows about its whole subtree.
        parent.descendant_has_content |= element.has_content || element.descendant_has_content;
        parent.descendant_has_annotation |=
            element.has_annotation || element.descendant_has_annotation;
    }
    // The stack size after the pop is the position the element had, which is what the exit check
    // expects as index.
    check_element_on_exit(walk.state, walk.elements, walk.elements.size(), element);
}

}  // namespace

// Places a cell at the first free column. At row 0 and cursor 0, a cell of 2 columns and 3 rows
// covers columns 0 and 1 through row 2 and moves the cursor to 2. A cell of one row needs no run,
// since only later rows look at runs.
void add_table_cell(TableTally& tally, std::uint64_t column_span, std::uint64_t row_span) {
    absorb_spans(tally);
    const std::uint64_t end = add_saturating(tally.cursor, column_span);
    if (row_span > 1)
        cover_columns(tally.spans, tally.cursor, end, add_saturating(tally.row, row_span - 1));
    tally.cursor = end;
}

// Does nothing for a rule that wasn't enabled. `count` also includes findings that aren't stored,
// and the report uses it to say how many more there are.
void add_element_finding(ElementRuleState& state, std::uint8_t rule, const OpenElement& element,
                         std::string_view what, std::vector<FindingArgument> arguments) {
    auto entry = state.findings.find(rule);
    if (entry == state.findings.end()) return;
    ElementFindings& findings = entry->second;
    findings.count = add_saturating(findings.count, 1);
    // Keeps the findings with the lowest ordinals. Comparing is necessary because exit checks
    // report an outer element after its descendants, so a finding arriving late can belong earlier
    // in the document.
    if (findings.stored.size() >= FINDING_LIMIT) {
        auto last = std::prev(findings.stored.end());
        if (element.ordinal >= last->first) return;
        findings.stored.erase(last);
    }
    arguments.emplace_back("{ty}", base::utf8_lossy(element.type));
    // Pages are counted from 0 inside and shown from 1. Without a page the shorter template is
    // used, which has no {p}.
    if (element.page)
        arguments.emplace_back("{p}", std::to_string(add_saturating(*element.page, 1)));
    CheckerFinding finding = make_what_finding(
        element.page, element.page ? "{ty} element on page {p}: {what}" : "{ty} element: {what}",
        what, std::move(arguments));
    finding.object = element.object;
    findings.stored.emplace(element.ordinal, std::move(finding));
}

// Expects the element to be on the stack already, at `index`, since parents are looked up from
// there.
void check_element_on_entry(ElementRuleState& state, std::span<const OpenElement> stack,
                            std::size_t index, const OpenElement& element) {
    if (element.has_alt && element.ancestor_has_alt) {
        add_element_finding(state, 20, element,
                            "its alternate text is inside another element's and will never be read",
                            {});
    }
    const ElementKind parent = kind_at(stack, index, 1);
    // Text on an ancestor covers a figure or formula inside it, so rules 19 and 23 accept it.
    const bool any_alt = element.has_alt || element.ancestor_has_alt;
    switch (element.kind) {
        case ElementKind::Figure:
            if (!any_alt) add_element_finding(state, 19, element, "no alternate text", {});
            break;
        case ElementKind::Formula:
            if (!any_alt) add_element_finding(state, 23, element, "no alternate text", {});
            break;
        case ElementKind::Table: {
            TableTally tally;
            // The position ties the tally to this table, so rows of a nested table go to their own
            // tally.
            tally.table_position = index;
            state.tables.push_back(std::move(tally));
            if (!element.has_summary) add_element_finding(state, 28, element, "no summary", {});
            break;
        }
        case ElementKind::TR:
            if (parent != ElementKind::Table && parent != ElementKind::TableSection) {
                add_element_finding(state, 24, element, "not in a Table, THead, TBody or TFoot",
                                    {});
            }
            if (TableTally* tally = tally_of(state, table_of_row(stack, index))) tally->cursor = 0;
            break;
        case ElementKind::TH:
        case ElementKind::TD:
            // Having a TR as parent also means `index` is at least 1, so index - 1 is the row's
            // position.
            if (parent != ElementKind::TR) {
                add_element_finding(state, 25, element, "not in a TR", {});
            } else if (TableTally* tally = tally_of(state, table_of_row(stack, index - 1))) {
                add_table_cell(*tally, element.column_span, element.row_span);
                if (element.kind == ElementKind::TH) tally->header_cell_seen = true;
            }
            break;
        case ElementKind::LI:
            if (parent != ElementKind::L)
                add_element_finding(state, 29, element, "not in an L (list)", {});
            break;
        case ElementKind::Lbl:
        case ElementKind::LBody:
            if (parent != ElementKind::LI && parent != ElementKind::LabelParent) {
                add_element_finding(state, 30, element, "not in an LI (list item)", {});
            }
            break;
        case ElementKind::Heading: {
            const std::uint8_t e = element.heading_level;
            // Headings are compared in document order across the whole tree, whatever their
            // nesting; 0 means none has been seen.
            const std::uint8_t d = state.previous_heading_level;
            // Only going deeper by more than one level is reported: H2 then H4 is, while H4 then
            // H2 isn't. As a first heading, H2 is reported because 2 is greater than 0 + 1.
            if (e > d + 1) {
                if (d == 0) {
                    add_element_finding(
                        state, 31, element,
                        "the first heading is an H{n}; headings should not skip levels",
                        {{"{n}", std::to_string(e)}});
                } else {
                    add_element_finding(state, 31, element,
                                        "H{n} follows an H{d}; headings should not skip levels",
                                        {{"{n}", std::to_string(e)}, {"{d}", std::to_string(d)}});
                }
            }
            // Updated after a skipped level too, so H1, H3, H4 gives one finding and not two.
            state.previous_heading_level = e;
            break;
        }
        default:
            break;
    }
}

void check_element_on_exit(ElementRuleState& state, std::span<const OpenElement> stack,
                           std::size_t index, const OpenElement& element) {
    if (element.kind == ElementKind::Table && !state.tables.empty() &&
        state.tables.back().table_position == index) {
        // Taken off before reporting, which leaves the tally of the enclosing table as the
        // innermost one again.
        const TableTally tally = std::move(state.tables.back());
        state.tables.pop_back();
        if (!tally.header_cell_seen)
            add_element_finding(state, 26, element, "no header cells (TH)", {});
        // A table in which no row was counted has no widths to compare.
        if (tally.rows_counted && tally.fewest_columns != tally.most_columns) {
            add_element_finding(state, 27, element, "rows have between {min} and {max} columns",
                                {{"{min}", std::to_string(tally.fewest_columns)},
                                 {"{max}", std::to_string(tally.most_columns)}});
        }
    }
    if (element.kind == ElementKind::TR) {
        // The row was at `index`; its ancestors are still on the stack.
        if (TableTally* tally = tally_of(state, table_of_row(stack, index))) end_table_row(*tally);
    }
    if (element.has_alt) {
        // These tests wait for the exit because content or an annotation may sit at any depth
        // below the element.
        if (!element.has_content && !element.descendant_has_content) {
            add_element_finding(state, 21, element,
                                "alternate text on an element with no page content", {});
        }
        if (element.has_annotation || element.descendant_has_annotation) {
            add_element_finding(state, 22, element, "alternate text hides an annotation inside it",
                                {});
        }
    }
}

void walk_structure_tree(const cos::Document& document, const cos::SharedObject& root,
                         std::span<const cos::PageEntry> pages, ElementRuleState& state) {
    const cos::Dictionary* root_dict = dictionary_of(*root);
    if (root_dict == nullptr) return;
    StructureWalk walk{document, state, role_map(document, *root_dict), {}, {}, {}, {}, 0};
    for (std::uint64_t index = 0; index < pages.size(); ++index) {
        // If a page object appears more than once, the first index is kept.
        walk.page_map.emplace(cos::Reference{pages[index].number, pages[index].generation}, index);
    }
    const cos::Object* kids = cos::dict_get(*root_dict, "K");
    if (kids == nullptr) return;
    // The kids of the root start with no page and no open element.
    walk.work.emplace_back(VisitItem{root, kids, std::nullopt, 0});
    // Uses a stack of its own instead of recursion, so the depth of the tree doesn't use up the
    // call stack.
    while (!walk.work.empty()) {
        WorkItem item = std::move(walk.work.back());
        walk.work.pop_back();
        if (auto* visit = std::get_if<VisitItem>(&item)) {
            visit_value(walk, *visit);
        } else if (auto* array = std::get_if<ArrayItem>(&item)) {
            const std::size_t position = array->position;
            // Built before the array entry is moved away below, since it copies the holder and
            // reads the array through it.
            VisitItem next{array->holder, &(*array->array)[position], array->page, array->depth};
            // The rest of the array goes back first and the item on top, so the item's whole
            // subtree is finished before its next sibling starts.
            if (position + 1 < array->array->size()) {
                array->position = position + 1;
                walk.work.emplace_back(std::move(*array));
            }
            walk.work.emplace_back(std::move(next));
        } else {
            exit_element(walk);
        }
    }
}

bool has_nonblank_text(const cos::Document& document, const cos::Dictionary& dict,
                       std::string_view key) {
    return dict_get_text(document, dict, key).has_value();
}

// Goes by the two keys an annotation carries, Subtype and Rect, so one without a Type is
// recognized as well.
bool is_annotation_object(const cos::Document& document, std::uint32_t number) {
    const cos::SharedObject object = cos::get_object(document, number);
    const cos::Dictionary* dict = dictionary_of(*object);
    return dict != nullptr && cos::dict_contains(*dict, "Subtype") &&
           cos::dict_contains(*dict, "Rect");
}

}  // namespace ts::a11y
