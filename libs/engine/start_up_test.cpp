// What a program linking the engine loads before it does anything: the
// recognition runtime and the CUPS library, with all they bring, wait for
// their first use.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "ocr/ocr_engine.hpp"
#include "winprint/cups_runtime.hpp"

namespace ts::engine {
namespace {

bool in_process(const char* library) {
    void* handle = dlopen(library, RTLD_NOW | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
}

// Read while the program starts, before any test can use either library.
const bool tesseract_at_start = in_process("libtesseract.so.5");
const bool cups_at_start = in_process("libcups.so.2");

TEST(StartUp, RecognitionAndPrintingLibrariesLoadAtTheirFirstUseOnly) {
    EXPECT_FALSE(tesseract_at_start);
    EXPECT_FALSE(cups_at_start);

    const auto recognition = ocr::load_ocr_engine();
    ASSERT_TRUE(recognition) << recognition.error();
    EXPECT_TRUE(in_process("libtesseract.so.5"));
    const auto printing = winprint::cups_runtime();
    ASSERT_TRUE(printing) << printing.error();
    EXPECT_TRUE(in_process("libcups.so.2"));
}

}  // namespace
}  // namespace ts::engine
