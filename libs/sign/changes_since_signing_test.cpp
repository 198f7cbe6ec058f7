// Files signed here, then changed by MuPDF's incremental save and by our own
// update writer: the class of every change under each certification level,
// with MuPDF's own change check as the oracle of "changed at all".
#include "sign/changes_since_signing.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "cos/incremental_save.hpp"
#include "cos/parser.hpp"
#include "cos/snapshot.hpp"
#include "sign/sign_pdf.hpp"
#include "sign/test_bytes.hpp"
#include "sign/test_identity.hpp"
#include "sign/test_mupdf.hpp"
#include "sign/test_pdf.hpp"
#include "sign/validation_cache.hpp"

namespace ts::sign {
namespace {

using Kind = ChangeVerdict::Kind;
using testing::run_command;

// One page with a text field (object 5, merged with its widget) and a font
// reached through an indirect resource and category dictionary (8, 9).
std::string form_pdf() {
    // Position i in this list becomes object i + 1, and the references inside the texts depend on
    // that. Inserting an entry anywhere but at the end shifts the numbers that the tests below
    // use, such as 4 for the content stream and 9 for the font category.
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R] /DA (/Helv 0 Tf 0 g) "
        "/DR << /Font << /Helv 7 0 R >> >> >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Resources 8 0 R /Contents 4 0 R "
        "/Annots [5 0 R] >>",
        "<< /Length 50 >>\nstream\nBT /F1 24 Tf 20 60 Td (Hello) Tj ET 0 0 1 rg 0 0 9 9 re f\n"
        "endstream",
        "<< /FT /Tx /T (name) /V (old) /DA (/Helv 12 Tf 0 g) /Type /Annot /Subtype /Widget "
        "/Rect [20 120 200 150] /P 3 0 R /F 4 >>",
        "<< >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        "<< /Font 9 0 R >>",
        "<< /F1 7 0 R >>",
    };
    // The second line holds bytes above 127, the usual PDF mark that tells tools to treat the file
    // as binary.
    cos::testing::PdfBuilder pdf("%PDF-1.7\n%\xE2\xE3\xCF\xD3\n");
    for (std::size_t i = 0; i < objects.size(); ++i) {
        pdf.object(static_cast<std::uint32_t>(i + 1), objects[i]);
    }
    // /Size is one more than the highest object number: 9 objects give 10, counting the free entry
    // 0.
    const std::uint64_t xref = pdf.table(
        pdf.all_objects(), "/Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R");
    pdf.startxref(xref);
    return pdf.str();
}

// One way of signing. The level has no effect on the classification when certify is false, so the
// 2 in the approval row is not what permits its changes.
struct Level {
    const char* name;
    bool certify;
    std::uint8_t level;
};
// The order must match the columns of ChangeRow::expected, because the tests use the same index
// for both.
constexpr Level kLevels[] = {
    {"approval", false, 2}, {"P1", true, 1}, {"P2", true, 2}, {"P3", true, 3}};

// Signs the form under one level. The identity is static, so it is made once and shared by the
// signed files, and the fixed date keeps the clock out of the result. A failure is recorded and
// gives empty bytes, so callers have to check what they get.
cos::Bytes signed_form(const Level& level) {
    static const DigitalId id = testing::p256_identity();
    const cos::Document document = testing::load(testing::bytes_of(form_pdf()));
    SignOptions options;
    options.date = "D:20260101000000Z";
    options.new_field_name = "Approval";
    options.certify = level.certify;
    options.docmdp_level = level.level;
    auto signed_file = sign_pdf(document, id, options);
    EXPECT_TRUE(signed_file) << signed_file.error().message();
    return signed_file ? *signed_file : cos::Bytes{};
}

// `mutool run` of a script that opens the signed file as `doc`, changes it
// and saves it incrementally.
cos::Bytes mupdf_update(const cos::Bytes& signed_file, const std::string& change) {
    // The script and both PDF files live in a scratch directory of this call, so runs do not see
    // each other's output. Standard error is joined to standard output so that a failing script
    // shows its message in the test log.
    testing::ScratchDir dir;
    testing::write_file_bytes(dir.file("in.pdf"), signed_file);
    const std::string script = "var doc = new PDFDocument(scriptArgs[0]);\n" + change +
                               "\ndoc.save(scriptArgs[1], 'incremental');\n";
    testing::write_file_bytes(dir.file("change.js"), byte_view(script));
    const auto ran = run_command("mutool run " + dir.file("change.js") + " " + dir.file("in.pdf") +
                                 " " + dir.file("out.pdf") + " 2>&1");
    EXPECT_EQ(ran.status, 0) << ran.output;
    const ByteBuffer out = testing::read_file_bytes(dir.file("out.pdf"));
    return cos::Bytes(out.begin(), out.end());
}

// Our own update writer applied to the signed file.
cos::Bytes cos_update(const cos::Bytes& signed_file,
                      const std::function<void(cos::Document&)>& change) {
    // The change is made on a parsed copy and written out as an update. Tests parse the result
    // again, so the classifier meets the change in the file's cross-reference data and not as an
    // in-memory edit.
    cos::Document document = testing::load(ByteBuffer(signed_file.begin(), signed_file.end()));
    change(document);
    auto saved = cos::save_update(document, {});
    EXPECT_TRUE(saved) << saved.error().message();
    return saved ? *saved : cos::Bytes{};
}

// Replaces an object with one parsed from PDF syntax. Generation 0 keeps the id the signed version
// used. ASSERT_TRUE leaves only this function on failure, so the caller goes on with the document
// unchanged.
void set_from_text(cos::Document& document, std::uint32_t number, std::string_view text) {
    cos::Lexer lexer{byte_view(text)};
    auto parsed = cos::parse_object(lexer, 0);
    ASSERT_TRUE(parsed);
    cos::set_object(document, number, 0, std::move(*parsed));
}

// Searches from the end, since each update adds another startxref. The 9 skips the keyword itself;
// stoull then passes over the line break and stops after the digits.
std::uint64_t last_startxref(const cos::Bytes& bytes) {
    const std::string text(bytes.begin(), bytes.end());
    const std::size_t at = text.rfind("startxref");
    return std::stoull(text.substr(at + 9));
}

// An update whose table lists a copy of the font (object 7) while its
// /XRefStm lists another object in that place.
cos::Bytes hybrid_conflict(const cos::Bytes& signed_file) {
    std::string out(signed_file.begin(), signed_file.end());
    const std::uint64_t prev = last_startxref(signed_file);
    // Offsets are taken from the growing string just before each object is appended, so they are
    // right only as long as nothing is inserted earlier.
    const std::size_t font = out.size();
    out += "7 0 obj\n<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>\nendobj\n";
    const std::size_t other = out.size();
    out += "7 0 obj\n<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>\nendobj\n";
    const std::size_t stream_at = out.size();
    // Builds one entry in the 1, 4 and 2 byte fields of /W: type 1, the offset with its high byte
    // first, and generation 0. An offset of 0x00012345 becomes 01 00 01 23 45 00 00, the 7 bytes
    // given as /Length.
    std::string entry = {'\x01'};
    for (int shift = 24; shift >= 0; shift -= 8) entry.push_back(static_cast<char>(other >> shift));
    entry += std::string(2, '\0');
    out += "40 0 obj\n<< /Type /XRef /Size 41 /Index [7 1] /W [1 4 2] /Length 7 >>\nstream\n" +
           entry + "\nendstream\nendobj\n";
    const std::size_t xref = out.size();
    // A classic table entry is exactly 20 bytes, hence the padded numbers and the space before the
    // line break. The table points object 7 at the Helvetica copy, while the stream entry points
    // it at the Courier one.
    out += fmt::format("xref\n7 1\n{:010} 00000 n \n40 1\n{:010} 00000 n \n", font, stream_at);
    const cos::Document signed_document =
        testing::load(ByteBuffer(signed_file.begin(), signed_file.end()));
    const auto size = cos::dict_get_int(signed_document.trailer, "Size").value_or(0);
    const auto info = cos::dict_get_ref(signed_document.trailer, "Info");
    // /Root and /Info repeat what the signed file has; a different reference there would add
    // "document structure" or "metadata" to the verdict and hide what this case is about. /Size is
    // at least 41 because the update adds object 40.
    out += fmt::format(
        "trailer\n<< /Size {} /Root 1 0 R /Info {} 0 R /Prev {} /XRefStm {} >>\nstartxref\n{}\n"
        "%%EOF\n",
        std::max<std::int64_t>(size, 41), info ? info->number : 0, prev, stream_at, xref);
    return cos::Bytes(out.begin(), out.end());
}

// A verdict to compare with. For NotPermitted, only the refused classes belong in the list, even
// if permitted changes were found beside them.
struct Expected {
    Kind kind;
    std::vector<std::string> classes;
};

// One change and its verdict under the four ways of signing. The function receives the signed
// bytes and returns the whole updated file.
struct ChangeRow {
    const char* name;
    std::function<cos::Bytes(const cos::Bytes&)> change;
    // Approval, P1, P2, P3.
    std::array<Expected, 4> expected;
};

const Expected kFormFillOk{Kind::Permitted, {"form fill"}};
const Expected kFormFillRefused{Kind::NotPermitted, {"form fill"}};
const Expected kCommentsOk{Kind::Permitted, {"comments"}};
const Expected kCommentsRefused{Kind::NotPermitted, {"comments"}};
const Expected kPageContent{Kind::NotPermitted, {"page content"}};
const Expected kOther{Kind::NotPermitted, {"other changes"}};
const Expected kPagesAdded{Kind::NotPermitted, {"pages added or removed"}};

std::vector<ChangeRow> change_rows() {
    // Both helpers capture by value because the returned functions outlive this call; a reference
    // to the script or to the change would dangle once the rows are used.
    const auto mupdf = [](std::string script) {
        return [script](const cos::Bytes& file) { return mupdf_update(file, script); };
    };
    const auto ours = [](std::function<void(cos::Document&)> change) {
        return [change](const cos::Bytes& file) { return cos_update(file, change); };
    };
    const Expected dss{Kind::Permitted, {"document security store"}};
    // Similar rows differ in a telling way. A filled field is accepted at P2 but a text annotation
    // only at P3. The font added to object 9 keeps /F1 intact, so it is not page content, yet it
    // changes an existing dictionary and ends as "other changes". The unrelated integer is new and
    // has no class at all, which gives Permitted with an empty list.
    return {
        {"mutool fills the text field",
         mupdf("var w = doc.loadPage(0).getWidgets().filter(function (w) {"
               " return w.getFieldType() == 'text'; })[0];"
               " w.setTextValue('new'); w.update();"),
         {kFormFillOk, kFormFillRefused, kFormFillOk, kFormFillOk}},
        {"mutool adds a text annotation",
         mupdf("var a = doc.loadPage(0).createAnnotation('Text'); a.setRect([10, 10, 30, 30]);"
               " a.update();"),
         {kCommentsOk, kCommentsRefused, kCommentsRefused, kCommentsOk}},
        {"mutool adds a page",
         mupdf("doc.insertPage(-1, doc.addPage([0, 0, 300, 200], 0, null, ''));"),
         {kPagesAdded, kPagesAdded, kPagesAdded, kPagesAdded}},
        {"mutool replaces the content stream",
         mupdf("doc.findPage(0).put('Contents', doc.addStream('0 1 0 rg 0 0 50 50 re f', null));"),
         {kPageContent, kPageContent, kPageContent, kPageContent}},
        {"mutool changes the media box",
         mupdf("var box = doc.newArray(); [0, 0, 400, 300].forEach(function (v) { box.push(v); });"
               " doc.findPage(0).put('MediaBox', box);"),
         {kPageContent, kPageContent, kPageContent, kPageContent}},
        {"mutool adds a security store",
         mupdf("function list() { var a = doc.newArray();"
               " a.push(doc.addStream('data', null)); return a; }"
               " var dss = doc.newDictionary(); dss.put('Certs', doc.addObject(list()));"
               " dss.put('OCSPs', doc.addObject(list())); dss.put('CRLs', doc.addObject(list()));"
               " var entry = doc.newDictionary(); entry.put('Cert', list());"
               " var vri = doc.newDictionary(); vri.put('ABCD', doc.addObject(entry));"
               " dss.put('VRI', doc.addObject(vri));"
               " doc.getTrailer().get('Root').put('DSS', doc.addObject(dss));"),
         {dss, dss, dss, dss}},
        {"our update fills the text field",
         ours([](cos::Document& d) {
             // Everything but /V repeats the original field, so the value going from (old) to
             // (new) is the single difference. Altering another entry here could turn the case
             // into a redefined field, which certifying signatures refuse.
             set_from_text(d, 5,
                           "<< /FT /Tx /T (name) /V (new) /DA (/Helv 12 Tf 0 g) /Type /Annot "
                           "/Subtype /Widget /Rect [20 120 200 150] /P 3 0 R /F 4 >>");
         }),
         {kFormFillOk, kFormFillRefused, kFormFillOk, kFormFillOk}},
        {"our update adds a font to the page's category dictionary",
         ours([](cos::Document& d) { set_from_text(d, 9, "<< /F1 7 0 R /F2 7 0 R >>"); }),
         {kOther, kOther, kOther, kOther}},
        {"our update frees the content stream",
         ours([](cos::Document& d) { d.changed_objects[4] = cos::ChangedEntry::deleted(1); }),
         {kPageContent, kPageContent, kPageContent, kPageContent}},
        {"our update adds an unrelated object",
         ours([](cos::Document& d) { cos::add_object(d, cos::Object::integer(7)); }),
         {Expected{Kind::Permitted, {}}, Expected{Kind::Permitted, {}},
          Expected{Kind::Permitted, {}}, Expected{Kind::Permitted, {}}}},
        {"a hybrid update redefines the font in its cross-reference stream",
         hybrid_conflict,
         {kOther, kOther, kOther, kOther}},
    };
}

// Turns a verdict into text so that a failed comparison prints the classes in words. The classes
// keep their order, so the comparison also checks which was found first.
std::string describe(const ChangeVerdict& verdict) {
    std::string text = verdict.kind == Kind::Permitted      ? "Permitted"
                       : verdict.kind == Kind::NotPermitted ? "NotPermitted"
                                                            : "NotModified";
    for (const std::string& c : verdict.classes) text += " [" + c + "]";
    return text;
}

// Takes the signed version from the first signed_file.size() bytes of the update, which works
// because the updates append and leave the signed bytes in place. The cache is new for each call,
// so no result carries over from an earlier row.
ChangeVerdict classify_changes(const cos::Bytes& signed_file, const cos::Bytes& updated,
                               const Level& level) {
    const cos::Document current = testing::load(ByteBuffer(updated.begin(), updated.end()));
    SignatureValidationCache cache;
    return classify_changes_since_signing(
        current, cached_signed_version(cache, current, updated, signed_file.size()), level.certify,
        level.level);
}

TEST(ChangesSinceSigning, EveryChangeIsClassedPerCertificationLevel) {
    std::array<cos::Bytes, 4> signed_files;
    // Signing happens once per level and the rows share these files; each change returns new bytes
    // and leaves the signed file untouched.
    for (std::size_t i = 0; i < 4; ++i) signed_files[i] = signed_form(kLevels[i]);
    for (const cos::Bytes& file : signed_files) {
        const auto mupdf = testing::mupdf_signatures(file, std::nullopt);
        // Sets the starting point: one signed widget and no change seen by MuPDF. Without it, the
        // 1 expected after each update could come from the signing itself.
        ASSERT_EQ(mupdf.signed_widgets, 1);
        EXPECT_EQ(mupdf.changed_since_signing, 0);
    }
    for (const ChangeRow& row : change_rows()) {
        for (std::size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(fmt::format("{}, {}", row.name, kLevels[i].name));
            const cos::Bytes updated = row.change(signed_files[i]);
            // An update must have added bytes. This stops the test if a helper failed and returned
            // nothing, before the classifier is given a file shorter than the signed one.
            ASSERT_GT(updated.size(), signed_files[i].size());
            const ChangeVerdict verdict = classify_changes(signed_files[i], updated, kLevels[i]);
            const Expected& expected = row.expected[i];
            EXPECT_EQ(describe(verdict), describe({expected.kind, expected.classes}));
            const auto mupdf = testing::mupdf_signatures(updated, std::nullopt);
            // MuPDF answers whether anything changed, not whether it was allowed, so 1 is expected
            // for permitted rows too, including the unrelated object that gets no class.
            EXPECT_EQ(mupdf.changed_since_signing, 1);
        }
    }
}

// Shows on the drawn page why a freed content stream has to count as page content: no page
// dictionary is rewritten, yet the text and the square vanish.
TEST(ChangesSinceSigning, AFreedContentStreamLeavesThePageBlank) {
    const cos::Bytes signed_file = signed_form(kLevels[0]);
    const cos::Bytes updated = cos_update(signed_file, [](cos::Document& d) {
        d.changed_objects[4] = cos::ChangedEntry::deleted(1);
    });
    testing::ScratchDir dir;
    testing::write_file_bytes(dir.file("freed.pdf"), updated);
    testing::write_file_bytes(dir.file("signed.pdf"), signed_file);
    // At 18 dots per inch a point is a quarter of a pixel, so the 300 by 200 point page becomes 75
    // by 50. The field spans 120 to 150 points from the bottom, about rows 12 to 20 from the top,
    // while the text baseline at 60 points falls on row 35.
    const auto dark_pixels = [&](const std::string& name) {
        const auto drawn = run_command("mutool draw -q -r 18 -c gray -o " + dir.file("p.pgm") +
                                       " " + dir.file(name) + " 1 2>&1");
        EXPECT_EQ(drawn.status, 0) << drawn.output;
        const ByteBuffer pgm = testing::read_file_bytes(dir.file("p.pgm"));
        // The header is three lines: P5, the size and the maximum value. The
        // page is 75 by 50 pixels; the text field's widget lies above row
        // 25, the content's text and square below it.
        std::size_t at = 0;
        // Counts line breaks until the third, leaving at on the first pixel byte. A grey pixel
        // takes one byte, so 25 * 75 = 1875 bytes skip the upper half.
        for (int lines = 0; lines < 3 && at < pgm.size(); ++at) lines += pgm[at] == '\n';
        at += 25 * 75;
        // A truncated picture gives -1, which fails both checks below, whereas 0 would pass for a
        // blank page. The explicit type matches what count_if returns, as the lambda needs a
        // single return type.
        if (at > pgm.size()) return std::ptrdiff_t{-1};
        return std::count_if(pgm.begin() + static_cast<std::ptrdiff_t>(at), pgm.end(),
                             [](std::uint8_t v) { return v < 200; });
    };
    // The signed file has to show dark pixels first; otherwise the zero for the freed file would
    // prove nothing about the missing stream.
    EXPECT_GT(dark_pixels("signed.pdf"), 0);
    EXPECT_EQ(dark_pixels("freed.pdf"), 0);
    EXPECT_EQ(describe(classify_changes(signed_file, updated, kLevels[0])),
              describe({kPageContent.kind, kPageContent.classes}));
}

TEST(ChangesSinceSigning, WithoutTheSignedVersion) {
    // The form need not be signed here, because the missing signed version is answered before the
    // current document is examined.
    const cos::Document current = testing::load(testing::bytes_of(form_pdf()));
    EXPECT_EQ(classify_changes_since_signing(current, std::nullopt, false, 2),
              (ChangeVerdict{Kind::NotPermitted, {"the signed version could not be read"}}));
}

}  // namespace
}  // namespace ts::sign
