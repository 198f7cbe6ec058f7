// Saving as PDF/A through the engine: the edit, its permission check, and the
// files the engine's saves write afterwards, judged by qpdf and by the check.
#include <gtest/gtest.h>

#include <algorithm>

#include "cos/open.hpp"
#include "cos/testing/pdf_builder.hpp"
#include "cos/testing/qpdf_tool.hpp"
#include "cos/testing/save_oracle.hpp"
#include "engine/edit_executor.hpp"
#include "engine/edit_history.hpp"
#include "engine/save_session.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "preflight/document_scan.hpp"
#include "preflight/pdfa_check.hpp"
#include "preflight/xmp_namespaces.hpp"
#include "preflight/xmp_read.hpp"
#include "preflight/xmp_write.hpp"

namespace ts::engine {
namespace {

using cos::testing::run_command;
using cos::testing::TempFile;

// One page drawing an interpolated RGB image, with a hidden Square and a
// Movie annotation; a JavaScript open action; an embedded file (the letter
// A). Everything in it can be converted to PDF/A-3b.
std::string convertible_file() {
    // The objects are numbered 1 to 11, so /Size is 12, one above the highest. The script, the
    // interpolation, the hidden flag and the movie are things PDF/A does not accept, so a
    // conversion that misses one leaves something for the check to find.
    cos::testing::PdfBuilder pdf;
    pdf.object(1,
               "<< /Type /Catalog /Pages 2 0 R /OpenAction << /S /JavaScript /JS (app.alert(1)) "
               ">> /Names << /EmbeddedFiles << /Names [(a.txt) 8 0 R] >> >> >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.object(3,
               "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R "
               "/Resources << /XObject << /Im1 5 0 R >> >> /Annots [6 0 R 7 0 R] >>");
    pdf.stream(4, "", "q 0 0 1 rg 10 10 50 50 re f 20 0 0 20 100 100 cm /Im1 Do Q");
    // The length is given because the data has zero bytes, at which a plain literal would end. One
    // pixel of three 8-bit components takes exactly these three bytes.
    pdf.stream(5,
               "/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceRGB "
               "/BitsPerComponent 8 /Interpolate true",
               std::string("\xff\x00\x00", 3));
    pdf.object(6,
               "<< /Type /Annot /Subtype /Square /Rect [10 10 60 60] /F 2 /AP << /N 10 0 R >> "
               ">>");
    pdf.object(7, "<< /Type /Annot /Subtype /Movie /Rect [70 70 90 90] /Movie << /F (m.mov) >> >>");
    pdf.object(8, "<< /Type /Filespec /F (a.txt) /UF (a.txt) /EF << /F 9 0 R >> >>");
    pdf.stream(9, "/Type /EmbeddedFile", "A");
    pdf.stream(10, "/Type /XObject /Subtype /Form /BBox [0 0 50 50]", "0 0 1 RG 0 0 50 50 re S");
    pdf.object(11, "<< /Title (Converted) /Producer (tests) >>");
    pdf.startxref(pdf.table(pdf.all_objects(), "/Size 12 /Root 1 0 R /Info 11 0 R"));
    return pdf.str();
}

struct Converted {
    cos::SharedBytes saved;
    cos::Document document;
};

cos::Document load_pdfa(const cos::SharedBytes& bytes) {
    auto loaded =
        cos::load_document(bytes, cos::OpenCredentials::password(), cos::kFullDecodeLimit);
    EXPECT_TRUE(loaded) << (loaded ? "" : loaded.error().message());
    return loaded ? std::move(*loaded) : cos::Document{};
}

std::optional<std::string> info_mod_date(const cos::Document& document) {
    const std::optional<cos::Dictionary> info =
        cos::resolve_dict(document, *cos::dict_get(document.trailer, "Info"));
    if (!info || !cos::dict_contains(*info, "ModDate")) return std::nullopt;
    return cos::dict_string_bytes(document, *info, "ModDate");
}

std::optional<std::string> xmp_modify_date(const cos::Document& document) {
    const std::optional<std::string> packet = preflight::read_xmp_packet(document);
    if (!packet) return std::nullopt;
    return preflight::xmp_property(*packet, preflight::kXmpBasicNs, "ModifyDate");
}

// The two places write a date in different forms, so the one from /Info is converted before the
// comparison. A failed assertion ends only this helper, and the calling test goes on.
void expect_dates_agree(const cos::Document& document) {
    const std::optional<std::string> mod_date = info_mod_date(document);
    ASSERT_TRUE(mod_date);
    EXPECT_EQ(xmp_modify_date(document), preflight::xmp_date(*mod_date));
}

// The exit code is dropped, so a failed run shows only through its text. The temporary file object
// lives until the function returns, which covers the whole run of qpdf.
std::string qpdf_output(const cos::SharedBytes& bytes, const std::string& options) {
    TempFile file(*bytes);
    return run_command("qpdf " + options + " " + file.path().string()).output;
}

TEST(SaveAsPdfA, PlainAndEncryptedFilesSaveAsCleanPdfa) {
    const std::string plain = convertible_file();
    cos::testing::QpdfTool qpdf;
    struct Case {
        std::string label;
        std::optional<std::string> options;  // qpdf's encryption, none for the plain file
    };
    // In these options u is the user password and o the owner password, and the last -- closes the
    // encryption group. Preserving the stream data keeps qpdf from recompressing the streams while
    // it encrypts them. RC4 counts as weak, so qpdf wants explicit consent for it.
    const std::vector<Case> cases = {
        {"plain", std::nullopt},
        {"RC4", "--stream-data=preserve --allow-weak-crypto --encrypt u o 128 --use-aes=n --"},
        {"AES-256", "--stream-data=preserve --encrypt u o 256 --"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::optional<std::string> input =
            c.options ? qpdf.transform(plain, *c.options) : plain;
        ASSERT_TRUE(input);
        Engine engine;
        engine.now_hook = [] { return std::int64_t{1'700'000'000}; };
        const DocumentId id =
            testing::open_in(engine, testing::shared(*input), "a.pdf",
                             c.options ? std::optional<std::string>("u") : std::nullopt);
        ASSERT_TRUE(find_session(engine, id)->document);
        auto converted = apply_to_document(engine, id, edits::SaveAsPdfA{true});
        ASSERT_TRUE(converted) << converted.error().message();
        auto saved = save_incremental(engine, id);
        ASSERT_TRUE(saved) << saved.error().message();
        EXPECT_TRUE(verify_reopen(engine, id, *saved));

        const cos::testing::CommandResult checked = cos::testing::qpdf_check(**saved);
        EXPECT_EQ(checked.exit_code, 0) << checked.output;
        // PDF/A does not allow encryption, so a file that came in with passwords has to go out
        // without them.
        EXPECT_NE(qpdf_output(*saved, "--show-encryption").find("File is not encrypted"),
                  std::string::npos);
        // The quotes are part of each search string, so a longer name that only starts or ends the
        // same way does not match.
        const std::string json = qpdf_output(*saved, "--json");
        EXPECT_NE(json.find("\"/GTS_PDFA1\""), std::string::npos);
        EXPECT_NE(json.find("\"/Metadata\""), std::string::npos);
        EXPECT_EQ(json.find("\"/Movie\""), std::string::npos) << "the movie is gone";

        const cos::Document document = load_pdfa(*saved);
        expect_dates_agree(document);
        const std::vector<preflight::PdfaFinding> findings =
            preflight::check_pdfa(document, preflight::PdfaLevel::A3b);
        // The message is built only when the check fails, so front() is not reached with an empty
        // list.
        EXPECT_TRUE(findings.empty()) << findings.front().message;
        EXPECT_EQ(preflight::xmp_property(*preflight::read_xmp_packet(document),
                                          preflight::kPdfaIdNs, "part"),
                  "3");
    }
}

TEST(SaveAsPdfA, EverySaveKeepsTheMetadataDateWithTheInformationDate) {
    Engine engine;
    std::int64_t now = 1'700'000'000;
    // The clock is captured by reference, so moving it between saves changes the date the next
    // save writes.
    engine.now_hook = [&now] { return now; };
    const DocumentId id = testing::open_in(engine, testing::shared(convertible_file()));
    ASSERT_TRUE(apply_to_document(engine, id, edits::SaveAsPdfA{true}));
    auto first = save_incremental(engine, id);
    ASSERT_TRUE(first) << first.error().message();
    // The saved bytes become the session's base. The update below is expected to start with
    // exactly these bytes, which an update of the file as first opened would not do.
    ASSERT_TRUE(reload_from_bytes(engine, id, *first, std::nullopt));
    const cos::Document first_document = load_pdfa(*first);
    expect_dates_agree(first_document);
    EXPECT_EQ(preflight::xmp_property(*preflight::read_xmp_packet(first_document),
                                      preflight::kPdfaIdNs, "part"),
              "3");

    // A later edit and save, an update now, and a full rewrite: each date again.
    now += 3600;
    ASSERT_TRUE(apply_to_document(engine, id, edits::SetInfo{"Author", "Ann"}));
    auto update = save_incremental(engine, id);
    ASSERT_TRUE(update) << update.error().message();
    EXPECT_TRUE(verify_reopen(engine, id, *update));
    // An incremental update appends, so the whole first file has to stand unchanged at the front
    // of the second.
    EXPECT_TRUE(std::equal((*first)->begin(), (*first)->end(), (*update)->begin()))
        << "an update of the first file";
    const cos::Document updated = load_pdfa(*update);
    expect_dates_agree(updated);
    // The dates would also agree if neither had moved. The clock is an hour further on, so the new
    // date has to differ from the first.
    EXPECT_NE(xmp_modify_date(updated), xmp_modify_date(first_document));
    EXPECT_QPDF_ACCEPTS(**update);

    now += 60;
    // The session was not reloaded after the update, so this full rewrite starts from the same
    // state, author edit included, with the clock a minute later.
    auto rewritten = save_rewritten(engine, id);
    ASSERT_TRUE(rewritten) << rewritten.error().message();
    EXPECT_TRUE(verify_reopen(engine, id, *rewritten));
    expect_dates_agree(load_pdfa(*rewritten));
}

TEST(SaveAsPdfA, TheConvertedFileIsWrittenWholeSoADamagedFirstRevisionGoes) {
    std::string damaged = convertible_file();
    // The last startxref is the one a reader follows. Offset 17 lies near the start of the file,
    // far before the table, so the table has to be found some other way for the document to open.
    const std::size_t at = damaged.rfind("startxref\n");
    ASSERT_NE(at, std::string::npos);
    damaged = damaged.substr(0, at) + "startxref\n17\n%%EOF\n";
    // Guards the test itself: if qpdf accepted this input, its acceptance of the saved file at the
    // end would prove nothing.
    ASSERT_NE(cos::testing::qpdf_check(cos::testing::bytes_of(damaged)).exit_code, 0);
    Engine engine;
    const DocumentId id = testing::open_in(engine, testing::shared(damaged));
    ASSERT_TRUE(find_session(engine, id)->document);
    ASSERT_TRUE(apply_to_document(engine, id, edits::SaveAsPdfA{true}));
    auto saved = save_incremental(engine, id);
    ASSERT_TRUE(saved) << saved.error().message();
    // An appended update would be longer than the input and begin with it. The size is tested
    // first because std::equal reads as many bytes from the saved file as the damaged one has.
    EXPECT_FALSE((*saved)->size() > damaged.size() &&
                 std::equal(damaged.begin(), damaged.end(), (*saved)->begin()))
        << "not an update appended to the damaged file";
    EXPECT_QPDF_ACCEPTS(**saved);
}

TEST(SaveAsPdfA, RefusedWithoutFullAccessWhenAPermissionIsMissing) {
    cos::testing::QpdfTool qpdf;
    // The missing extraction right binds whoever opens with the user password, so the session
    // below is opened with u and not with o.
    const std::optional<std::string> restricted =
        qpdf.transform(convertible_file(), "--encrypt u o 256 --extract=n --");
    ASSERT_TRUE(restricted);
    Engine engine;
    const DocumentId id =
        testing::open_in(engine, testing::shared(*restricted), "a.pdf", std::string("u"));
    ASSERT_TRUE(find_session(engine, id)->document);
    auto refused = apply_to_document(engine, id, edits::SaveAsPdfA{});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind(), EngineError::Kind::NotPermitted);
    EXPECT_EQ(refused.error().text(), "changing security");
    // A refused edit has to leave the session as it was, shown here by the encryption entry still
    // in the trailer.
    EXPECT_TRUE(cos::dict_contains(find_session(engine, id)->document->trailer, "Encrypt"));
}

TEST(SaveAsPdfA, ObjectLayerFailureIsAMessage) {
    cos::testing::PdfBuilder pdf;
    // The form entry refers to object 9, but the file holds only objects 1 to 3. A reference to a
    // missing object counts as null, which is not the dictionary the edit needs.
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm 9 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] >>");
    pdf.startxref(pdf.table(pdf.all_objects(), "/Size 4 /Root 1 0 R"));
    cos::Document document = load_pdfa(testing::shared(pdf.str()));
    EditContext context;
    auto result = execute_edit(document, edits::SaveAsPdfA{}, context);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind(), EngineError::Kind::Message);
    // The text has to be the object layer's own message for object 9, passed on without rewording.
    EXPECT_EQ(result.error().text(), cos::PdfError::not_dictionary({9, 0}).message());
}

}  // namespace
}  // namespace ts::engine
