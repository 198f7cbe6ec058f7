#pragma once
// The engine benchmarks' document: 1,000 pages of about 30 KB of content
// each (about 30 MB), built once per process.
#include <string>
#include <vector>

#include "cos/object.hpp"
#include "render/testing/pdf_builder.hpp"

namespace ts::bench {

inline constexpr int kLargePages = 1000;
inline constexpr std::size_t kLargePageContentBytes = 30'000;

inline const cos::SharedBytes& large_document() {
    static const cos::SharedBytes bytes = [] {
        std::vector<render::fixtures::TestPage> pages(kLargePages);
        for (int i = 0; i < kLargePages; ++i) {
            std::string content = "0 0 1 rg\n";
            while (content.size() < kLargePageContentBytes) {
                content += std::to_string(i % 200) + " 10 20 30 re f\n";
            }
            pages[i].content = std::move(content);
        }
        const std::vector<std::uint8_t> file = render::fixtures::make_pdf(pages);
        return cos::share_bytes(cos::Bytes(file.begin(), file.end()));
    }();
    return bytes;
}

}  // namespace ts::bench
