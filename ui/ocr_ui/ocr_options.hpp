#pragma once
// The Recognize Text dialog's options, kept for the run of the program and
// read by every recognition run, and the widgets that edit them: the page
// choice, the settings grid, and the dialog body with its footer.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "ui/requests/area_scope.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {

struct Requests;

enum class OcrPageChoice : std::uint8_t { AllPages = 0, CurrentPage = 1, Range = 2 };

struct OcrOptions {
    std::string ocr_language = "en";
    std::uint64_t ocr_from = 1;  // 1-based
    std::uint64_t ocr_to = 1;
    std::uint32_t ocr_dpi = 300;
    bool ocr_also_text_pages = false;
    OcrPageChoice ocr_page_choice = OcrPageChoice::AllPages;
};

// The same titled section as the checker options' ones.
float ocr_titled_section(const ThemePalette& palette, std::string_view title,
                         const std::function<void()>& body);

// "All pages", "Current page", "From" [from] "to" [to]; the numbers can be
// changed only while "From" is chosen.
void ocr_page_range_choice(OcrPageChoice& choice, std::uint64_t& from, std::uint64_t& to,
                           std::uint64_t page_count);

// The language, output and resolution rows, then "Also recognize pages that
// already have text".
void show_ocr_options(std::string& language, std::uint32_t& dpi, bool& also_text_pages);

// " dpi" after the number.
std::string ocr_dpi_text(std::uint32_t dpi);

// Opens the dialog with the one page (0-based) chosen as the range.
void recognize_text_on_page(OcrOptions& options, Requests& requests, std::uint64_t page);

// The dialog for the active document's page count (0 without one):
// "Recognize text" sets `confirmed` and is greyed while the model files are
// missing; either button asks to close.
void recognize_text_body(OcrOptions& options, std::uint64_t page_count, bool models_available,
                         bool& confirmed, DialogFrame& frame, const ThemePalette& palette);

}  // namespace ts::ui
