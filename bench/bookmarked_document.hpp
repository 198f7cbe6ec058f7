#pragma once
// A file of ten pages and 50,000 bookmarks, each to one of the pages in turn,
// for the benchmarks of page deletion and its save, and the writer of such
// numbered-object files.
#include <fmt/format.h>

#include <string>
#include <vector>

namespace ts::bench {

// A PDF whose object n is bodies[n] (empty bodies listed as free), with a
// classic cross-reference table and object 1 as its root.
inline std::string numbered_objects_file(const std::vector<std::string>& bodies) {
    std::string out = "%PDF-1.7\n";
    std::vector<std::size_t> offsets(bodies.size(), 0);
    for (std::size_t n = 1; n < bodies.size(); ++n) {
        if (bodies[n].empty()) continue;
        offsets[n] = out.size();
        out += fmt::format("{} 0 obj\n{}\nendobj\n", n, bodies[n]);
    }
    const std::size_t xref = out.size();
    out += fmt::format("xref\n0 {}\n0000000000 65535 f\r\n", bodies.size());
    for (std::size_t n = 1; n < bodies.size(); ++n) {
        out += bodies[n].empty() ? "0000000000 65535 f\r\n"
                                 : fmt::format("{:010} 00000 n\r\n", offsets[n]);
    }
    out += fmt::format("trailer\n<< /Size {} /Root 1 0 R >>\nstartxref\n{}\n%%EOF\n", bodies.size(),
                       xref);
    return out;
}

// Objects 1 catalog, 2 pages, 3 outline root; page i is 10 + i, bookmark j is 100 + j.
inline constexpr int kMarkedPages = 10;
inline constexpr int kBookmarks = 50'000;

inline std::string bookmarked_file() {
    std::vector<std::string> bodies(static_cast<std::size_t>(100 + kBookmarks));
    bodies[1] = "<< /Type /Catalog /Pages 2 0 R /Outlines 3 0 R >>";
    std::string kids;
    for (int i = 0; i < kMarkedPages; ++i) kids += fmt::format("{} 0 R ", 10 + i);
    bodies[2] = fmt::format("<< /Type /Pages /Kids [{}] /Count {} /MediaBox [0 0 612 792] >>", kids,
                            kMarkedPages);
    bodies[3] = fmt::format("<< /Type /Outlines /First 100 0 R /Last {} 0 R /Count {} >>",
                            99 + kBookmarks, kBookmarks);
    for (int i = 0; i < kMarkedPages; ++i) bodies[10 + i] = "<< /Type /Page /Parent 2 0 R >>";
    for (int j = 0; j < kBookmarks; ++j) {
        std::string siblings;
        if (j > 0) siblings += fmt::format(" /Prev {} 0 R", 99 + j);
        if (j + 1 < kBookmarks) siblings += fmt::format(" /Next {} 0 R", 101 + j);
        bodies[100 + j] = fmt::format("<< /Title (Mark {}) /Parent 3 0 R /Dest [{} 0 R /Fit]{} >>",
                                      j, 10 + j % kMarkedPages, siblings);
    }
    return numbered_objects_file(bodies);
}

}  // namespace ts::bench
