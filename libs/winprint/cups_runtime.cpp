#include "winprint/cups_runtime.hpp"

#include <dlfcn.h>

#include <mutex>
#include <optional>

namespace ts::winprint {

namespace {

// The library Debian's libcups2 package installs.
constexpr const char* kLibrary = "libcups.so.2";

std::expected<CupsRuntime, std::string> load_runtime() {
    void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        return std::unexpected(std::string("the CUPS library could not be loaded (") +
                               (why ? why : kLibrary) + ")");
    }
    CupsRuntime runtime;
    const char* missing = nullptr;
#define TS_CUPS_RESOLVE(name)                                                       \
    runtime.name = reinterpret_cast<decltype(runtime.name)>(dlsym(library, #name)); \
    if (!runtime.name && !missing) missing = #name;
    TS_CUPS_FUNCTIONS(TS_CUPS_RESOLVE)
#undef TS_CUPS_RESOLVE
    if (missing) {
        dlclose(library);
        return std::unexpected(std::string("the CUPS library lacks ") + missing);
    }
    return runtime;
}

}  // namespace

std::expected<const CupsRuntime*, std::string> cups_runtime() {
    static std::mutex lock;
    static std::optional<CupsRuntime> loaded;
    std::lock_guard guard(lock);
    if (!loaded) {
        std::expected<CupsRuntime, std::string> runtime = load_runtime();
        if (!runtime) return std::unexpected(runtime.error());
        loaded = *runtime;
    }
    return &*loaded;
}

}  // namespace ts::winprint
