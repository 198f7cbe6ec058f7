#pragma once
// Small PDF files for the tagging tests, written object by object, and the
// independent readers (qpdf, pdfinfo, mutool) the tests check results with.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cos/document.hpp"
#include "cos/full_save.hpp"
#include "cos/open.hpp"
#include "cos/testing/pdf_builder.hpp"
#include "cos/testing/save_oracle.hpp"

namespace ts::a11y::testing {

struct FileObject {
    FileObject(std::uint32_t n, std::string b) : number(n), body(std::move(b)) {}
    FileObject(std::uint32_t n, std::string entries, std::string data)
        : number(n), body(std::move(entries)), stream_data(std::move(data)) {}

    std::uint32_t number = 0;
    std::string body;                        // the dictionary (or any object) as written
    std::optional<std::string> stream_data;  // set for a stream: `body` is its entries
};

// Helvetica with WinAnsi codes, for pages whose resources name it /F1.
inline constexpr std::string_view kHelvetica =
    "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>";

// A file whose catalog is object 1; the objects are written as given.
inline cos::Bytes file_bytes(const std::vector<FileObject>& objects) {
    cos::testing::PdfBuilder pdf;
    for (const FileObject& object : objects) {
        if (object.stream_data) {
            pdf.stream(object.number, object.body, *object.stream_data);
        } else {
            pdf.object(object.number, object.body);
        }
    }
    const std::uint64_t table = pdf.table(pdf.all_objects(), "/Size 100000 /Root 1 0 R");
    pdf.startxref(table);
    return cos::Bytes(pdf.str().begin(), pdf.str().end());
}

inline cos::Document open_file(const std::vector<FileObject>& objects) {
    return cos::testing::open_pdf(file_bytes(objects));
}

inline cos::Bytes saved(const cos::Document& document) {
    auto bytes = cos::save_document(document, {});
    EXPECT_TRUE(bytes.has_value()) << (bytes ? "" : bytes.error().message());
    return bytes ? std::move(*bytes) : cos::Bytes{};
}

// Runs a reader on the saved file: "<tool> <arguments> <file>".
inline cos::testing::CommandResult read_with(const std::string& tool, const cos::Bytes& pdf) {
    cos::testing::TempFile file(pdf);
    return cos::testing::run_command(tool + " " + file.path().string());
}

inline const cos::Dictionary& dict_at(const cos::Document& document, std::uint32_t number,
                                      cos::SharedObject& holder) {
    holder = cos::get_object(document, number);
    static const cos::Dictionary empty;
    if (const cos::Dictionary* dict = holder->as_dict()) return *dict;
    if (const cos::Stream* stream = holder->as_stream()) return stream->dict;
    ADD_FAILURE() << "object " << number << " is no dictionary";
    return empty;
}

// The object written out as PDF text, references not followed.
inline std::string object_text(const cos::Document& document, std::uint32_t number) {
    return cos::testing::written(*cos::get_object(document, number));
}

inline std::string entry_text(const cos::Document& document, std::uint32_t number,
                              std::string_view key) {
    cos::SharedObject holder;
    const cos::Object* value = cos::dict_get(dict_at(document, number, holder), key);
    return value ? cos::testing::written(*value) : std::string("(none)");
}

// A text entry decoded, or nothing when it is absent or no string.
inline std::optional<std::string> text_entry(const cos::Document& document, std::uint32_t number,
                                             std::string_view key) {
    cos::SharedObject holder;
    const cos::Object* value = cos::dict_get(dict_at(document, number, holder), key);
    if (value == nullptr || value->as_string() == nullptr) return std::nullopt;
    return cos::decode_text_string(value->as_string()->bytes);
}

// The decoded content of a page of a saved file, as mutool reads it.
inline std::string mutool_page_content(const cos::Bytes& pdf, int page_index) {
    cos::testing::TempFile file(pdf);
    const auto result =
        cos::testing::run_command("mutool show -b " + file.path().string() + " pages/" +
                                  std::to_string(page_index + 1) + "/Contents");
    EXPECT_EQ(result.exit_code, 0) << result.output;
    return result.output;
}

}  // namespace ts::a11y::testing
