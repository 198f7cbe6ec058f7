/*
 * Builds the objects that form scripts see as globals, together with the native functions behind
 * their methods. A native reads its arguments from the Duktape stack, then answers from the
 * ScriptHost of the context or queues a ScriptEffect there; console text goes to a list of its
 * own. The push functions leave one new object on top of the stack, and install_host_globals calls
 * them, ties the results together under xfa and binds the globals. ScriptHost is the shared state,
 * so the context must have one before the globals are installed.
 */
#include "js/host_objects.hpp"

#include "js/js_values.hpp"
#include "js/node_objects.hpp"
#include "js/som.hpp"
#include "js/util_format.hpp"

namespace ts::js {

namespace {

void record(duk_context* ctx, ScriptEffect effect) {
    record_script_effect(script_host(ctx), std::move(effect));
}

// The text is converted before anything is recorded, so a conversion that throws leaves no effect
// behind. The script gets 1 at once, even for a message that the host drops over its limit.
duk_ret_t message_box(duk_context* ctx) {
    std::string text = to_text(ctx, 0);
    record(ctx, {EffectKind::Message, {}, std::move(text), {}});
    duk_push_int(ctx, 1);
    return 1;
}

// The argument is one comma-separated string: ' a,, b ,,' yields the names a and b. Without an
// argument the effect carries an empty name list.
duk_ret_t reset_data(duk_context* ctx) {
    const std::string text = to_text(ctx, 0);
    record(ctx, {EffectKind::ResetData, {}, {}, reset_data_names(text)});
    return 0;
}

duk_ret_t print(duk_context* ctx) {
    record(ctx, {EffectKind::Print, {}, {}, {}});
    return 0;
}

duk_ret_t beep(duk_context* ctx) {
    record(ctx, {EffectKind::Beep, {}, {}, {}});
    return 0;
}

duk_ret_t open_link(duk_context* ctx) {
    std::string text = to_text(ctx, 0);
    record(ctx, {EffectKind::OpenLink, {}, std::move(text), {}});
    return 0;
}

// The SOM path of a node argument, else the argument's text resolved from
// the this node, else that text as given.
std::string focus_target(duk_context* ctx) {
    ScriptHost& host = script_host(ctx);
    if (duk_is_object(ctx, 0)) {
        // A non-node object's error is discarded: the object is then read
        // as text below.
        duk_dup(ctx, 0);
        // node_index_of raises an error for an object that wraps no node. The safe call consumes
        // the duplicate and leaves exactly one value, the index or the error, so the single pop
        // below balances the stack either way.
        const bool is_node = duk_safe_call(
                                 ctx,
                                 [](duk_context* c, void*) -> duk_ret_t {
                                     duk_push_number(c, static_cast<double>(node_index_of(c, -1)));
                                     return 1;
                                 },
                                 nullptr, 1, 1) == DUK_EXEC_SUCCESS;
        // After a failure this reads the error object, so the number means nothing; it is used
        // only under is_node.
        const double index = duk_get_number(ctx, -1);
        duk_pop(ctx);
        if (is_node) {
            // A null lookup gives an empty target; it does not fall through to the text search
            // below.
            const HostNode* node = host.node(static_cast<NodeIndex>(index));
            return node ? node->som_path : std::string();
        }
    }
    std::string text = to_text(ctx, 0);
    const std::vector<NodeIndex> found = resolve_som(host, host.this_node, text);
    // When several nodes match, the first one wins. A call without an argument has empty text,
    // which resolves to the this node.
    if (!found.empty()) return host.nodes[found.front()].som_path;
    return text;
}

duk_ret_t set_focus(duk_context* ctx) {
    std::string target = focus_target(ctx);
    record(ctx, {EffectKind::SetFocus, std::move(target), {}, {}});
    return 0;
}

// No effect is recorded for the question, so a script that asks for input gets null at once.
duk_ret_t answer_null(duk_context* ctx) {
    duk_push_null(ctx);
    return 1;
}

duk_ret_t answer_zero(duk_context* ctx) {
    duk_push_int(ctx, 0);
    return 1;
}

// The host counts pages from zero and this method answers from one: host page 0 is reported as 1.
// The node argument is ignored, so the answer is the current page whatever node is asked about.
duk_ret_t layout_page(duk_context* ctx) {
    duk_push_number(ctx, static_cast<double>(script_host(ctx).current_page) + 1);
    return 1;
}

// Zero-based, unlike layout_page: host page 0 gives 0.
duk_ret_t layout_abs_page(duk_context* ctx) {
    duk_push_number(ctx, static_cast<double>(script_host(ctx).current_page));
    return 1;
}

duk_ret_t layout_page_count(duk_context* ctx) {
    duk_push_number(ctx, static_cast<double>(script_host(ctx).page_count));
    return 1;
}

// Bound to relayout, relayoutPageArea and xfa.remerge, which therefore cannot be told apart in the
// effects.
duk_ret_t relayout(duk_context* ctx) {
    record(ctx, {EffectKind::Relayout, {}, {}, {}});
    return 0;
}

duk_ret_t recalculate(duk_context* ctx) {
    record(ctx, {EffectKind::Recalculate, {}, {}, {}});
    return 0;
}

// Item names are compared exactly: "SaveAs" gives a Save effect, while "save" matches nothing. An
// unknown item is ignored without an error.
duk_ret_t exec_menu_item(duk_context* ctx) {
    const std::string item = to_text(ctx, 0);
    if (item == "Save" || item == "SaveAs") {
        record(ctx, {EffectKind::Save, {}, {}, {}});
    } else if (item == "Print") {
        record(ctx, {EffectKind::Print, {}, {}, {}});
    }
    return 0;
}

// Console lines bypass record, so they do not appear among the effects.
duk_ret_t println(duk_context* ctx) {
    const std::string text = to_text(ctx, 0);
    record_console_line(script_host(ctx), text);
    return 0;
}

// One row of a method table. The length is what a script reads from the function:
// messageBox.length is 4, although message_box reads argument 0 alone.
struct Method {
    const char* key;
    duk_c_function fn;
    duk_idx_t length;
};

// Expects the target object on top of the stack, and relies on define_method leaving it there for
// the next row.
void define_methods(duk_context* ctx, std::initializer_list<Method> methods) {
    for (const Method& m : methods) define_method(ctx, -1, m.key, m.fn, m.length);
}

// The target object is on top at the call; once the value is pushed it sits at -2. define_number
// and define_bool follow the same pattern.
void define_text(duk_context* ctx, const char* key, std::string_view text) {
    push_text(ctx, text);
    define_readonly(ctx, -2, key);
}

void define_number(duk_context* ctx, const char* key, double value) {
    duk_push_number(ctx, value);
    define_readonly(ctx, -2, key);
}

void define_bool(duk_context* ctx, const char* key, bool value) {
    duk_push_boolean(ctx, value);
    define_readonly(ctx, -2, key);
}

// A global that scripts cannot overwrite or enumerate but may delete.
void define_global(duk_context* ctx, const char* key, duk_idx_t value_idx, bool fixed) {
    // A relative index such as -1 would name another value after the pushes below, so it is made
    // absolute first.
    value_idx = duk_normalize_index(ctx, value_idx);
    duk_push_global_object(ctx);
    duk_push_string(ctx, key);
    duk_dup(ctx, value_idx);
    duk_uint_t flags = DUK_DEFPROP_HAVE_VALUE;
    // Both kinds stay configurable. They differ on assignment: a script's xfa = 1 leaves the
    // global as it was, while __xfa_this can take a new value.
    if (fixed) {
        flags |= DUK_DEFPROP_CLEAR_WRITABLE | DUK_DEFPROP_CLEAR_ENUMERABLE |
                 DUK_DEFPROP_SET_CONFIGURABLE;
    } else {
        // Enumerability is not mentioned here, so a new property gets the default, not enumerable,
        // and an existing one keeps its setting.
        flags |= DUK_DEFPROP_SET_WRITABLE | DUK_DEFPROP_SET_CONFIGURABLE;
    }
    // This takes the key and the duplicate off the stack, and the pop removes the global object.
    // The caller's own value stays in place.
    duk_def_prop(ctx, -3, flags);
    duk_pop(ctx);
}

}  // namespace

void push_host_object(duk_context* ctx, const ScriptHost& host) {
    duk_push_object(ctx);
    // Names bound to do_nothing exist so that a script calling them does not fail on a missing
    // method.
    define_methods(ctx, {{"messageBox", message_box, 4},
                         {"resetData", reset_data, 1},
                         {"print", print, 8},
                         {"beep", beep, 1},
                         {"gotoURL", open_link, 2},
                         {"setFocus", set_focus, 1},
                         {"response", answer_null, 4},
                         {"openList", do_nothing, 1},
                         {"exportData", do_nothing, 2},
                         {"importData", do_nothing, 1},
                         {"pageDown", do_nothing, 0},
                         {"pageUp", do_nothing, 0},
                         {"getFocus", do_nothing, 0}});
    // Both page numbers are copied when the object is built. The xfa.layout methods differ: they
    // read the host at each call.
    define_number(ctx, "currentPage", static_cast<double>(host.current_page));
    define_number(ctx, "numPages", static_cast<double>(host.page_count));
    define_text(ctx, "name", "Tessolan");
    define_text(ctx, "appType", "Exchange-Pro");
    define_text(ctx, "version", "11");
    define_text(ctx, "variation", "Full");
    define_text(ctx, "language", "en");
    define_text(ctx, "platform", "WIN");
    define_bool(ctx, "calculationsEnabled", true);
    define_bool(ctx, "validationsEnabled", true);
    define_text(ctx, "title", host.title);
}

void push_layout_object(duk_context* ctx) {
    duk_push_object(ctx);
    // h, w, x, y and pageSpan answer 0, so a script that calculates with them gets a number and
    // not undefined.
    define_methods(ctx, {{"page", layout_page, 1},
                         {"absPage", layout_abs_page, 1},
                         {"pageCount", layout_page_count, 0},
                         {"absPageCount", layout_page_count, 0},
                         {"relayout", relayout, 0},
                         {"relayoutPageArea", relayout, 0},
                         {"h", answer_zero, 2},
                         {"w", answer_zero, 2},
                         {"x", answer_zero, 2},
                         {"y", answer_zero, 2},
                         {"pageSpan", answer_zero, 1}});
    define_bool(ctx, "ready", true);
}

void push_event_object(duk_context* ctx, const EventTexts& texts, duk_idx_t target_idx) {
    target_idx = duk_normalize_index(ctx, target_idx);
    duk_push_object(ctx);
    // These are plain writable properties, unlike the read-only ones of the host object: a script
    // can set cancelAction to true and read it back.
    const auto put_text = [&](const char* key, std::string_view text) {
        push_text(ctx, text);
        duk_put_prop_string(ctx, -2, key);
    };
    put_text("name", texts.name);
    put_text("newText", texts.new_text);
    // fullText repeats new_text and change is left empty, so a script has to compare prevText with
    // newText to find an edit.
    put_text("fullText", texts.new_text);
    put_text("prevText", texts.prev_text);
    put_text("change", "");
    duk_dup(ctx, target_idx);
    duk_put_prop_string(ctx, -2, "target");
    for (const char* key : {"selStart", "selEnd", "commitKey"}) {
        duk_push_int(ctx, 0);
        duk_put_prop_string(ctx, -2, key);
    }
    for (const char* key : {"cancelAction", "reenter", "shift", "modifier", "keyDown"}) {
        duk_push_false(ctx);
        duk_put_prop_string(ctx, -2, key);
    }
    define_methods(ctx, {{"emit", do_nothing, 0}, {"reset", do_nothing, 0}});
}

void push_app_object(duk_context* ctx) {
    duk_push_object(ctx);
    // setTimeOut returns undefined, not a timer id, and the script passed to it does not run.
    define_methods(ctx, {{"alert", message_box, 4},
                         {"beep", beep, 1},
                         {"response", answer_null, 1},
                         {"launchURL", open_link, 2},
                         {"execMenuItem", exec_menu_item, 1},
                         {"setTimeOut", do_nothing, 2},
                         {"setInterval", do_nothing, 2},
                         {"clearTimeOut", do_nothing, 1},
                         {"clearInterval", do_nothing, 1}});
    define_text(ctx, "viewerType", "Exchange-Pro");
    define_text(ctx, "viewerVariation", "Full");
    define_number(ctx, "viewerVersion", 24);
    define_text(ctx, "platform", "WIN");
    define_text(ctx, "language", "ENU");
}

void push_console_object(duk_context* ctx) {
    duk_push_object(ctx);
    define_methods(ctx, {{"println", println, 1},
                         {"show", do_nothing, 0},
                         {"hide", do_nothing, 0},
                         {"clear", do_nothing, 0}});
}

void push_util_object(duk_context* ctx) {
    duk_push_object(ctx);
    // printf takes a varying number of arguments, hence the varargs push; the 1 is the length it
    // reports.
    push_varargs_native(ctx, util_printf, 1);
    duk_put_prop_string(ctx, -2, "printf");
    define_method(ctx, -1, "printd", util_printd, 2);
    define_method(ctx, -1, "printx", util_printx, 2);
}

// Seven values build up on the stack: root, self, event, xfa, app, console and util. The pop at
// the end must match, so another object left on the stack means raising its count.
void install_host_globals(duk_context* ctx, const EventTexts& texts) {
    const ScriptHost& host = script_host(ctx);
    // One wrapper of node 0 serves as xfa.form, xfa.record and xfa.datasets.data, so all three
    // lead to the same nodes.
    wrap_node(ctx, 0);
    const duk_idx_t root = duk_get_top_index(ctx);
    wrap_node(ctx, host.this_node);
    const duk_idx_t self = duk_get_top_index(ctx);
    // The event is built before xfa because one object is bound twice: xfa.event === event holds,
    // and a change made through one name shows through the other.
    push_event_object(ctx, texts, self);
    const duk_idx_t event = duk_get_top_index(ctx);

    duk_push_object(ctx);
    const duk_idx_t xfa = duk_get_top_index(ctx);
    duk_dup(ctx, root);
    duk_put_prop_string(ctx, xfa, "form");
    push_host_object(ctx, host);
    duk_put_prop_string(ctx, xfa, "host");
    push_layout_object(ctx);
    duk_put_prop_string(ctx, xfa, "layout");
    duk_dup(ctx, event);
    duk_put_prop_string(ctx, xfa, "event");
    duk_push_object(ctx);
    duk_dup(ctx, root);
    duk_put_prop_string(ctx, -2, "data");
    duk_put_prop_string(ctx, xfa, "datasets");
    duk_dup(ctx, root);
    duk_put_prop_string(ctx, xfa, "record");
    make_stub_object(ctx);
    duk_put_prop_string(ctx, xfa, "template");
    // Both resolvers are made with the this node of this installation.
    make_resolver(ctx, host.this_node, false);
    duk_put_prop_string(ctx, xfa, "resolveNode");
    make_resolver(ctx, host.this_node, true);
    duk_put_prop_string(ctx, xfa, "resolveNodes");
    define_method(ctx, xfa, "recalculate", recalculate, 1);
    define_method(ctx, xfa, "remerge", relayout, 0);

    // The global object now holds its own references, so the stack slots can be dropped at the
    // end.
    define_global(ctx, "xfa", xfa, true);
    define_global(ctx, "event", event, true);
    define_global(ctx, "__xfa_this", self, false);
    push_app_object(ctx);
    define_global(ctx, "app", -1, true);
    push_console_object(ctx);
    define_global(ctx, "console", -1, true);
    push_util_object(ctx);
    define_global(ctx, "util", -1, true);
    duk_pop_n(ctx, 7);
}

}  // namespace ts::js
