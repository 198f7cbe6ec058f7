#pragma once
// Writes small PDF files for tests byte by byte: objects, classic tables,
// cross-reference streams and trailers, remembering where each object starts.
#include <fmt/format.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cos/object.hpp"
#include "cos/open.hpp"
#include "cos/xref.hpp"

namespace ts::cos::testing {

using Entries = std::vector<std::pair<std::uint32_t, XrefEntry>>;

class PdfBuilder {
  public:
    explicit PdfBuilder(std::string_view header = "%PDF-1.7\n") : out_(header) {}

    std::uint64_t size() const { return out_.size(); }
    const std::string& str() const { return out_; }
    SharedBytes bytes() const { return share_bytes(Bytes(out_.begin(), out_.end())); }

    void raw(std::string_view bytes) { out_ += bytes; }

    // "n g obj\n<body>\nendobj\n"; returns where the header starts.
    std::uint64_t object(std::uint32_t number, std::string_view body,
                         std::uint16_t generation = 0) {
        std::uint64_t at = size();
        offsets_[number] = at;
        out_ += fmt::format("{} {} obj\n{}\nendobj\n", number, generation, body);
        return at;
    }

    // A stream object; `entries` are the dictionary's entries without /Length.
    std::uint64_t stream(std::uint32_t number, std::string_view entries, std::string_view data) {
        return object(number, fmt::format("<< {} /Length {} >>\nstream\n{}\nendstream", entries,
                                          data.size(), data));
    }

    std::uint64_t offset_of(std::uint32_t number) const { return offsets_.at(number); }

    // In-use entries at the recorded offsets of `numbers`.
    Entries in_use(std::initializer_list<std::uint32_t> numbers) const {
        Entries entries;
        for (std::uint32_t n : numbers) entries.emplace_back(n, XrefEntry::in_use(offset_of(n), 0));
        return entries;
    }
    // Object 0's free entry followed by in-use entries of every object written.
    Entries all_objects() const {
        Entries entries{{0, XrefEntry::free(65535)}};
        for (const auto& [n, offset] : offsets_)
            entries.emplace_back(n, XrefEntry::in_use(offset, 0));
        return entries;
    }

    // A classic table (20-byte lines, subsections of consecutive numbers) and
    // its trailer, without startxref; returns the table's offset.
    std::uint64_t table(const Entries& entries, std::string_view trailer_entries,
                        std::string_view line_end = "\r\n") {
        std::uint64_t at = size();
        out_ += "xref\n";
        for (std::size_t i = 0; i < entries.size();) {
            std::size_t j = i + 1;
            while (j < entries.size() && entries[j].first == entries[j - 1].first + 1) ++j;
            out_ += fmt::format("{} {}\n", entries[i].first, j - i);
            for (; i < j; ++i) out_ += table_line(entries[i].second, line_end);
        }
        out_ += fmt::format("trailer\n<< {} >>\n", trailer_entries);
        return at;
    }

    static std::string table_line(const XrefEntry& entry, std::string_view line_end = "\r\n") {
        if (entry.kind == XrefEntry::Kind::Free) {
            return fmt::format("{:010} {:05} f{}", 0, entry.generation, line_end);
        }
        return fmt::format("{:010} {:05} n{}", entry.offset, entry.generation, line_end);
    }

    // A cross-reference stream object (unfiltered rows) listing `entries`;
    // `entries_text` adds dictionary entries (/Size, /Root, /Prev ...).
    std::uint64_t xref_stream(std::uint32_t number, const Entries& entries,
                              std::string_view entries_text,
                              std::array<int, 3> widths = {1, 4, 2}) {
        std::string rows;
        std::string index;
        for (std::size_t i = 0; i < entries.size();) {
            std::size_t j = i + 1;
            while (j < entries.size() && entries[j].first == entries[j - 1].first + 1) ++j;
            index += fmt::format("{} {} ", entries[i].first, j - i);
            for (; i < j; ++i) rows += row(entries[i].second, widths);
        }
        return stream(number,
                      fmt::format("/Type /XRef /W [{} {} {}] /Index [{}] {}", widths[0], widths[1],
                                  widths[2], index, entries_text),
                      rows);
    }

    static std::string row(const XrefEntry& entry, std::array<int, 3> widths) {
        std::uint64_t fields[3] = {static_cast<std::uint64_t>(entry.kind), 0, 0};
        if (entry.kind == XrefEntry::Kind::Free) fields[2] = entry.generation;
        if (entry.kind == XrefEntry::Kind::InUse) {
            fields[1] = entry.offset;
            fields[2] = entry.generation;
        }
        if (entry.kind == XrefEntry::Kind::Compressed) {
            fields[1] = entry.stream;
            fields[2] = entry.index;
        }
        std::string out;
        for (int f = 0; f < 3; ++f) {
            for (int b = widths[f] - 1; b >= 0; --b) {
                out.push_back(static_cast<char>(b >= 8 ? 0 : (fields[f] >> (8 * b)) & 0xFF));
            }
        }
        return out;
    }

    void startxref(std::uint64_t offset) { out_ += fmt::format("startxref\n{}\n%%EOF\n", offset); }

  private:
    std::string out_;
    std::map<std::uint32_t, std::uint64_t> offsets_;
};

// A catalog (1), a page tree (2) and `pages` pages (3...), each page with a
// small content stream.
inline void write_page_tree(PdfBuilder& pdf, int pages) {
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    for (int i = 0; i < pages; ++i) kids += fmt::format("{} 0 R ", 3 + 2 * i);
    pdf.object(2, fmt::format("<< /Type /Pages /Kids [{}] /Count {} >>", kids, pages));
    for (int i = 0; i < pages; ++i) {
        auto page = static_cast<std::uint32_t>(3 + 2 * i);
        pdf.object(page, fmt::format("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] "
                                     "/Contents {} 0 R >>",
                                     page + 1));
        pdf.stream(page + 1, "", fmt::format("BT /F1 12 Tf 72 720 Td (Page {}) Tj ET", i + 1));
    }
}

// A complete file with a classic table: the page tree plus an /Info;
// `trailer_entries` are added to the trailer.
inline PdfBuilder simple_pdf(int pages = 2, std::string_view trailer_entries = "") {
    PdfBuilder pdf;
    write_page_tree(pdf, pages);
    std::uint32_t info = 3 + 2 * static_cast<std::uint32_t>(pages);
    pdf.object(info, "<< /Title (Plain title) /Producer (tests) >>");
    std::uint64_t xref = pdf.table(
        pdf.all_objects(),
        fmt::format("/Size {} /Root 1 0 R /Info {} 0 R {}", info + 1, info, trailer_entries));
    pdf.startxref(xref);
    return pdf;
}

// A complete file with a classic table: catalog 1, page tree 2, pages 3..
// (each "<< /Type /Page /Parent 2 0 R" followed by its entries as text), then
// `objects` numbered on from 3 + the page count.
inline std::string pages_document_text(const std::vector<std::string>& page_entries,
                                       const std::vector<std::string>& objects = {}) {
    PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    for (std::size_t i = 0; i < page_entries.size(); ++i) kids += fmt::format("{} 0 R ", 3 + i);
    pdf.object(2,
               fmt::format("<< /Type /Pages /Kids [{}] /Count {} >>", kids, page_entries.size()));
    for (std::size_t i = 0; i < page_entries.size(); ++i) {
        pdf.object(static_cast<std::uint32_t>(3 + i),
                   "<< /Type /Page /Parent 2 0 R " + page_entries[i] + " >>");
    }
    auto next = static_cast<std::uint32_t>(3 + page_entries.size());
    for (const std::string& body : objects) pdf.object(next++, body);
    pdf.startxref(pdf.table(pdf.all_objects(), fmt::format("/Size {} /Root 1 0 R", next)));
    return pdf.str();
}

// Loads a file written as text, such as PdfBuilder::str(); failures are
// returned for the test to check.
inline PdfResult<Document> open_text(std::string_view file,
                                     OpenCredentials credentials = OpenCredentials::password()) {
    return load_document(share_bytes(Bytes(file.begin(), file.end())), std::move(credentials),
                         kFullDecodeLimit);
}

}  // namespace ts::cos::testing
