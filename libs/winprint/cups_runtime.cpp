/*
 * Fills the CupsRuntime table from the CUPS shared library, once, and hands out the result.
 */
#include "winprint/cups_runtime.hpp"

#include "base/shared_library.hpp"

namespace ts::winprint {

std::expected<const CupsRuntime*, std::string> cups_runtime() {
    return base::loaded_once<CupsRuntime>([] {
        // The library Debian's libcups2 package installs.
        return base::load_function_table<CupsRuntime>("libcups.so.2", "CUPS library",
                                                      [](CupsRuntime& table, auto&& need) {
// Pairs each symbol's text with the pointer of the same name, so a function added to
// TS_CUPS_FUNCTIONS gets both its field and its lookup.
#define TS_CUPS_NEED(name) need(#name, table.name);
                                                          TS_CUPS_FUNCTIONS(TS_CUPS_NEED)
#undef TS_CUPS_NEED
                                                      });
    });
}

}  // namespace ts::winprint
