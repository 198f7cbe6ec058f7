#pragma once
// Test files for the Combine tool: small PDFs whose pages say who they are
// ("A1", "A2"...), protected copies made by qpdf, and the independent
// readers (qpdf --check, pdftotext) the combined file is read back with.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cos/object.hpp"
#include "cos/testing/qpdf_tool.hpp"
#include "render/testing/pdf_builder.hpp"

namespace ts::ui::testing {

// `count` pages, the n-th showing "{letter}{n}".
inline std::string lettered_pdf(char letter, int count) {
    std::vector<render::fixtures::TestPage> pages;
    for (int i = 0; i < count; ++i) {
        render::fixtures::TestPage page;
        page.entries = "/MediaBox [0 0 300 200]";
        page.resources =
            "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>";
        page.content =
            "BT /F1 24 Tf 40 100 Td (" + std::string(1, letter) + std::to_string(i + 1) + ") Tj ET";
        pages.push_back(page);
    }
    const std::vector<std::uint8_t> bytes = render::fixtures::make_pdf(pages);
    return std::string(bytes.begin(), bytes.end());
}

// The file protected by qpdf with these options, e.g. "--encrypt u o 256 --".
inline std::string qpdf_made(const std::string& pdf, const std::string& options) {
    cos::testing::QpdfTool qpdf;
    return qpdf.transform(pdf, options).value_or("");
}

inline cos::SharedBytes shared_text(const std::string& text) {
    return std::make_shared<const cos::Bytes>(text.begin(), text.end());
}

// Runs a command over the bytes written to a private file; its output and
// whether it exited with 0.
struct ReaderRun {
    std::string out;
    bool ok = false;
};
inline ReaderRun read_back(const cos::Bytes& bytes, const std::string& command_before_path,
                           const std::string& after_path = "") {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("ts-combine-read-" + std::to_string(reinterpret_cast<std::uintptr_t>(&bytes)) + ".pdf");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    const std::string command =
        command_before_path + " '" + path.string() + "' " + after_path + " 2>&1";
    ReaderRun run;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, got);
        const int status = ::pclose(pipe);
        run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    std::filesystem::remove(path);
    return run;
}

}  // namespace ts::ui::testing
