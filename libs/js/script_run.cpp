/*
 * Takes one script request to its result, in FormCalc or JavaScript. Length and, for JavaScript,
 * nesting are checked first; then a fresh ScriptHost is built from the request's tree, the script
 * runs against it, and its effects, console lines and notes are moved into the result. FormCalc is
 * parsed and evaluated directly, while JavaScript runs in a Duktape heap whose globals stand for
 * the form's nodes. Errors come back as text in the result, except for a heap that cannot be
 * created, which throws.
 */
#include "js/script_run.hpp"

#include <fmt/format.h>

#include <array>
#include <mutex>
#include <stdexcept>
#include <unordered_set>

#include "js/formcalc_eval.hpp"
#include "js/formcalc_parser.hpp"
#include "js/host_objects.hpp"
#include "js/instance_manager.hpp"
#include "js/js_heap.hpp"
#include "js/node_objects.hpp"
#include "js/script_host.hpp"

namespace ts::js {

namespace {

// Names that never become implicit globals.
constexpr std::array<std::string_view, 51> kReservedNames = {"xfa",
                                                             "event",
                                                             "app",
                                                             "console",
                                                             "util",
                                                             "this",
                                                             "__xfa_this",
                                                             "__xfa_src",
                                                             "eval",
                                                             "arguments",
                                                             "globalThis",
                                                             "window",
                                                             "undefined",
                                                             "NaN",
                                                             "Infinity",
                                                             "Object",
                                                             "Function",
                                                             "Array",
                                                             "Number",
                                                             "String",
                                                             "Boolean",
                                                             "Symbol",
                                                             "Date",
                                                             "RegExp",
                                                             "Error",
                                                             "TypeError",
                                                             "RangeError",
                                                             "SyntaxError",
                                                             "Math",
                                                             "JSON",
                                                             "Map",
                                                             "Set",
                                                             "WeakMap",
                                                             "WeakSet",
                                                             "Promise",
                                                             "Proxy",
                                                             "Reflect",
                                                             "parseInt",
                                                             "parseFloat",
                                                             "isNaN",
                                                             "isFinite",
                                                             "encodeURIComponent",
                                                             "decodeURIComponent",
                                                             "encodeURI",
                                                             "decodeURI",
                                                             "escape",
                                                             "unescape",
                                                             "BigInt",
                                                             "ArrayBuffer",
                                                             "DataView",
                                                             "Intl"};

// Counts the steps above the this node, so the walk covers the node itself and up to 64 ancestors.
constexpr std::size_t kMaxScopeAncestors = 64;
// The source is read from a global instead of being pasted into this text, so it needs no quoting.
// The direct eval inside a called function makes __xfa_this the script's top-level this, keeps its
// var declarations local outside strict mode, and yields the value of its last expression.
constexpr std::string_view kEvalThis = "(function () { return eval(__xfa_src); }).call(__xfa_this)";
// A Duktape hidden symbol, which cannot collide with a global that the script creates under an
// ordinary name.
constexpr const char* kResultKey = DUK_HIDDEN_SYMBOL("result");

// For requests turned down before a host exists: the result carries the error and no effects,
// console lines or notes.
ScriptRunResult refused(std::string error) {
    ScriptRunResult result;
    result.error = std::move(error);
    return result;
}

// Measures bytes, not characters; a source of exactly the limit passes.
std::optional<std::string> source_too_long(std::string_view source) {
    if (source.size() <= kMaxScriptSource) return std::nullopt;
    return fmt::format("the script is too long ({} KiB; the limit is {} KiB)", source.size() / 1024,
                       kMaxScriptSource / 1024);
}

// Also called after a failed run, so what the script did before its error is still handed back.
// The result text must be set by then, and the cut comes last because it appends to the notes that
// the line before it assigns.
void collect_host(ScriptRunResult& result, ScriptHost& host) {
    result.effects = std::move(host.effects);
    result.console_lines = std::move(host.console_lines);
    result.notes = take_limit_notes(host);
    cut_result_text(result);
}

ScriptRunResult run_formcalc(const ScriptRunRequest& request, const ScriptHostInfo& info,
                             const std::atomic<bool>* cancel) {
    // Parsing comes before the host is built, so a syntax error returns without the tree being
    // copied.
    auto parsed = parse_formcalc(request.source);
    if (!parsed) return refused(parsed.error());
    ScriptHost host = new_script_host(request.root, request.this_path, info);
    FormCalcEvaluator ev;
    ev.event_name = request.event_name;
    ev.new_text = request.new_text;
    ev.prev_text = request.prev_text;
    // The clock starts after parsing, and the limit is used as given, without the grace that
    // run_javascript adds.
    ev.deadline = deadline_after(request.time_limit);
    ev.cancel = cancel;
    ev.run_host = &host;
    ev.loops_left = request.loop_limit;
    ev.max_depth = formcalc_max_depth(request.depth_limit);
    ScriptRunResult result;
    auto outcome = run_statements(ev, *parsed);
    if (!outcome) {
        result.error = outcome.error();
    } else {
        const FormCalcValue value = detach_value(host, std::move(outcome->last));
        result.result_text = to_text(host, value);
        // A null value leaves the verdict unset, which keeps "no answer" apart from false.
        if (!is_null_value(host, value)) result.verdict = to_bool(host, value);
    }
    collect_host(result, host);
    return result;
}

// The names of the nodes around the this node as globals: the this node's
// children first, then its parent's, and so on up to the form root. The
// nearest node of a name wins, and among siblings the first.
void define_implicit_names(duk_context* ctx, const ScriptHost& host) {
    // Holds views into the reserved names and the host's node names, so the node list must not
    // change while this set is in use. Reserving names such as eval, __xfa_src and __xfa_this
    // keeps a form node from replacing what kEvalThis relies on.
    std::unordered_set<std::string_view> taken(kReservedNames.begin(), kReservedNames.end());
    std::optional<NodeIndex> at = host.this_node;
    // For the this node form1.total[0] this goes through the children of total, then those of
    // form1, and then reaches form1 itself as a child of the form root.
    for (std::size_t level = 0; at && level <= kMaxScopeAncestors; ++level) {
        const HostNode& scope = host.nodes[*at];
        for (const NodeIndex child_index : scope.children) {
            const HostNode& child = host.nodes[child_index];
            // A name that is no plain identifier could not be written as a bare variable. Names
            // met closer to the this node are already taken and win here.
            if (!is_plain_identifier(child.name) || taken.contains(child.name)) continue;
            wrap_node(ctx, child_index);
            duk_put_global_lstring(ctx, child.name.data(), child.name.size());
            // A repeatable node named row also gets the global _row, an instance manager bound to
            // the scope in which the row was found.
            if (child.repeatable && !child.removed) {
                make_instance_manager(ctx, host, *at, child.name);
                const std::string manager = "_" + child.name;
                duk_put_global_lstring(ctx, manager.data(), manager.size());
            }
            taken.insert(child.name);
        }
        at = scope.parent;
    }
}

// The run's value, left under kResultKey, as result fields.
void convert_value(duk_context* ctx, ScriptRunResult& result) {
    duk_get_global_string(ctx, kResultKey);
    // Undefined leaves text and verdict unset, a boolean sets both, and null gives an empty text
    // without a verdict. Other values get a text alone, below. Each branch pops the value again to
    // keep the stack balanced.
    switch (duk_get_type(ctx, -1)) {
        case DUK_TYPE_UNDEFINED:
            duk_pop(ctx);
            return;
        case DUK_TYPE_BOOLEAN:
            result.verdict = duk_get_boolean(ctx, -1) != 0;
            result.result_text = *result.verdict ? "true" : "false";
            duk_pop(ctx);
            return;
        case DUK_TYPE_NULL:
            result.result_text = "";
            duk_pop(ctx);
            return;
        default:
            break;
    }
    duk_pop(ctx);
    // The conversion may run the script's own toString; when that throws,
    // the text is empty and the exception dropped.
    std::string text;
    // The value is fetched again by its key inside the protected call, because a Duktape error
    // raised outside of one ends in the fatal handler.
    const auto converted = protected_call(ctx, [&](duk_context* c) {
        duk_get_global_string(c, kResultKey);
        duk_size_t len = 0;
        const char* chars = duk_to_lstring(c, -1, &len);
        // The characters belong to a string in the heap, so they are copied before the pop may
        // release it.
        text.assign(chars, len);
        duk_pop(c);
    });
    result.result_text = converted ? std::move(text) : std::string();
}

}  // namespace

// Gives no deadline when the limit reaches past the end of the clock, where the addition would
// overflow.
std::optional<std::chrono::steady_clock::time_point> deadline_after(ScriptDuration limit) {
    using Clock = std::chrono::steady_clock;
    const auto now = Clock::now();
    const auto room = Clock::time_point::max() - now;
    // Rounds down to whole seconds. With 100.7 seconds of room, a limit of 100 seconds counts as
    // none, while 99 seconds and a fraction still fits.
    const auto room_seconds = std::chrono::duration_cast<std::chrono::seconds>(room).count();
    if (limit.seconds >= static_cast<std::uint64_t>(room_seconds)) return std::nullopt;
    return now + std::chrono::seconds(limit.seconds) + std::chrono::nanoseconds(limit.nanoseconds);
}

void warm_up_script_engine() {
    static std::once_flag once;
    // Threads that arrive during the first call wait for it to end. Failing to get a heap returns
    // normally, so the warm-up counts as done and is not tried again.
    std::call_once(once, [] {
        auto heap = JsHeap::create({});
        if (!heap) return;
        // Has the same shape as kEvalThis: a function called with its own this that evaluates a
        // string.
        if (eval_protected(heap->context(), "(function () { return eval('0'); }).call({})")) {
            duk_pop(heap->context());
        }
    });
}

// Scans the source once, ahead of the engine's own parser, and bounds three things: open brackets,
// signs in a row, and question marks. It judges no syntax; whatever passes may still fail to
// parse.
bool passes_nesting_check(std::string_view s) {
    std::size_t depth = 0;
    std::size_t unary = 0;
    std::size_t questions = 0;
    std::size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        switch (c) {
            // Blanks leave the run of signs as it is, so "- - -x" counts three just like "---x"
            // would. Comments do the same.
            case '\t':
            case '\n':
            case '\f':
            case '\r':
            case ' ':
                ++i;
                continue;
            case '!':
            case '+':
            case '-':
            case '~':
                // The limit itself is allowed and the next sign is refused. Binary plus and minus
                // count too, so "a + -b" reaches two before b ends the run.
                if (unary == kMaxSourceUnaryRun) return false;
                ++unary;
                ++i;
                continue;
            case '"':
            case '\'':
                // Brackets and signs inside a string do not count. A backslash skips the character
                // after it, so an escaped quote does not end the string, and a bare line break
                // does.
                ++i;
                while (i < s.size() && s[i] != c && s[i] != '\n') i += s[i] == '\\' ? 2 : 1;
                // Steps over the closing quote or line break. A backslash as the very last
                // character moves i past the end, hence the test.
                if (i < s.size()) ++i;
                unary = 0;
                continue;
            case '(':
            case '[':
            case '{':
                if (++depth > kMaxSourceBrackets) return false;
                unary = 0;
                ++i;
                continue;
            case ')':
            case ']':
            case '}':
                // A stray closing bracket must not take the unsigned depth below zero, where it
                // would wrap and fail the next opening one. The kinds are not matched: "(]" counts
                // as closed.
                if (depth > 0) --depth;
                unary = 0;
                ++i;
                continue;
            case '?':
                // This count never goes down, so it limits question marks in the whole source and
                // not how deeply they nest.
                if (questions == kMaxSourceQuestionMarks) return false;
                ++questions;
                unary = 0;
                ++i;
                continue;
            case '/':
                if (i + 1 < s.size() && s[i + 1] == '*') {
                    const std::size_t end = s.find("*/", i + 2);
                    i = end == std::string_view::npos ? s.size() : end + 2;
                    continue;
                }
                if (i + 1 < s.size() && s[i + 1] == '/') {
                    const std::size_t end = s.find('\n', i + 2);
                    i = end == std::string_view::npos ? s.size() : end;
                    continue;
                }
                break;
            default:
                break;
        }
        // Reached by ordinary characters and a lone slash, which end a run of signs.
        unary = 0;
        ++i;
    }
    return true;
}

ScriptRunResult run_javascript(std::string_view source, const ScriptRunRequest& request,
                               const ScriptHostInfo& info, const SendStarted& send_started,
                               const std::atomic<bool>* cancel) {
    // Done before the start is announced and the deadline set, so the script's time does not pay
    // for it.
    warm_up_script_engine();
    RunLimits limits;
    limits.loop_limit = request.loop_limit;
    limits.depth_limit = request.depth_limit;
    limits.cancel = cancel;
    // The host outlives the heap whose natives point at it.
    ScriptHost host = new_script_host(request.root, request.this_path, info);
    auto heap = JsHeap::create(limits);
    // A default context that cannot be built leaves nothing to answer with;
    // the session reports the thread's end.
    if (!heap) throw std::runtime_error("the script engine could not build a context");
    heap->attach_host(&host);
    duk_context* ctx = heap->context();
    ScriptRunResult result;
    const EventTexts texts{request.event_name, request.new_text, request.prev_text};
    // Building the globals can raise engine errors as well, so it runs protected, and a failure
    // becomes the result's error.
    const auto installed = protected_call(ctx, [&](duk_context* c) {
        install_host_globals(c, texts);
        define_implicit_names(c, host);
    });
    if (!installed) {
        result.error = installed.error();
        collect_host(result, host);
        return result;
    }
    send_started();
    ScriptDuration own_limit = request.time_limit;
    // Near the top of the range the sum would wrap round to a very short limit. Held at UINT64_MAX
    // instead, it makes deadline_after return no deadline.
    own_limit.seconds = own_limit.seconds > UINT64_MAX - kOwnDeadlineGrace.count()
                            ? UINT64_MAX
                            : own_limit.seconds + kOwnDeadlineGrace.count();
    // Set after the globals are in place. It stays set while convert_value runs, which may call
    // back into the script.
    heap->set_deadline(deadline_after(own_limit));
    const auto ran = protected_call(ctx, [&](duk_context* c) {
        // Pushed with its length, so a zero byte in the source does not end it early.
        duk_push_lstring(c, source.data(), source.size());
        duk_put_global_string(c, "__xfa_src");
        duk_eval_lstring(c, kEvalThis.data(), kEvalThis.size());
        // Parks the value under the key where convert_value looks for it once this call has ended.
        duk_put_global_string(c, kResultKey);
    });
    if (!ran) {
        result.error = ran.error();
    } else {
        convert_value(ctx, result);
    }
    collect_host(result, host);
    return result;
}

// The paths that end here announce the start themselves, so a refused script is also reported as
// started; run_javascript does so later, when its globals stand.
ScriptRunResult run_script_request(const ScriptRunRequest& request, const ScriptHostInfo& info,
                                   const SendStarted& send_started,
                                   const std::atomic<bool>* cancel) {
    if (request.formcalc) {
        send_started();
        if (auto error = source_too_long(request.source)) return refused(std::move(*error));
        return run_formcalc(request, info, cancel);
    }
    if (auto error = source_too_long(request.source)) {
        send_started();
        return refused(std::move(*error));
    }
    // Comes after the length check, so the scan never goes over a source longer than the limit.
    // FormCalc does not pass through here; its evaluator gets a depth limit instead.
    if (!passes_nesting_check(request.source)) {
        send_started();
        return refused("the script is nested too deeply to run safely");
    }
    return run_javascript(request.source, request, info, send_started, cancel);
}

}  // namespace ts::js
