#pragma once
// The checker's walk of the structure tree and its element rules:
// alternate text (19-23), tables (24-28), lists (29, 30) and heading levels
// (31). One depth-first pass with an explicit stack; each referenced
// element once; nothing deeper than 256 levels.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "a11y/checker_findings.hpp"
#include "a11y/struct_tree.hpp"
#include "cos/document.hpp"
#include "cos/page_tree.hpp"

namespace ts::a11y {

inline constexpr std::uint64_t kMaxStructureWalkDepth = 256;
inline constexpr std::uint64_t kMaxTableSpan = 10'000;

enum class ElementKind : std::uint8_t {
    Figure,
    Formula,
    Table,
    TableSection,
    TR,
    TH,
    TD,
    L,
    LI,
    Lbl,
    LBody,
    LabelParent,
    Heading,
    Other,
    None,  // the missing parent of an outermost element
};

struct OpenElement {
    std::optional<std::uint64_t> page;
    std::string type;  // after role mapping
    std::uint64_t ordinal = 0;
    std::uint64_t column_span = 1;
    std::uint64_t row_span = 1;
    std::optional<cos::Reference> object;  // none for a direct dictionary
    ElementKind kind = ElementKind::Other;
    std::uint8_t heading_level = 0;
    bool has_alt = false;
    bool ancestor_has_alt = false;
    bool has_summary = false;
    bool has_content = false;
    bool has_annotation = false;
    bool descendant_has_content = false;
    bool descendant_has_annotation = false;
};

// Columns covered by cells of earlier rows, up to and including the row
// numbered `last_row`. Runs are disjoint and keyed by their first column.
struct SpanRun {
    std::uint64_t end = 0;  // exclusive
    std::uint64_t last_row = 0;
    // Found by an earlier pass: from this run's first column up to
    // `reach_end` the columns are covered without a gap through row
    // `reach_last_row`. Cells only ever add coverage, so this stays true; it
    // lets empty rows under long spans skip the runs in one step.
    std::uint64_t reach_end = 0;
    std::uint64_t reach_last_row = 0;
};

struct TableTally {
    bool rows_counted = false;
    std::uint64_t fewest_columns = 0;
    std::uint64_t most_columns = 0;
    std::map<std::uint64_t, SpanRun> spans;  // by first column
    std::uint64_t row = 0;                   // the row being read, from 0
    std::size_t table_position = 0;          // in the element stack
    std::uint64_t cursor = 0;
    bool header_cell_seen = false;
};

// One cell of the current row.
void add_table_cell(TableTally& tally, std::uint64_t column_span, std::uint64_t row_span);

// A structure rule's findings: the earliest FINDING_LIMIT by walk order, and
// how many there were.
struct ElementFindings {
    std::map<std::uint64_t, CheckerFinding> stored;  // by ordinal
    std::uint64_t count = 0;
};

struct ElementRuleState {
    std::vector<TableTally> tables;
    std::map<std::uint8_t, ElementFindings> findings;  // enabled rules only
    std::uint8_t previous_heading_level = 0;
};

// Walks the tree below `root` (a dictionary or a stream) with the rules
// enabled in `state.findings`.
void walk_structure_tree(const cos::Document& document, const cos::SharedObject& root,
                         std::span<const cos::PageEntry> pages, ElementRuleState& state);

void check_element_on_entry(ElementRuleState& state, std::span<const OpenElement> stack,
                            std::size_t index, const OpenElement& element);
void check_element_on_exit(ElementRuleState& state, std::span<const OpenElement> stack,
                           std::size_t index, const OpenElement& element);
void add_element_finding(ElementRuleState& state, std::uint8_t rule, const OpenElement& element,
                         std::string_view what, std::vector<FindingArgument> arguments);

bool has_nonblank_text(const cos::Document& document, const cos::Dictionary& dict,
                       std::string_view key);
bool is_annotation_object(const cos::Document& document, std::uint32_t number);

}  // namespace ts::a11y
