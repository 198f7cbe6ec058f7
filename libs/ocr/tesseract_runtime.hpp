#pragma once
// The recognition runtime's C interface, loaded into the process at its
// first use: the library and what it brings (image, archive and network
// libraries) take longer to load and initialise than the program's whole
// start, and most sessions never recognize anything.
#include <tesseract/capi.h>

#include <expected>
#include <string>

namespace ts::ocr {

#define TS_TESSERACT_FUNCTIONS(X)             \
    X(TessBaseAPIClear)                       \
    X(TessBaseAPICreate)                      \
    X(TessBaseAPIDelete)                      \
    X(TessBaseAPIDetectOrientationScript)     \
    X(TessBaseAPIEnd)                         \
    X(TessBaseAPIGetIterator)                 \
    X(TessBaseAPIInit5)                       \
    X(TessBaseAPIRecognize)                   \
    X(TessBaseAPISetImage)                    \
    X(TessBaseAPISetPageSegMode)              \
    X(TessBaseAPISetSourceResolution)         \
    X(TessDeleteText)                         \
    X(TessMonitorCreate)                      \
    X(TessMonitorDelete)                      \
    X(TessMonitorSetCancelFunc)               \
    X(TessPageIteratorBoundingBox)            \
    X(TessPageIteratorIsAtBeginningOf)        \
    X(TessResultIteratorDelete)               \
    X(TessResultIteratorGetPageIteratorConst) \
    X(TessResultIteratorGetUTF8Text)          \
    X(TessResultIteratorNext)

// The interface's functions used here, by their own names.
struct TesseractRuntime {
#define TS_TESSERACT_MEMBER(name) decltype(&::name) name = nullptr;
    TS_TESSERACT_FUNCTIONS(TS_TESSERACT_MEMBER)
#undef TS_TESSERACT_MEMBER
};

// The runtime, loaded at the first call and kept for the process's life;
// the loader's text when the library or one of its functions is missing.
// Any thread may call it.
std::expected<const TesseractRuntime*, std::string> tesseract_runtime();

}  // namespace ts::ocr
