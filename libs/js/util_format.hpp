#pragma once
// util.printf, util.printd and util.printx: the formatting functions of form
// JavaScript. They keep no state and touch no document data; each returns a
// new text or throws a catchable type error.
#include "duktape.h"

namespace ts::js {

inline constexpr std::size_t kMaxPrintfWidth = 4096;
inline constexpr std::size_t kMaxPrintfOutput = 1048576;

duk_ret_t util_printf(duk_context* ctx);  // (format, arguments...)
duk_ret_t util_printd(duk_context* ctx);  // (format, date)
duk_ret_t util_printx(duk_context* ctx);  // (format, source)

}  // namespace ts::js
