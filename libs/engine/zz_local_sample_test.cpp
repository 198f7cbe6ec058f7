// LOCAL ONLY, never committed: exports every PDF of $TS_SAMPLE_DIR.
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include "engine/office_export.hpp"
#include "engine/testing/session_files.hpp"
namespace ts::engine {
// Skipped unless TS_SAMPLE_DIR is set. Each result lands beside its source with the new extension
// appended, so a.pdf yields a.pdf.docx, a.pdf.html and a.pdf.pptx.
TEST(ZzLocalSample, Export) {
    const char* dir = std::getenv("TS_SAMPLE_DIR");
    if (!dir) GTEST_SKIP();
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        // The match is exact, so A.PDF is passed over, and results of an earlier run are not taken
        // as input.
        if (entry.path().extension() != ".pdf") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string pdf((std::istreambuf_iterator<char>(in)), {});
        const Session session = testing::open_test_session(pdf, std::nullopt, "x.pdf");
        for (auto [format, ext] : {std::pair{ExportFormat::Docx, ".docx"}, {ExportFormat::Html, ".html"}, {ExportFormat::Pptx, ".pptx"}}) {
            const auto bytes = export_document(office_export_job(session), format);
            // A failed export ends the whole test here; the remaining formats and files are not
            // tried.
            ASSERT_TRUE(bytes.has_value());
            std::ofstream out(entry.path().string() + ext, std::ios::binary);
            out.write(reinterpret_cast<const char*>(bytes->bytes->data()), bytes->bytes->size());
        }
    }
}
}  // namespace ts::engine
namespace ts::engine {
// Prints the runs export_pages finds in the single file named by TS_DUMP, with box, size, style
// flags and at most 50 bytes of text. It asserts nothing.
TEST(ZzLocalSample, Dump) {
    const char* file = std::getenv("TS_DUMP");
    if (!file) GTEST_SKIP();
    std::ifstream in(file, std::ios::binary);
    std::string pdf((std::istreambuf_iterator<char>(in)), {});
    const Session session = testing::open_test_session(pdf, std::nullopt, "x.pdf");
    const ExportedPages pages = export_pages(office_export_job(session));
    for (const auto& p : pages.pages) { printf("PAGE\n");
    for (const auto& r : p.runs)
        printf("%7.2f %7.2f %7.2f %7.2f sz %5.2f b%d i%d |%s|\n", r.x0, r.y0, r.x1, r.y1, r.font_size, r.bold, r.italic, r.text.substr(0, 50).c_str());
    }
}
}  // namespace ts::engine
