#pragma once
// Small PDF files written by hand for tests, benchmarks and fuzz seeds.
#include <cstdint>
#include <string>
#include <vector>

namespace ts::render::fixtures {

class PdfBuilder {
  public:
    // Reserves the next object number for a body given later with set().
    int reserve() {
        bodies_.emplace_back();
        return static_cast<int>(bodies_.size());
    }
    void set(int number, std::string body) {
        bodies_[static_cast<std::size_t>(number - 1)] = std::move(body);
    }
    int add(std::string body) {
        const int number = reserve();
        set(number, std::move(body));
        return number;
    }
    // `entries` are the dictionary entries besides /Length.
    int add_stream(const std::string& entries, const std::string& data) {
        return add("<< " + entries + " /Length " + std::to_string(data.size()) + " >>\nstream\n" +
                   data + "\nendstream");
    }

    std::vector<std::uint8_t> finish(int root) const {
        std::string out = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
        std::vector<std::size_t> offsets;
        for (std::size_t i = 0; i < bodies_.size(); ++i) {
            offsets.push_back(out.size());
            out += std::to_string(i + 1) + " 0 obj\n" + bodies_[i] + "\nendobj\n";
        }
        const std::size_t xref = out.size();
        out += "xref\n0 " + std::to_string(bodies_.size() + 1) + "\n0000000000 65535 f \n";
        for (std::size_t offset : offsets) {
            std::string digits = std::to_string(offset);
            out += std::string(10 - digits.size(), '0') + digits + " 00000 n \n";
        }
        out += "trailer\n<< /Size " + std::to_string(bodies_.size() + 1) + " /Root " +
               std::to_string(root) + " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
        return {out.begin(), out.end()};
    }

  private:
    std::vector<std::string> bodies_;
};

// A page: its extra dictionary entries (boxes, rotation, annotations...),
// its resources and its content.
struct TestPage {
    std::string entries = "/MediaBox [0 0 200 100]";
    std::string resources = "<< >>";
    std::string content;
};

// A document of the given pages; `catalog_entries` go into the catalog.
inline std::vector<std::uint8_t> make_pdf(const std::vector<TestPage>& pages,
                                          const std::string& catalog_entries = "") {
    PdfBuilder pdf;
    const int catalog = pdf.reserve();
    const int tree = pdf.reserve();
    std::string kids;
    for (const TestPage& page : pages) {
        const int content = pdf.add_stream("", page.content);
        kids += std::to_string(pdf.add("<< /Type /Page /Parent " + std::to_string(tree) + " 0 R " +
                                       page.entries + " /Resources " + page.resources +
                                       " /Contents " + std::to_string(content) + " 0 R >>")) +
                " 0 R ";
    }
    pdf.set(catalog,
            "<< /Type /Catalog /Pages " + std::to_string(tree) + " 0 R " + catalog_entries + " >>");
    pdf.set(tree,
            "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " >>");
    return pdf.finish(catalog);
}

// A page tree `depth` /Pages nodes deep, one inside the other, whose
// deepest node lists `pages` pages, each filling its box in a colour of
// its own through a graphics state it inherits. The top node holds
// `top_entries` (inheritable boxes, a rotation) and the /Resources.
inline std::vector<std::uint8_t> deep_page_tree(int depth, int pages,
                                                const std::string& top_entries) {
    PdfBuilder pdf;
    const int catalog = pdf.reserve();
    std::vector<int> nodes;
    for (int i = 0; i < depth; ++i) nodes.push_back(pdf.reserve());
    const std::string count = " /Count " + std::to_string(pages);
    std::string kids;
    for (int p = 0; p < pages; ++p) {
        const std::string colour = std::to_string(p % 2) + " 0 " + std::to_string((p + 1) % 2);
        const int content =
            pdf.add_stream("", "/Half gs " + colour + " rg -9999 -9999 99999 99999 re f");
        kids += std::to_string(pdf.add("<< /Type /Page /Parent " + std::to_string(nodes.back()) +
                                       " 0 R /Contents " + std::to_string(content) + " 0 R >>")) +
                " 0 R ";
    }
    for (int i = 0; i < depth; ++i) {
        const std::string parent =
            i == 0 ? ""
                   : " /Parent " + std::to_string(nodes[static_cast<std::size_t>(i) - 1]) + " 0 R";
        const std::string own =
            i == 0 ? " " + top_entries + " /Resources << /ExtGState << /Half << /ca 0.5 >> >> >>"
                   : "";
        const std::string list =
            i + 1 < depth ? std::to_string(nodes[static_cast<std::size_t>(i) + 1]) + " 0 R" : kids;
        pdf.set(nodes[static_cast<std::size_t>(i)],
                "<< /Type /Pages" + parent + own + " /Kids [" + list + "]" + count + " >>");
    }
    pdf.set(catalog, "<< /Type /Catalog /Pages " + std::to_string(nodes.front()) + " 0 R >>");
    return pdf.finish(catalog);
}

}  // namespace ts::render::fixtures
