#pragma once
// Independent readers of the PDFs the print-ready layer writes: qpdf,
// MuPDF's mutool and poppler's pdftotext and pdfinfo, run over files in a
// private temporary folder. Commands are fixed texts and paths made here.
#include <fmt/format.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cos/object.hpp"

namespace ts::print::testing {

struct ToolRun {
    int code = -1;
    std::string out;
};

// An RGB picture as mutool draws it.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    const std::uint8_t* at(int x, int y) const { return &rgb[3 * (std::size_t(y) * width + x)]; }
};

// A binary PPM as mutool writes it.
inline std::optional<Picture> read_ppm(const std::string& data) {
    std::size_t at = 0;
    auto token = [&]() {
        while (at < data.size() && std::isspace(static_cast<unsigned char>(data[at]))) ++at;
        const std::size_t start = at;
        while (at < data.size() && !std::isspace(static_cast<unsigned char>(data[at]))) ++at;
        return data.substr(start, at - start);
    };
    if (token() != "P6") return std::nullopt;
    Picture picture;
    picture.width = std::stoi(token());
    picture.height = std::stoi(token());
    if (token() != "255") return std::nullopt;
    ++at;
    const std::size_t size = 3 * std::size_t(picture.width) * picture.height;
    if (data.size() < at + size) return std::nullopt;
    picture.rgb.assign(data.begin() + at, data.begin() + at + size);
    return picture;
}

class PrintOracle {
  public:
    PrintOracle() {
        static std::atomic<int> counter{0};
        dir_ = std::filesystem::temp_directory_path() /
               fmt::format("ts-print-{}-{}", ::getpid(), counter++);
        std::filesystem::create_directories(dir_);
    }
    ~PrintOracle() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    PrintOracle(const PrintOracle&) = delete;
    PrintOracle& operator=(const PrintOracle&) = delete;

    // Writes the bytes as `name` in the folder and gives its quoted path.
    std::string file(const std::string& name, std::string_view bytes) const {
        std::ofstream(dir_ / name, std::ios::binary).write(bytes.data(), bytes.size());
        return quoted(name);
    }
    std::string file(const std::string& name, const cos::Bytes& bytes) const {
        return file(name,
                    std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    std::string quoted(const std::string& name) const { return "'" + (dir_ / name).string() + "'"; }
    std::string read(const std::string& name) const {
        std::ifstream in(dir_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Runs the command with standard error discarded.
    static ToolRun run(const std::string& command) {
        ToolRun result;
        FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
        if (!pipe) return result;
        std::array<char, 4096> chunk{};
        for (std::size_t got; (got = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0;) {
            result.out.append(chunk.data(), got);
        }
        const int status = ::pclose(pipe);
        result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return result;
    }

    // qpdf --check of the bytes passes without warnings.
    bool qpdf_check(const cos::Bytes& pdf) const {
        const ToolRun run_result = run("qpdf --check " + file("check.pdf", pdf));
        return run_result.code == 0;
    }

    // pdftotext of one page (from 1), squeezed.
    std::string page_text(const cos::Bytes& pdf, int page) const {
        const std::string path = file("text.pdf", pdf);
        return squeeze(run(fmt::format("pdftotext -f {} -l {} {} -", page, page, path)).out);
    }

    // White space runs made one space, trimmed.
    static std::string squeeze(std::string_view text) {
        std::string out;
        for (const char c : text) {
            const bool space = c == ' ' || c == '\n' || c == '\f' || c == '\t' || c == '\r';
            if (space) {
                if (!out.empty() && out.back() != ' ') out.push_back(' ');
            } else {
                out.push_back(c);
            }
        }
        while (!out.empty() && out.back() == ' ') out.pop_back();
        return out;
    }

    // mutool draw of one page (from 1) at 72 dots per inch.
    std::optional<Picture> draw(std::string_view pdf, int page, const std::string& name) const {
        const std::string path = file(name + ".pdf", pdf);
        const std::string out = quoted(name + ".ppm");
        if (run(fmt::format("mutool draw -q -r 72 -o {} {} {}", out, path, page)).code != 0) {
            return std::nullopt;
        }
        return read_ppm(read(name + ".ppm"));
    }
    std::optional<Picture> draw(const cos::Bytes& pdf, int page, const std::string& name) const {
        return draw(std::string_view(reinterpret_cast<const char*>(pdf.data()), pdf.size()), page,
                    name);
    }

  private:
    std::filesystem::path dir_;
};

}  // namespace ts::print::testing
