/*
 * Thin wrappers over the dynamic loader, called by the header's templates.
 */
#include "base/shared_library.hpp"

#include <dlfcn.h>

namespace ts::base::detail {

std::expected<void*, std::string> open_library(const char* file, const char* what) {
    // RTLD_NOW makes unresolved functions fail here, not at their first call.
    void* library = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (library) return library;
    // Read at once, since later loader calls replace the message.
    const char* why = dlerror();
    return std::unexpected(std::string("the ") + what + " could not be loaded (" +
                           (why ? why : file) + ")");
}

void* find_function(void* library, const char* name) { return dlsym(library, name); }

void close_library(void* library) { dlclose(library); }

}  // namespace ts::base::detail
