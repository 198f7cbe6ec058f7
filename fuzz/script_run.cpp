// Runs arbitrary bytes as one script request on a small purchase-order form:
// the first byte picks the language (odd: FormCalc), the rest is the source.
// The limits are small so that every input ends quickly; the run must
// answer, never crash, and hold the result's caps.
#include "js/script_run.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "js/text_cut.hpp"

namespace {

using namespace ts::js;

ScriptNode fixed_form() {
    const auto field = [](std::string name, std::string path, std::string value) {
        ScriptNode n;
        n.name = std::move(name);
        n.kind = 2;
        n.som_path = std::move(path);
        n.value = std::move(value);
        n.numeric = true;
        return n;
    };
    ScriptNode items;
    items.name = "items";
    items.som_path = "po.items[0]";
    for (int i = 0; i < 3; ++i) {
        const std::string path = "po.items[0].item[" + std::to_string(i) + "]";
        ScriptNode row;
        row.name = "item";
        row.som_path = path;
        row.repeatable = true;
        row.max_occurs = 5;
        row.instance_index = static_cast<std::uint64_t>(i);
        row.children = {field("qty", path + ".qty[0]", "2"),
                        field("amount", path + ".amount[0]", "4.5")};
        items.children.push_back(row);
    }
    ScriptNode root;
    root.name = "po";
    root.som_path = "po";
    root.children = {items, field("total", "po.total[0]", ""), field("note", "po.note[0]", "text")};
    return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ScriptNode form = fixed_form();
    if (size == 0) return 0;
    ScriptRunRequest request;
    request.root = form;
    request.source.assign(reinterpret_cast<const char*>(data) + 1, size - 1);
    request.formcalc = (data[0] & 1) != 0;
    request.event_name = "click";
    request.this_path = "po.total[0]";
    request.time_limit = {0, 500'000'000};
    request.loop_limit = 10'000;
    request.depth_limit = 32;
    int started = 0;
    const ScriptRunResult result = run_script_request(request, {"fuzz", 0, 1}, [&] { ++started; });
    if (started > 1) std::abort();
    if (result.result_text && char_count(*result.result_text) > kMaxValueChars) std::abort();
    if (result.effects.size() > 10000 || result.console_lines.size() > 1000) std::abort();
    return 0;
}
