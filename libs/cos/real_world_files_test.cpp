// Small copies of what real files do, each checked against qpdf as an
// independent reader: decoded stream bytes equal qpdf's filtered stream
// data, page counts equal qpdf's, and every saved file passes qpdf's check
// without a warning the original did not have and keeps the page count.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cos/full_save.hpp"
#include "cos/incremental_save.hpp"
#include "cos/open.hpp"
#include "cos/page_tree.hpp"
#include "cos/stream.hpp"
#include "cos/testing/pdf_builder.hpp"
#include "cos/testing/qpdf_tool.hpp"
#include "cos/testing/save_oracle.hpp"
#include "filters/flate.hpp"

namespace ts::cos {
namespace {

using testing::bytes_of;
using testing::PdfBuilder;
using testing::text_of;

std::string flate(std::string_view data) {
    Bytes encoded = filters::flate_encode(
        std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()));
    return text_of(encoded);
}

// Two rows of four bytes behind PNG "None" tags, as the Up predictor of
// /Predictor 12 expects; without the predictor the tags stay in the output.
const std::string kPredicted = flate(std::string("\0abcd\0efgh", 10));

// A catalog (1), a page tree (2) and one page (3) whose content is object 4,
// then `more` objects; a classic table closes the file.
std::string one_page_file(std::string_view content_entries, std::string_view content_data,
                          const std::function<void(PdfBuilder&)>& more = {},
                          std::string_view header = "%PDF-1.7\n") {
    PdfBuilder pdf(header);
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R >>");
    pdf.stream(4, content_entries, content_data);
    if (more) more(pdf);
    const auto size = pdf.all_objects().back().first + 1;
    const std::uint64_t at =
        pdf.table(pdf.all_objects(), fmt::format("/Size {} /Root 1 0 R", size));
    pdf.startxref(at);
    return pdf.str();
}

// Objects 1 to 7 behind a table; an update replaces the catalog and its
// /Prev points at itself, so the first section, which alone lists the page
// tree, is never read.
std::string prev_loop_file() {
    PdfBuilder pdf;
    testing::write_page_tree(pdf, 2);  // objects 1..6
    std::uint64_t first = pdf.table(pdf.all_objects(), "/Size 7 /Root 1 0 R");
    pdf.startxref(first);
    std::uint64_t catalog = pdf.object(1, "<< /Type /Catalog /Pages 2 0 R /Lang (en) >>");
    std::uint64_t update = pdf.size();
    pdf.raw(fmt::format("xref\n1 1\n{}trailer\n<< /Size 7 /Root 1 0 R /Prev {} >>\n",
                        PdfBuilder::table_line(XrefEntry::in_use(catalog, 0)), update));
    pdf.startxref(update);
    return pdf.str();
}

std::string base_file() { return testing::simple_pdf(2, "/ID [<0a0b> <0a0b>]").str(); }

// 1100 blank bytes before the last cross-reference section, as some writers
// leave; startxref is moved along.
std::string padded_before_xref(std::string file) {
    const std::size_t keyword = file.rfind("startxref\n");
    if (keyword == std::string::npos) return {};
    const std::size_t value = keyword + 10;
    const std::size_t end = file.find('\n', value);
    const std::size_t section = std::stoul(file.substr(value, end - value));
    const std::string padding = std::string(1099, ' ') + "\n";
    file.replace(value, end - value, std::to_string(section + padding.size()));
    return file.insert(section, padding);
}

// Bytes before the header; the file's offsets still count from the header.
std::string with_junk(std::size_t junk, const std::string& file) {
    std::string prefix;
    for (std::size_t i = 0; i < junk; ++i) prefix += static_cast<char>('A' + i % 26);
    return prefix + "\n" + file;
}

// An RC4 file of revision 3 with 128-bit keys and an empty user password,
// whose /Length 128 is blanked out.
std::string rc4_without_length(testing::QpdfTool& qpdf) {
    std::string file =
        qpdf.transform(base_file(), "--allow-weak-crypto --encrypt '' owner 128 --use-aes=n --")
            .value_or("");
    const std::size_t standard = file.find("/Filter /Standard");
    const std::size_t length = file.find("/Length 128", standard);
    if (standard == std::string::npos || length == std::string::npos) return {};
    file.replace(length, 11, std::string(11, ' '));
    return file;
}

struct Fixture {
    const char* name;
    std::function<std::string(testing::QpdfTool&)> build;
    // Our page count where qpdf cannot read the file, counts a /Kids entry
    // that leads nowhere as a page, or counts a repeated kid once.
    std::optional<int> pages_unlike_qpdf = std::nullopt;
};

const std::vector<Fixture>& fixtures() {
    static const std::vector<Fixture> all = {
        {"indirect /Filter",
         [](auto&) {
             return one_page_file("/Filter 5 0 R", flate("0 0 m 10 10 l S"),
                                  [](PdfBuilder& pdf) { pdf.object(5, "/FlateDecode"); });
         }},
        {"indirect /Filter array element and /DecodeParms",
         [](auto&) {
             return one_page_file("/Filter [5 0 R] /DecodeParms 6 0 R", kPredicted,
                                  [](PdfBuilder& pdf) {
                                      pdf.object(5, "/FlateDecode");
                                      pdf.object(6, "<< /Predictor 12 /Columns 4 >>");
                                  });
         }},
        {"indirect /DecodeParms array element",
         [](auto&) {
             return one_page_file(
                 "/Filter /FlateDecode /DecodeParms [5 0 R]", kPredicted,
                 [](PdfBuilder& pdf) { pdf.object(5, "<< /Predictor 12 /Columns 4 >>"); });
         }},
        {"/Prev loop hides the page tree", [](auto&) { return prev_loop_file(); }},
        {"14 bytes before the header, table",
         [](auto& qpdf) { return with_junk(13, qpdf.transform(base_file(), "").value_or("")); }},
        {"1000 bytes before the header, stream",
         [](auto& qpdf) {
             return with_junk(
                 999, qpdf.transform(base_file(), "--object-streams=generate").value_or(""));
         }},
        // Read from byte 0, the startxref offset lands on the blank bytes,
        // which the reader skips up to the section.
        {"14 bytes before the header, blanks before the table",
         [](auto& qpdf) {
             return with_junk(13, padded_before_xref(qpdf.transform(base_file(), "").value_or("")));
         }},
        {"1000 bytes before the header, blanks before the table",
         [](auto& qpdf) {
             return with_junk(999,
                              padded_before_xref(qpdf.transform(base_file(), "").value_or("")));
         }},
        {"14 bytes before the header, blanks before the stream",
         [](auto& qpdf) {
             return with_junk(
                 13, padded_before_xref(
                         qpdf.transform(base_file(), "--object-streams=generate").value_or("")));
         }},
        {"1000 bytes before the header, blanks before the stream",
         [](auto& qpdf) {
             return with_junk(
                 999, padded_before_xref(
                          qpdf.transform(base_file(), "--object-streams=generate").value_or("")));
         }},
        {"direct catalog",
         [](auto&) {
             PdfBuilder pdf;
             pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
             pdf.object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>");
             std::uint64_t at =
                 pdf.table(pdf.all_objects(), "/Size 4 /Root << /Type /Catalog /Pages 2 0 R >>");
             pdf.startxref(at);
             return pdf.str();
         }},
        {"direct page dictionaries in /Kids, an action that is no page",
         [](auto&) {
             PdfBuilder pdf;
             pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
             pdf.object(2,
                        "<< /Type /Pages /MediaBox [0 0 300 300] /Count 3 /Kids [3 0 R "
                        "<< /Type /Page /Contents 4 0 R >> 5 0 R "
                        "<< /Type /Page /MediaBox [0 0 200 200] >> 3 0 R] >>");
             pdf.object(3, "<< /Type /Page /Parent 2 0 R >>");
             pdf.stream(4, "", "0 0 m 5 5 l S");
             pdf.object(5, "<< /Type /Action /S /URI /URI (https://example.org) >>");
             std::uint64_t at = pdf.table(pdf.all_objects(), "/Size 6 /Root 1 0 R");
             pdf.startxref(at);
             return pdf.str();
         },
         // Page 3 is listed again where /Kids repeats it, as it is drawn.
         4},
        {"RC4 revision 3 without /Length", [](auto& qpdf) { return rc4_without_length(qpdf); }},
        {"/Kids naming a missing object",
         [](auto&) {
             PdfBuilder pdf;
             pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
             pdf.object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
             pdf.object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>");
             std::uint64_t at = pdf.table(pdf.all_objects(), "/Size 4 /Root 1 0 R");
             pdf.startxref(at);
             return pdf.str();
         },
         1},
        {"catalog numbered 4294967295",
         [](auto&) {
             PdfBuilder pdf;
             pdf.object(1, "<< /Type /Pages /Kids [2 0 R] /Count 1 >>");
             pdf.object(2, "<< /Type /Page /Parent 1 0 R /MediaBox [0 0 612 792] >>");
             pdf.object(4294967295u, "<< /Type /Catalog /Pages 1 0 R >>");
             pdf.raw("trailer\n<< /Root 4294967295 0 R >>\n%%EOF\n");
             return pdf.str();
         },
         1},
        {"header without a version",
         [](auto&) { return one_page_file("", "0 0 m S", {}, "%PDF-  \n"); }},
        {"empty object",
         [](auto&) {
             std::string file =
                 one_page_file("", "0 0 m S", [](PdfBuilder& pdf) { pdf.object(5, ""); });
             const std::size_t root = file.rfind("/Root 1 0 R");
             return file.replace(root, 11, "/Root 1 0 R /Info 5 0 R");
         }},
    };
    return all;
}

// What `qpdf --check` finds wrong, each finding without its severity and
// location (which differ once an object moves into an object stream), so
// that the findings of two files compare.
std::set<std::string> check_findings(const Bytes& file) {
    auto checked = testing::qpdf_check(file);
    std::set<std::string> findings;
    std::istringstream lines(checked.output);
    const std::regex location(R"(^(WARNING|ERROR): (.*: )?)"), number(R"(\d+)");
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with("WARNING") && !line.starts_with("ERROR")) continue;
        findings.insert(std::regex_replace(std::regex_replace(line, location, ""), number, "N"));
    }
    if (checked.exit_code != 0 && findings.empty()) {
        findings.insert("exit code " + std::to_string(checked.exit_code));
    }
    return findings;
}

std::string filtered_stream_data(const Bytes& file, std::uint32_t number) {
    testing::TempFile in(file);
    testing::TempFile out(Bytes{});
    testing::run_command(
        fmt::format("(qpdf --show-object={} --filtered-stream-data {} 2>/dev/null) > {}", number,
                    in.path().string(), out.path().string()));
    return text_of(out.read());
}

class RealWorldFile : public ::testing::TestWithParam<std::size_t> {
  protected:
    void SetUp() override {
        const Fixture& fixture = fixtures()[GetParam()];
        file_ = fixture.build(qpdf_);
        ASSERT_FALSE(file_.empty()) << fixture.name;
        qpdf_pages_ = qpdf_.page_count(file_);
        pages_ = fixture.pages_unlike_qpdf ? *fixture.pages_unlike_qpdf : qpdf_pages_.value_or(-1);
        ASSERT_GE(pages_, 0) << "qpdf cannot count the pages of " << fixture.name;
        auto loaded = testing::open_text(file_);
        ASSERT_TRUE(loaded) << fixture.name << ": " << loaded.error().message();
        document_ = std::move(*loaded);
    }

    std::string file_;
    std::optional<int> qpdf_pages_;
    int pages_ = 0;
    Document document_ = new_document();
    testing::QpdfTool qpdf_;
};

TEST_P(RealWorldFile, PagesObjectsAndStreamsReadAsQpdfReadsThem) {
    EXPECT_EQ(collect_pages(document_).size(), static_cast<std::size_t>(pages_));
    for (std::uint32_t number : object_numbers(document_)) {
        auto loaded = load_object(document_, number);
        ASSERT_TRUE(loaded) << number << ": " << loaded.error().message();
        SharedObject object = *loaded;
        if (!object->as_stream()) continue;
        auto decoded = decode_stream(*object->as_stream(), kFullDecodeLimit);
        ASSERT_TRUE(decoded) << number << ": " << decoded.error().message();
        EXPECT_EQ(text_of(*decoded), filtered_stream_data(bytes_of(file_), number)) << number;
    }
}

TEST_P(RealWorldFile, SavesKeepThePagesAndPassQpdfsCheck) {
    const std::set<std::string> before =
        qpdf_pages_ ? check_findings(bytes_of(file_)) : std::set<std::string>{};
    // A change, so that the update has an object to write.
    Document changed = copy_document(document_);
    dict_set(changed.trailer, "Touched", Object::boolean(true));
    const SaveOptions dated{.mod_date = "D:20260101000000Z", .id_seed = 7, .compress = false};
    SaveOptions compressed = dated;
    compressed.compress = true;
    struct Save {
        const char* how;
        bool full;
        PdfResult<Bytes> bytes;
    };
    const Save saves[] = {{"full", true, save_document(changed, dated)},
                          {"full, compressed", true, save_document(changed, compressed)},
                          {"incremental", false, save_update(changed, dated)}};
    for (const Save& save : saves) {
        SCOPED_TRACE(save.how);
        ASSERT_TRUE(save.bytes) << save.bytes.error().message();
        if (save.full) {
            EXPECT_TRUE(std::regex_search(text_of(*save.bytes), std::regex(R"(^%PDF-\d\.\d\n)")));
        }
        for (const std::string& finding : check_findings(*save.bytes)) {
            EXPECT_TRUE(before.contains(finding)) << finding;
        }
        EXPECT_EQ(qpdf_.page_count(text_of(*save.bytes)), qpdf_pages_.value_or(pages_));
        auto reopened =
            load_document(share_bytes(*save.bytes), OpenCredentials::password(), kFullDecodeLimit);
        ASSERT_TRUE(reopened) << reopened.error().message();
        EXPECT_EQ(collect_pages(*reopened).size(), static_cast<std::size_t>(pages_));
    }
}

// Streams named by a content stream's /DecodeParms or /Filter, directly or
// as an array element: qpdf warns about these (a stream is no dictionary or
// name), so they stand apart from the table above. Decoding reads the
// stream's dictionary as parameters (an array element) or nothing (a direct
// entry); a save keeps the reference, as a stream may stand only as an
// object of its own.
struct StreamEntryFixture {
    const char* name;
    const char* entries;
    std::string data;
    const char* referenced;  // object 5, a stream
};

const StreamEntryFixture kStreamEntries[] = {
    {"/DecodeParms", "/Filter /FlateDecode /DecodeParms 5 0 R", kPredicted,
     "/Predictor 12 /Columns 4"},
    {"/DecodeParms array element", "/Filter [/FlateDecode] /DecodeParms [5 0 R]", kPredicted,
     "/Predictor 12 /Columns 4"},
    {"/DecodeParms array element beside null", "/Filter [/AHx /Fl] /DecodeParms [null 5 0 R]",
     [] {
         std::string hex;
         for (unsigned char c : kPredicted) hex += fmt::format("{:02X}", c);
         return hex + ">";
     }(),
     "/Predictor 12 /Columns 4"},
    {"/Filter", "/Filter 5 0 R", flate("0 0 m 10 10 l S"), ""},
    {"/Filter array element", "/Filter [/FlateDecode 5 0 R]", flate("0 0 m 10 10 l S"), ""},
};

std::string page_content(const Document& document) {
    const auto pages = collect_pages(document);
    if (pages.size() != 1) return "no single page";
    const auto contents = dict_get_ref(pages[0].dict, "Contents");
    if (!contents) return "no content reference";
    SharedObject object = get_object(document, contents->number);
    const Stream* stream = object->as_stream();
    if (!stream) return "no content stream";
    auto decoded = decode_stream(*stream, kFullDecodeLimit);
    return decoded ? text_of(*decoded) : decoded.error().message();
}

TEST(StreamInFilterEntries, SavesKeepTheReferenceAndDecodeAsBefore) {
    for (const StreamEntryFixture& fixture : kStreamEntries) {
        SCOPED_TRACE(fixture.name);
        const std::string file =
            one_page_file(fixture.entries, fixture.data, [&](PdfBuilder& pdf) {
                pdf.stream(5, fixture.referenced, "FlateDecode");
            });
        const std::set<std::string> before = check_findings(bytes_of(file));
        auto loaded = testing::open_text(file);
        ASSERT_TRUE(loaded) << loaded.error().message();
        const std::string content = page_content(*loaded);
        // The entry stays a reference in what the document reads.
        const Stream* stream = get_object(*loaded, 4)->as_stream();
        ASSERT_TRUE(stream);
        EXPECT_TRUE(has_indirect_filter_entries(stream->dict));

        // The content stream itself is rewritten by the update.
        Document changed = copy_document(*loaded);
        testing::touch(changed, 4);
        const SaveOptions plain{.mod_date = std::nullopt, .id_seed = 7, .compress = false};
        SaveOptions compressed = plain;
        compressed.compress = true;
        const std::pair<const char*, PdfResult<Bytes>> saves[] = {
            {"full", save_document(changed, plain)},
            {"full, compressed", save_document(changed, compressed)},
            {"incremental", save_update(changed, plain)}};
        for (const auto& [how, saved] : saves) {
            SCOPED_TRACE(how);
            ASSERT_TRUE(saved) << saved.error().message();
            for (const std::string& finding : check_findings(*saved)) {
                EXPECT_TRUE(before.contains(finding)) << finding;
            }
            auto reopened = testing::open_text(text_of(*saved));
            ASSERT_TRUE(reopened) << reopened.error().message();
            EXPECT_EQ(page_content(*reopened), content);
        }
    }
}

TEST(StreamInFilterEntries, ADecodedChainFollowsTheDictionary) {
    const std::string file = one_page_file("/Filter 5 0 R", flate("0 0 m S"),
                                           [](PdfBuilder& pdf) { pdf.object(5, "/FlateDecode"); });
    auto loaded = testing::open_text(file);
    ASSERT_TRUE(loaded) << loaded.error().message();
    Stream stream = *get_object(*loaded, 4)->as_stream();
    auto decoded = decode_stream(stream, kFullDecodeLimit);
    ASSERT_TRUE(decoded) << decoded.error().message();
    EXPECT_EQ(text_of(*decoded), "0 0 m S");
    // A copy given another chain decodes with that chain, not the resolved one.
    dict_set(stream.dict, "Filter", Object(Array{}));
    decoded = decode_stream(stream, kFullDecodeLimit);
    ASSERT_TRUE(decoded) << decoded.error().message();
    EXPECT_EQ(text_of(*decoded), flate("0 0 m S"));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, RealWorldFile,
                         ::testing::Range<std::size_t>(0, fixtures().size()), [](const auto& info) {
                             std::string name;
                             for (char c : std::string(fixtures()[info.param].name)) {
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             }
                             return name;
                         });

}  // namespace
}  // namespace ts::cos
