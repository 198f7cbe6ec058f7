#pragma once
// libjpeg's error hooks for our decoder and encoder. libjpeg reports a fatal
// error by calling error_exit, which must not return: it jumps back to the
// setjmp of the caller, whose state must all be created before that point.
#include <csetjmp>
#include <cstddef>
#include <cstdio>

// After <cstddef> and <cstdio>: jpeglib.h uses size_t and FILE without
// including their headers.
#include <jpeglib.h>

namespace ts::filters {

struct JpegErrors {
    jpeg_error_mgr manager{};
    std::jmp_buf jump{};
};

[[noreturn]] inline void jpeg_jump_out(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}

// Warnings and traces are not printed.
inline void jpeg_stay_quiet(j_common_ptr) {}

}  // namespace ts::filters
