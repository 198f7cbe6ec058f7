/*
 * Gives natives their common steps on the value stack: reading arguments as text or numbers,
 * raising type errors and defining functions and properties. The conversions work on a pushed copy
 * and pop it again, so the caller's stack indexes stay valid.
 */
#include "js/js_values.hpp"

#include "js/js_heap.hpp"

namespace ts::js {

ScriptHost& script_host(duk_context* ctx) {
    ScriptHost* host = host_of(ctx);
    if (!host) throw_type_error(ctx, "the XFA script host is not set up");
    return *host;
}

std::string to_text(duk_context* ctx, duk_idx_t idx) {
    if (duk_is_null_or_undefined(ctx, idx)) return {};
    // duk_to_lstring converts in place; the copy keeps the caller's value as it was.
    duk_dup(ctx, idx);
    duk_size_t len = 0;
    const char* text = duk_to_lstring(ctx, -1, &len);
    std::string out(text, len);
    duk_pop(ctx);
    return out;
}

double to_number(duk_context* ctx, duk_idx_t idx) {
    duk_dup(ctx, idx);
    const double value = duk_to_number(ctx, -1);
    duk_pop(ctx);
    return value;
}

void push_text(duk_context* ctx, std::string_view text) {
    duk_push_lstring(ctx, text.data(), text.size());
}

void throw_type_error(duk_context* ctx, std::string_view message) {
    const std::string text(message);
    (void)duk_type_error(ctx, "%s", text.c_str());
    // duk_type_error does not return.
    __builtin_unreachable();
}

void push_varargs_native(duk_context* ctx, duk_c_function fn, duk_idx_t length) {
    duk_push_c_function(ctx, fn, DUK_VARARGS);
    duk_push_string(ctx, "length");
    duk_push_int(ctx, length);
    // A function's own length property is not writable, hence the forced definition.
    duk_def_prop(ctx, -3, DUK_DEFPROP_HAVE_VALUE | DUK_DEFPROP_FORCE);
}

void push_native(duk_context* ctx, duk_c_function fn, duk_idx_t length) {
    duk_push_c_function(ctx, fn, length);
}

void define_readonly(duk_context* ctx, duk_idx_t obj_idx, const char* key) {
    // A relative index such as -1 would name the key after the next push, so it is made absolute
    // first.
    obj_idx = duk_normalize_index(ctx, obj_idx);
    duk_push_string(ctx, key);
    // duk_def_prop expects the key below the value.
    duk_insert(ctx, -2);
    duk_def_prop(ctx, obj_idx,
                 DUK_DEFPROP_HAVE_VALUE | DUK_DEFPROP_CLEAR_WRITABLE | DUK_DEFPROP_SET_ENUMERABLE |
                     DUK_DEFPROP_CLEAR_CONFIGURABLE);
}

void define_method(duk_context* ctx, duk_idx_t obj_idx, const char* key, duk_c_function fn,
                   duk_idx_t length) {
    obj_idx = duk_normalize_index(ctx, obj_idx);
    push_native(ctx, fn, length);
    duk_put_prop_string(ctx, obj_idx, key);
}

duk_ret_t do_nothing(duk_context*) { return 0; }

}  // namespace ts::js
