// Parses arbitrary bytes as FormCalc and, when they parse, runs them on a
// small fixed form with 100,000 steps left of the budget.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "js/formcalc_eval.hpp"
#include "js/formcalc_parser.hpp"

namespace {

using namespace ts::js;

// Builds the tree that scripts run on: a root form1 with the field total holding "10", the field a
// holding an empty value, and a table of three rows with one cell of "3" each. Children are stored
// by value, so a node has to be complete before it is added to its parent.
ScriptNode fixed_form() {
    const auto field = [](const char* name, const char* path, const char* value) {
        ScriptNode n;
        n.name = name;
        n.kind = 2;
        n.som_path = path;
        n.value = value;
        n.numeric = true;
        return n;
    };
    ScriptNode table;
    table.name = "table";
    table.som_path = "form1.table[0]";
    // The loop index serves as both the position in the path and the instance index, so i = 2
    // gives form1.table[0].row[2] with instance_index 2.
    for (int i = 0; i < 3; ++i) {
        ScriptNode row;
        row.name = "row";
        row.som_path = "form1.table[0].row[" + std::to_string(i) + "]";
        row.repeatable = true;
        row.instance_index = static_cast<std::uint64_t>(i);
        row.children.push_back(field("cell", "form1.table[0].row[0].cell[0]", "3"));
        table.children.push_back(row);
    }
    ScriptNode root;
    root.name = "form1";
    root.som_path = "form1";
    root.children = {field("total", "form1.total[0]", "10"), field("a", "form1.a[0]", ""), table};
    return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built on the first call and const after that, so each input gets its host from the same
    // starting tree.
    static const ScriptNode form = fixed_form();
    const auto parsed = parse_formcalc(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!parsed) return 0;
    ScriptHost host = new_script_host(form, "form1.total[0]", {"fuzz", 0, 1});
    FormCalcEvaluator ev;
    ev.run_host = &host;
    // steps counts what is already used, so it starts 100,000 below the maximum, while loops_left
    // holds what remains and is set directly.
    ev.steps = kMaxFormCalcSteps - 100'000;
    ev.loops_left = 100'000;
    ev.max_depth = 64;
    (void)run_statements(ev, *parsed);
    return 0;
}
