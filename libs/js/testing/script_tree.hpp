#pragma once
// Small form trees for the script host's tests, and a JavaScript context
// with the host's globals installed over one of them.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "js/host_objects.hpp"
#include "js/js_heap.hpp"
#include "js/script_host.hpp"

namespace ts::js::testing {

inline ScriptNode node(std::string name, std::uint8_t kind, std::string path,
                       std::vector<ScriptNode> children = {}, std::string value = {}) {
    ScriptNode n;
    n.name = std::move(name);
    n.kind = kind;
    n.som_path = std::move(path);
    n.children = std::move(children);
    n.value = std::move(value);
    return n;
}

inline ScriptNode field(std::string name, std::string path, std::string value = {}) {
    return node(std::move(name), 2, std::move(path), {}, std::move(value));
}

inline ScriptNode row(std::string parent_path, std::uint64_t index,
                      std::optional<std::uint64_t> max = std::nullopt, std::uint64_t min = 0) {
    const std::string path = parent_path + ".row[" + std::to_string(index) + "]";
    ScriptNode r = node("row", 1, path, {field("cell", path + ".cell[0]")});
    r.repeatable = true;
    r.instance_index = index;
    r.max_occurs = max;
    r.min_occurs = min;
    return r;
}

// form1
//   page1
//     sub: f
//     sub2 (no total)
//   total = "10"
//   sub2: total = "20"
//   table: row[0..rows-1] (repeatable), each with a field cell
inline ScriptNode sample_form(std::uint64_t rows = 3, std::optional<std::uint64_t> max = {},
                              std::uint64_t min = 0) {
    std::vector<ScriptNode> table_rows;
    for (std::uint64_t i = 0; i < rows; ++i)
        table_rows.push_back(row("form1.table[0]", i, max, min));
    return node(
        "form1", 1, "form1",
        {node("page1", 1, "form1.page1[0]",
              {node("sub", 1, "form1.page1[0].sub[0]", {field("f", "form1.page1[0].sub[0].f[0]")}),
               node("sub2", 1, "form1.page1[0].sub2[0]")}),
         field("total", "form1.total[0]", "10"),
         node("sub2", 1, "form1.sub2[0]", {field("total", "form1.sub2[0].total[0]", "20")}),
         node("table", 1, "form1.table[0]", std::move(table_rows))});
}

// A heap with the host's globals over a ScriptHost of root.
class JsRun {
  public:
    explicit JsRun(const ScriptNode& root, std::string_view this_path = "", RunLimits limits = {},
                   ScriptHostInfo info = {"Title", 0, 3})
        : host_(new_script_host(root, this_path, info)), heap_(JsHeap::create(limits)) {
        heap_->attach_host(&host_);
        const EventTexts texts{"click", "new", ""};
        const auto installed = protected_call(
            heap_->context(), [&](duk_context* ctx) { install_host_globals(ctx, texts); });
        if (!installed) setup_error_ = installed.error();
    }

    // The completion value's display text, or the error's text.
    struct Outcome {
        bool ok;
        std::string text;
    };
    Outcome eval(std::string_view source) {
        duk_context* ctx = heap_->context();
        const auto done = eval_protected(ctx, source);
        if (!done) return {false, done.error()};
        std::string text = safe_display_text(ctx, -1);
        duk_pop(ctx);
        return {true, std::move(text)};
    }
    // The text of a script expected to succeed ("<error: ...>" otherwise).
    std::string value(std::string_view source) {
        Outcome out = eval(source);
        return out.ok ? out.text : "<error: " + out.text + ">";
    }

    ScriptHost& host() { return host_; }
    JsHeap& heap() { return *heap_; }
    const std::string& setup_error() const { return setup_error_; }

  private:
    ScriptHost host_;
    std::unique_ptr<JsHeap> heap_;
    std::string setup_error_;
};

}  // namespace ts::js::testing
