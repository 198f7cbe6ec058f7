/*
 * Builds small page models with known coordinates for the export tests, and takes the finished
 * archives apart again. The reader goes from the end record to the central directory and from
 * there to each local header, and returns the parts inflated and checked against their size and
 * CRC. The lookup helpers then work on that vector of parts. For checks by outside programs, a
 * temporary folder holds the bytes on disk and a command runner returns the exit code with the
 * printed text. Reading errors are reported as gtest failures, so the reader belongs inside a
 * running test.
 */
#pragma once
// Pages for the export tests, and a reader of the ZIP archives the writers
// make that shares no code with them (zlib inflates, the directory is read
// here).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "export/export_model.hpp"

namespace ts::export_::testing {

// A run of one line: its left edge, upper edge and right edge, its box as
// tall as its size.
inline ExportRun run_at(std::string text, double x0, double y1, double x1, double size = 11) {
    ExportRun run;
    run.text = std::move(text);
    run.x0 = x0;
    run.x1 = x1;
    run.y1 = y1;
    // Page coordinates grow upward, so the lower edge is the upper one less the size: y1 = 700
    // with size 11 gives y0 = 689.
    run.y0 = y1 - size;
    run.font_size = size;
    return run;
}

inline ExportImage image_at(double x0, double y0, double x1, double y1, std::string bytes = "PIC",
                            std::string extension = "png") {
    ExportImage image;
    image.data = std::make_shared<const Bytes>(bytes.begin(), bytes.end());
    image.extension = std::move(extension);
    image.x0 = x0;
    image.y0 = y0;
    image.x1 = x1;
    image.y1 = y1;
    // The shown size is taken from the box, so image_at(72, 600, 172, 650) is shown 100 wide and
    // 50 high. Nothing here decodes the bytes, so "PIC" will do as a picture.
    image.shown_width = x1 - x0;
    image.shown_height = y1 - y0;
    return image;
}

inline ExportPage letter_page(std::vector<ExportRun> runs = {},
                              std::vector<ExportImage> images = {}) {
    // US Letter in points: 8.5 by 11 inches at 72 to the inch.
    return {std::move(runs), std::move(images), 612, 792};
}

// Rows of runs on columns: `cells[r][c]` at x = columns[c], 20 points apart
// from `top` down, each 40 points wide.
inline std::vector<ExportRun> grid_runs(const std::vector<std::vector<std::string>>& cells,
                                        const std::vector<double>& columns, double top) {
    std::vector<ExportRun> runs;
    // Rows may differ in length, and cells beyond the last column are dropped. With top = 700, row
    // 2 has its upper edge at 660; at the default size of 11 that leaves 9 points between rows. An
    // empty cell still makes a run.
    for (std::size_t r = 0; r < cells.size(); ++r)
        for (std::size_t c = 0; c < cells[r].size() && c < columns.size(); ++c)
            runs.push_back(run_at(cells[r][c], columns[c], top - 20.0 * static_cast<double>(r),
                                  columns[c] + 40));
    return runs;
}

inline std::string text_of(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

struct ZipPart {
    std::string name;
    std::uint16_t method = 0;
    std::uint16_t flags = 0;
    std::uint16_t time = 0;
    std::uint16_t date = 0;
    std::uint32_t crc = 0;
    std::uint32_t compressed_size = 0;
    // Where the entry's local header starts, counted from the archive's first byte.
    std::uint32_t offset = 0;
    Bytes data;  // inflated
};

// Reads `width` bytes, lowest first, by starting at the highest and shifting: 50 4B 05 06 becomes
// 0x06054B50. The width is at most 4, as the result has 32 bits, and at() throws past the end of
// the buffer.
inline std::uint32_t read_le(const Bytes& b, std::size_t at, int width) {
    std::uint32_t v = 0;
    for (int i = width - 1; i >= 0; --i) v = (v << 8) | b.at(at + static_cast<std::size_t>(i));
    return v;
}

// The entries of an archive through its central directory; the test fails
// on anything malformed.
inline std::vector<ZipPart> read_zip(const Bytes& zip) {
    std::vector<ZipPart> parts;
    if (zip.size() < 22) {
        ADD_FAILURE() << "no end record";
        return parts;
    }
    // Without an archive comment the end record is exactly the last 22 bytes, so no search for its
    // signature is needed.
    const std::size_t end = zip.size() - 22;
    EXPECT_EQ(read_le(zip, end, 4), 0x06054B50u);
    const std::uint32_t count = read_le(zip, end + 10, 2);
    std::size_t at = read_le(zip, end + 16, 4);
    for (std::uint32_t i = 0; i < count; ++i) {
        EXPECT_EQ(read_le(zip, at, 4), 0x02014B50u);
        ZipPart part;
        part.flags = static_cast<std::uint16_t>(read_le(zip, at + 8, 2));
        part.method = static_cast<std::uint16_t>(read_le(zip, at + 10, 2));
        part.time = static_cast<std::uint16_t>(read_le(zip, at + 12, 2));
        part.date = static_cast<std::uint16_t>(read_le(zip, at + 14, 2));
        part.crc = read_le(zip, at + 16, 4);
        part.compressed_size = read_le(zip, at + 20, 4);
        const std::uint32_t size = read_le(zip, at + 24, 4);
        const std::uint32_t name_length = read_le(zip, at + 28, 2);
        part.offset = read_le(zip, at + 42, 4);
        part.name.assign(zip.begin() + static_cast<std::ptrdiff_t>(at + 46),
                         zip.begin() + static_cast<std::ptrdiff_t>(at + 46 + name_length));
        // The next record follows the name directly, which holds as long as records have neither
        // an extra field nor a comment.
        at += 46 + name_length;
        // The local header has its own name length, and the data starts after that name: offset 0
        // with a one-letter name puts the data at 31.
        const std::size_t local_name = read_le(zip, part.offset + 26, 2);
        const std::size_t data_at = part.offset + 30 + local_name;
        const Bytes stored(
            zip.begin() + static_cast<std::ptrdiff_t>(data_at),
            zip.begin() + static_cast<std::ptrdiff_t>(data_at + part.compressed_size));
        if (part.method == 0) {
            part.data = stored;
        } else {
            part.data.resize(size + 1);  // one byte over: room to see the stream end
            z_stream zs{};
            // Negative window bits tell zlib to expect raw deflate data, without the zlib header
            // and trailer, as ZIP holds it.
            inflateInit2(&zs, -MAX_WBITS);
            zs.next_in = const_cast<Bytef*>(stored.data());
            zs.avail_in = static_cast<uInt>(stored.size());
            zs.next_out = part.data.data();
            zs.avail_out = static_cast<uInt>(part.data.size());
            EXPECT_EQ(inflate(&zs, Z_FINISH), Z_STREAM_END) << part.name;
            // total_out is the real length, so this drops the spare byte and the size check below
            // compares what was truly inflated.
            part.data.resize(zs.total_out);
            inflateEnd(&zs);
        }
        EXPECT_EQ(part.data.size(), size) << part.name;
        EXPECT_EQ(::crc32_z(0, part.data.data(), part.data.size()), part.crc) << part.name;
        parts.push_back(std::move(part));
    }
    return parts;
}

// Gives the first part of that name; nullopt tells a missing part from an empty one.
inline std::optional<std::string> part_text(const std::vector<ZipPart>& parts,
                                            std::string_view name) {
    for (const ZipPart& part : parts)
        if (part.name == name) return text_of(part.data);
    return std::nullopt;
}

inline std::vector<std::string> part_names(const std::vector<ZipPart>& parts) {
    std::vector<std::string> names;
    for (const ZipPart& part : parts) names.push_back(part.name);
    return names;
}

// How often `needle` occurs in `text`.
inline std::size_t count_of(std::string_view text, std::string_view needle) {
    // Occurrences do not overlap: "aa" is found once in "aaa". The needle must have at least one
    // character, as the search moves on by its length.
    std::size_t n = 0;
    for (std::size_t at = text.find(needle); at != std::string_view::npos;
         at = text.find(needle, at + needle.size()))
        ++n;
    return n;
}

// A folder of its own under the temporary folder, removed with everything
// in it.
class TempFolder {
  public:
    TempFolder() {
        // The process id keeps test programs running side by side apart, and the counter does so
        // for folders within one process.
        static int counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("ts_export_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    // A copy would remove the same folder while the other object still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string write(const std::string& name, const Bytes& bytes) const {
        const std::filesystem::path file = path_ / name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before another program opens the returned path.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return file.string();
    }

  private:
    std::filesystem::path path_;
};

struct ProgramResult {
    // Stays -1 when popen fails, and is -1 too when the command was ended by a signal.
    int exit_code = -1;
    std::string output;  // standard output and error
};

// A fixed command line of the test's own making (never outside input).
inline ProgramResult run_program(const std::string& command) {
    ProgramResult result;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    // Output is read to its end before pclose waits, so a program that prints more than a pipe
    // holds does not block.
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        result.output.append(buffer, n);
    const int status = ::pclose(pipe);
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace ts::export_::testing
