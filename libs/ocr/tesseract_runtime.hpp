#pragma once
// The recognition runtime's C interface, loaded into the process at its
// first use: the library and what it brings (image, archive and network
// libraries) take longer to load and initialise than the program's whole
// start, and most sessions never recognize anything.
#include <tesseract/capi.h>

#include <expected>
#include <string>

namespace ts::ocr {

// The C interface's functions used here (its BOOL is an int).
struct TesseractRuntime {
    TessBaseAPI* (*create)();
    void (*destroy)(TessBaseAPI*);
    void (*end)(TessBaseAPI*);
    void (*clear)(TessBaseAPI*);
    int (*init_from_bytes)(TessBaseAPI*, const char* data, int size, const char* language,
                           TessOcrEngineMode mode, char** configs, int config_count, char** names,
                           char** values, std::size_t variable_count, int only_non_debug);
    void (*set_image)(TessBaseAPI*, const unsigned char* samples, int width, int height,
                      int bytes_per_pixel, int bytes_per_line);
    void (*set_source_resolution)(TessBaseAPI*, int dpi);
    void (*set_page_seg_mode)(TessBaseAPI*, TessPageSegMode mode);
    int (*detect_orientation_script)(TessBaseAPI*, int* degrees, float* confidence,
                                     const char** script, float* script_confidence);
    ETEXT_DESC* (*monitor_create)();
    void (*monitor_delete)(ETEXT_DESC*);
    void (*monitor_set_cancel)(ETEXT_DESC*, TessCancelFunc cancel);
    int (*recognize)(TessBaseAPI*, ETEXT_DESC* monitor);
    TessResultIterator* (*iterator)(TessBaseAPI*);
    void (*iterator_delete)(TessResultIterator*);
    int (*iterator_next)(TessResultIterator*, TessPageIteratorLevel level);
    char* (*iterator_text)(const TessResultIterator*, TessPageIteratorLevel level);
    const TessPageIterator* (*page_iterator)(const TessResultIterator*);
    int (*at_beginning_of)(const TessPageIterator*, TessPageIteratorLevel level);
    int (*bounding_box)(const TessPageIterator*, TessPageIteratorLevel level, int* left, int* top,
                        int* right, int* bottom);
    void (*delete_text)(const char* text);
};

// The runtime, loaded at the first call and kept for the process's life;
// the loader's text when the library or one of its functions is missing.
// Any thread may call it.
std::expected<const TesseractRuntime*, std::string> tesseract_runtime();

}  // namespace ts::ocr
