#pragma once
// Small documents for the preflight tests, written as PDF text and loaded,
// and xmllint as the judge of the XML the tests write.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "cos/testing/pdf_builder.hpp"

namespace ts::preflight::testing {

// Object n + 1 is `objects[n]`; a stream when it carries data.
struct TestObject {
    std::string body;  // a dictionary's entries for a stream, else the whole object
    std::optional<std::string> stream_data = std::nullopt;
};

inline cos::Document document_of(const std::vector<TestObject>& objects,
                                 std::string_view trailer_entries = "/Root 1 0 R") {
    cos::testing::PdfBuilder pdf;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const auto number = static_cast<std::uint32_t>(i + 1);
        if (objects[i].stream_data) {
            pdf.stream(number, objects[i].body, *objects[i].stream_data);
        } else {
            pdf.object(number, objects[i].body);
        }
    }
    const std::uint64_t xref = pdf.table(
        pdf.all_objects(), fmt::format("/Size {} {}", objects.size() + 1, trailer_entries));
    pdf.startxref(xref);
    cos::PdfResult<cos::Document> document = cos::testing::open_text(pdf.str());
    EXPECT_TRUE(document.has_value());
    return document ? std::move(*document) : cos::Document{};
}

// xmllint, from the test tools scripts/setup installs, judges well-formedness.
inline bool xmllint_accepts(const std::string& xml) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("ts_preflight_xmp_" + std::to_string(::getpid()) + ".xml");
    std::ofstream(path, std::ios::binary) << xml;
    const int status = std::system(("xmllint --noout " + path.string() + " 2>&1").c_str());
    std::filesystem::remove(path);
    return status == 0;
}

}  // namespace ts::preflight::testing
