#pragma once
// Runs the qpdf command-line tool (an independent PDF reader and writer) over
// files written to a private temporary folder, for fixtures and as an oracle.
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace ts::cos::testing {

class QpdfTool {
public:
    QpdfTool() {
        static std::atomic<int> counter{0};
        dir_ = std::filesystem::temp_directory_path() /
               ("ts-open-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(dir_);
    }
    ~QpdfTool() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    QpdfTool(const QpdfTool&) = delete;
    QpdfTool& operator=(const QpdfTool&) = delete;

    // qpdf <options> in.pdf out.pdf; the output, or nothing when qpdf failed
    // (exit code 3, "succeeded with warnings", counts as success).
    std::optional<std::string> transform(const std::string& input, const std::string& options) {
        write("in.pdf", input);
        std::filesystem::remove(dir_ / "out.pdf");
        int code = run("qpdf " + options + " " + path("in.pdf") + " " + path("out.pdf"));
        if (code != 0 && code != 3) return std::nullopt;
        return read("out.pdf");
    }

    // The page count qpdf finds, or nothing when it cannot read the file.
    std::optional<int> page_count(const std::string& input) {
        write("count.pdf", input);
        std::string out = path("count.txt");
        int code = run("qpdf --show-npages " + path("count.pdf") + " > " + out);
        if (code != 0 && code != 3) return std::nullopt;
        std::ifstream in(dir_ / "count.txt");
        int pages = -1;
        if (!(in >> pages)) return std::nullopt;
        return pages;
    }

private:
    std::string path(const std::string& name) const { return "'" + (dir_ / name).string() + "'"; }

    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(dir_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static int run(const std::string& command) {
        int status = std::system((command + " 2>/dev/null").c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::filesystem::path dir_;
};

}  // namespace ts::cos::testing
