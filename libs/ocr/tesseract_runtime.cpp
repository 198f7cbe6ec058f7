/*
 * Fills the table of runtime functions from the shared library at first use, with one lookup for
 * each name in the header's list.
 */
#include "ocr/tesseract_runtime.hpp"

#include "base/shared_library.hpp"

namespace ts::ocr {

std::expected<const TesseractRuntime*, std::string> tesseract_runtime() {
    return base::loaded_once<TesseractRuntime>([] {
        // The library Debian's libtesseract5 package installs.
        return base::load_function_table<TesseractRuntime>(
            "libtesseract.so.5", "Tesseract runtime", [](TesseractRuntime& table, auto&& need) {
// One name gives both the symbol to look up and the member to fill, so they cannot differ.
#define TS_TESSERACT_NEED(name) need(#name, table.name);
                TS_TESSERACT_FUNCTIONS(TS_TESSERACT_NEED)
#undef TS_TESSERACT_NEED
            });
    });
}

}  // namespace ts::ocr
