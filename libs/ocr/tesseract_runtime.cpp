#include "ocr/tesseract_runtime.hpp"

#include <dlfcn.h>

#include <mutex>
#include <optional>

namespace ts::ocr {

namespace {

// The library Debian's libtesseract5 package installs.
constexpr const char* kLibrary = "libtesseract.so.5";

template <typename Function>
bool resolve(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

std::expected<TesseractRuntime, std::string> load_runtime() {
    void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        return std::unexpected(std::string("the Tesseract runtime could not be loaded (") +
                               (why ? why : kLibrary) + ")");
    }
    TesseractRuntime r{};
    const char* missing = nullptr;
    const auto need = [&](const char* name, auto& function) {
        if (!missing && !resolve(library, name, function)) missing = name;
    };
    need("TessBaseAPICreate", r.create);
    need("TessBaseAPIDelete", r.destroy);
    need("TessBaseAPIEnd", r.end);
    need("TessBaseAPIClear", r.clear);
    need("TessBaseAPIInit5", r.init_from_bytes);
    need("TessBaseAPISetImage", r.set_image);
    need("TessBaseAPISetSourceResolution", r.set_source_resolution);
    need("TessBaseAPISetPageSegMode", r.set_page_seg_mode);
    need("TessBaseAPIDetectOrientationScript", r.detect_orientation_script);
    need("TessMonitorCreate", r.monitor_create);
    need("TessMonitorDelete", r.monitor_delete);
    need("TessMonitorSetCancelFunc", r.monitor_set_cancel);
    need("TessBaseAPIRecognize", r.recognize);
    need("TessBaseAPIGetIterator", r.iterator);
    need("TessResultIteratorDelete", r.iterator_delete);
    need("TessResultIteratorNext", r.iterator_next);
    need("TessResultIteratorGetUTF8Text", r.iterator_text);
    need("TessResultIteratorGetPageIteratorConst", r.page_iterator);
    need("TessPageIteratorIsAtBeginningOf", r.at_beginning_of);
    need("TessPageIteratorBoundingBox", r.bounding_box);
    need("TessDeleteText", r.delete_text);
    if (missing) {
        dlclose(library);
        return std::unexpected(std::string("the Tesseract runtime lacks ") + missing);
    }
    // Kept loaded: parsed models and their threads live until the process ends.
    return r;
}

}  // namespace

std::expected<const TesseractRuntime*, std::string> tesseract_runtime() {
    static std::mutex lock;
    static std::optional<TesseractRuntime> loaded;
    std::lock_guard guard(lock);
    if (!loaded) {
        std::expected<TesseractRuntime, std::string> runtime = load_runtime();
        if (!runtime) return std::unexpected(runtime.error());
        loaded = *runtime;
    }
    return &*loaded;
}

}  // namespace ts::ocr
