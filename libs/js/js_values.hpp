#pragma once
// The argument conversions and property definitions that every native of the
// script host uses. A conversion that throws (a symbol to text, an object
// whose valueOf throws) propagates as the script's own exception.
#include <string>
#include <string_view>

#include "duktape.h"

namespace ts::js {

struct ScriptHost;

// The run's ScriptHost; type error "the XFA script host is not set up" when
// the context carries none.
ScriptHost& script_host(duk_context* ctx);

// null and undefined give ""; anything else the engine's string conversion.
std::string to_text(duk_context* ctx, duk_idx_t idx);
// The engine's number conversion.
double to_number(duk_context* ctx, duk_idx_t idx);

void push_text(duk_context* ctx, std::string_view text);

// Throws a catchable TypeError with the message.
[[noreturn]] void throw_type_error(duk_context* ctx, std::string_view message);

// A native function whose length property reads length. Fixed-argument
// natives see missing arguments as undefined.
void push_native(duk_context* ctx, duk_c_function fn, duk_idx_t length);
void push_varargs_native(duk_context* ctx, duk_c_function fn, duk_idx_t length);

// Defines key on the object at obj_idx with the value on top of the stack
// (popped): read-only, enumerable.
void define_readonly(duk_context* ctx, duk_idx_t obj_idx, const char* key);
// The same for a method: a native of the given length.
void define_method(duk_context* ctx, duk_idx_t obj_idx, const char* key, duk_c_function fn,
                   duk_idx_t length);

// A native that does nothing and returns undefined.
duk_ret_t do_nothing(duk_context* ctx);

}  // namespace ts::js
