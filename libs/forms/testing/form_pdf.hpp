#pragma once
// Small PDF files for form tests: objects written as text, then a classic
// table and trailer, opened as a Document.
#include <fmt/format.h>
#include <zlib.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "cos/testing/pdf_builder.hpp"

namespace ts::forms::testing {

class FormPdf {
  public:
    void object(std::uint32_t number, std::string_view body) {
        size_ = std::max(size_, number + 1);
        pdf_.object(number, body);
    }
    void stream(std::uint32_t number, std::string_view entries, std::string_view data) {
        size_ = std::max(size_, number + 1);
        pdf_.stream(number, entries, data);
    }
    // A Flate stream of `data`.
    void flate_stream(std::uint32_t number, std::string_view entries, std::string_view data) {
        uLongf size = compressBound(data.size());
        std::string packed(size, '\0');
        compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
                  reinterpret_cast<const Bytef*>(data.data()), data.size(), 9);
        packed.resize(size);
        stream(number, fmt::format("/Filter /FlateDecode {}", entries), packed);
    }

    // The file text with a table and a trailer holding `trailer_entries`.
    std::string finish(std::string_view trailer_entries = "/Root 1 0 R") {
        cos::testing::PdfBuilder copy = pdf_;
        const std::uint64_t xref =
            copy.table(copy.all_objects(), fmt::format("/Size {} {}", size_, trailer_entries));
        copy.startxref(xref);
        return copy.str();
    }

    cos::Document open(std::string_view trailer_entries = "/Root 1 0 R") {
        return cos::testing::open_text(finish(trailer_entries)).value();
    }

  private:
    cos::testing::PdfBuilder pdf_;
    std::uint32_t size_ = 1;
};

}  // namespace ts::forms::testing
