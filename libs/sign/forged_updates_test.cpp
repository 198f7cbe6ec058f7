// Updates appended to files signed here, honest and forged: the verdict on
// the first signature under each certification level, and, where poppler's
// pdfsig and MuPDF judge the signed bytes, that they agree.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include "cos/incremental_save.hpp"
#include "cos/parser.hpp"
#include "cos/writer.hpp"
#include "sign/certificate.hpp"
#include "sign/cms_build.hpp"
#include "sign/digest.hpp"
#include "sign/sign_pdf.hpp"
#include "sign/signature_fields.hpp"
#include "sign/test_bytes.hpp"
#include "sign/test_identity.hpp"
#include "sign/test_pdf.hpp"
#include "sign/verify_signatures.hpp"

namespace ts::sign {
namespace {

using Kind = ChangeVerdict::Kind;
using testing::parsed_object;
using testing::run_command;

// Two pages. The first has a crop box of reals, no annotations, and a line
// of text in a layer that is off; the second lists its annotations (a text
// field and an empty signature field) in an array of its own, as the form
// lists its fields. /Info is 6.
std::string base_pdf() {
    cos::testing::PdfBuilder pdf("%PDF-1.7\n%\xE2\xE3\xCF\xD3\n");
    pdf.object(1,
               "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields 10 0 R /DA (/Helv 0 Tf 0 g) "
               "/DR << /Font << /Helv 7 0 R >> >> >> /OCProperties << /OCGs [8 0 R] /D << /OFF "
               "[8 0 R] >> >> >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R 11 0 R] /Count 2 >>");
    pdf.object(3,
               "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /CropBox [0.0 0.0 300.0 "
               "200.0] /Resources << /Font << /F1 7 0 R >> /Properties << /L 8 0 R >> >> "
               "/Contents 4 0 R >>");
    pdf.stream(4, "",
               "BT /F1 24 Tf 20 60 Td (Shown) Tj ET /OC /L BDC BT /F1 24 Tf 20 120 Td (Secret) Tj "
               "ET EMC");
    pdf.object(5,
               "<< /FT /Tx /T (name) /V (old) /DA (/Helv 12 Tf 0 g) /Type /Annot /Subtype /Widget "
               "/Rect [20 120 200 150] /P 11 0 R /F 4 >>");
    pdf.object(6, "<< /Title (Base) >>");
    pdf.object(7, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    pdf.object(8, "<< /Type /OCG /Name (Layer) >>");
    pdf.object(9, "[5 0 R 13 0 R]");
    pdf.object(10, "[5 0 R 13 0 R]");
    pdf.object(11,
               "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Resources << /Font << /F1 "
               "7 0 R >> >> /Contents 12 0 R /Annots 9 0 R >>");
    pdf.stream(12, "", "BT /F1 24 Tf 20 60 Td (Page two) Tj ET");
    pdf.object(13,
               "<< /FT /Sig /T (Empty) /Type /Annot /Subtype /Widget /Rect [150 20 280 60] "
               "/P 11 0 R /F 4 >>");
    pdf.startxref(pdf.table(pdf.all_objects(), "/Size 14 /Root 1 0 R /Info 6 0 R"));
    return pdf.str();
}

const DigitalId& identity() {
    static const DigitalId id = testing::p256_identity("Forge Tester");
    return id;
}

struct ForgedLevel {
    const char* name;
    bool certify;
    std::uint8_t level;
};
constexpr ForgedLevel kForgedLevels[] = {
    {"approval", false, 2}, {"P1", true, 1}, {"P2", true, 2}, {"P3", true, 3}};

cos::Document load_forged(const cos::Bytes& bytes) {
    return testing::load(ByteBuffer(bytes.begin(), bytes.end()));
}

// A signature by this program on the second page; `visible` gives it a
// rectangle, otherwise it has none.
cos::Bytes signed_by_us(const cos::Bytes& file, const std::string& field, bool certify,
                        std::uint8_t level, bool visible) {
    SignOptions options;
    options.date = "D:20260101000000Z";
    options.new_field_name = field;
    options.page = 1;
    if (visible) options.rect = std::array<double, 4>{20, 20, 120, 60};
    options.certify = certify;
    options.docmdp_level = level;
    auto signed_file = sign_pdf(load_forged(file), identity(), options);
    EXPECT_TRUE(signed_file) << signed_file.error().message();
    return signed_file ? *signed_file : cos::Bytes{};
}

cos::Bytes forged_signed_base(const ForgedLevel& level) {
    const std::string base = base_pdf();
    return signed_by_us(cos::Bytes(base.begin(), base.end()), "First", level.certify, level.level,
                        true);
}

// The updates. Ours go through the program's own incremental writer, which
// writes whole reals as integers.
cos::Bytes ours(const cos::Bytes& file, const std::function<void(cos::Document&)>& change) {
    cos::Document document = load_forged(file);
    change(document);
    auto saved = cos::save_update(document, {});
    EXPECT_TRUE(saved) << saved.error().message();
    return saved ? *saved : cos::Bytes{};
}

std::string written(const cos::Object& object) {
    cos::Bytes out;
    EXPECT_TRUE(cos::write_object(object, out).has_value());
    return std::string(out.begin(), out.end());
}

cos::Object with_entry(cos::Object object, std::string_view key, cos::Object value) {
    cos::dict_set(*object.as_dict(), key, std::move(value));
    return object;
}

cos::Object copy_of(const cos::Document& document, std::uint32_t number) {
    return cos::clone_object(*cos::get_object(document, number));
}

// A hand-written update: the objects, then a table and a trailer that
// keeps the file's /Info and takes /Root from `root`.
cos::Bytes appended(const cos::Bytes& file,
                    const std::vector<std::pair<std::uint32_t, std::string>>& objects,
                    std::uint32_t root = 1) {
    const cos::Document document = load_forged(file);
    std::string out(file.begin(), file.end());
    const std::string text = out;
    const std::uint64_t prev = std::stoull(text.substr(text.rfind("startxref") + 9));
    std::string table = "xref\n";
    std::int64_t size = cos::dict_get_int(document.trailer, "Size").value_or(0);
    for (const auto& [number, body] : objects) {
        table += fmt::format("{} 1\n{:010} 00000 n \n", number, out.size());
        out += fmt::format("{} 0 obj\n{}\nendobj\n", number, body);
        size = std::max<std::int64_t>(size, number + 1);
    }
    const std::uint64_t xref = out.size();
    out += table;
    out += fmt::format(
        "trailer\n<< /Size {} /Root {} 0 R /Info 6 0 R /Prev {} >>\nstartxref\n{}\n%%EOF\n", size,
        root, prev, xref);
    return cos::Bytes(out.begin(), out.end());
}

// The first signature's dictionary: its number and its bytes in the file.
std::pair<std::uint32_t, std::string> first_signature_dictionary(const cos::Bytes& file) {
    const cos::Document document = load_forged(file);
    for (const SignatureField& field : list_signature_fields(document)) {
        if (field.name != "First") continue;
        const std::uint32_t number = cos::dict_get_ref(field.dictionary, "V")->number;
        const std::string text(file.begin(), file.end());
        const std::size_t start = text.find(fmt::format("\n{} 0 obj", number)) + 1;
        const std::size_t body = text.find("obj", start) + 3;
        return {number, text.substr(body, text.find("endobj", body) - body)};
    }
    ADD_FAILURE() << "no first signature";
    return {};
}

void add_comment(cos::Document& d, std::uint32_t page, cos::Array annots) {
    const std::uint32_t note = cos::add_object(
        d, parsed_object("<< /Type /Annot /Subtype /Text /Rect [10 10 30 30] /Contents (note) >>"));
    annots.push_back(cos::Object(cos::Reference{note, 0}));
    cos::set_object(d, page, 0, with_entry(copy_of(d, page), "Annots", cos::Object(annots)));
}

// Signing wrote the form's /Fields into the catalog.
void add_to_form(cos::Document& d, std::uint32_t field) {
    cos::Object catalog = copy_of(d, 1);
    const cos::Object* entry = cos::dict_get(*catalog.as_dict(), "AcroForm");
    ASSERT_TRUE(entry && entry->as_dict());
    cos::Object form = cos::clone_object(*entry);
    cos::Array fields = *cos::dict_get(*form.as_dict(), "Fields")->as_array();
    fields.push_back(cos::Object(cos::Reference{field, 0}));
    cos::dict_set(*form.as_dict(), "Fields", cos::Object(std::move(fields)));
    cos::dict_set(*catalog.as_dict(), "AcroForm", std::move(form));
    cos::set_object(d, 1, 0, std::move(catalog));
}

cos::Bytes mupdf_comment(const cos::Bytes& file) {
    testing::ScratchDir dir;
    testing::write_file_bytes(dir.file("in.pdf"), file);
    const std::string script =
        "var doc = new PDFDocument(scriptArgs[0]);\n"
        "var a = doc.loadPage(1).createAnnotation('Text'); a.setRect([10, 10, 30, 30]); "
        "a.update();\n"
        "doc.save(scriptArgs[1], 'incremental');\n";
    testing::write_file_bytes(dir.file("change.js"), byte_view(script));
    const auto ran = run_command("mutool run " + dir.file("change.js") + " " + dir.file("in.pdf") +
                                 " " + dir.file("out.pdf") + " 2>&1");
    EXPECT_EQ(ran.status, 0) << ran.output;
    const ByteBuffer out = testing::read_file_bytes(dir.file("out.pdf"));
    return cos::Bytes(out.begin(), out.end());
}

// The trailer points at a copy of the catalog without /Type whose
// optional content shows the first page's hidden line.
cos::Bytes new_catalog_with_layer_on(const cos::Bytes& file) {
    const cos::Document d = load_forged(file);
    cos::Object catalog = copy_of(d, 1);
    cos::dict_remove(*catalog.as_dict(), "Type");
    catalog = with_entry(std::move(catalog), "OCProperties",
                         parsed_object("<< /OCGs [8 0 R] /D << /ON [8 0 R] >> >>"));
    return appended(file, {{40, written(catalog)}}, 40);
}

struct ForgedRow {
    const char* name;
    std::function<cos::Bytes(const cos::Bytes&)> update;
    // Approval, P1, P2, P3; none where the row does not apply.
    std::array<std::optional<ChangeVerdict>, 4> expected;
};

ChangeVerdict permitted(std::vector<std::string> classes) {
    return {Kind::Permitted, std::move(classes)};
}
ChangeVerdict refused(std::vector<std::string> classes) {
    return {Kind::NotPermitted, std::move(classes)};
}

std::vector<ForgedRow> rows() {
    return {
        {"our writer adds a comment to the page whose crop box holds reals",
         [](const cos::Bytes& file) {
             return ours(file, [](cos::Document& d) { add_comment(d, 3, {}); });
         },
         {permitted({"comments"}), refused({"comments"}), refused({"comments"}),
          permitted({"comments"})}},
        {"mutool adds a comment to the page whose annotations are an array of their own",
         mupdf_comment,
         {permitted({"comments"}), refused({"comments"}), refused({"comments"}),
          permitted({"comments"})}},
        {"our writer rewrites the crop box's reals, nothing else",
         [](const cos::Bytes& file) {
             return ours(file, [](cos::Document& d) { cos::set_object(d, 3, 0, copy_of(d, 3)); });
         },
         {permitted({}), permitted({}), permitted({}), permitted({})}},
        {"this program signs again, visibly",
         [](const cos::Bytes& file) { return signed_by_us(file, "Second", false, 2, true); },
         {permitted({"signature"}), refused({"signature"}), refused({"signature"}),
          permitted({"signature"})}},
        {"this program signs again, invisibly",
         [](const cos::Bytes& file) { return signed_by_us(file, "Second", false, 2, false); },
         {permitted({"signature"}), refused({"signature"}), permitted({"signature"}),
          permitted({"signature"})}},
        {"this program signs the empty signature field",
         [](const cos::Bytes& file) {
             SignOptions options;
             options.date = "D:20260101000000Z";
             options.field_name = "Empty";
             auto signed_file = sign_pdf(load_forged(file), identity(), options);
             EXPECT_TRUE(signed_file) << signed_file.error().message();
             return signed_file ? *signed_file : cos::Bytes{};
         },
         {permitted({"signature"}), refused({"signature"}), permitted({"signature"}),
          permitted({"signature"})}},
        {"a new catalog without /Type turns the hidden layer on",
         new_catalog_with_layer_on,
         {refused({"document structure"}), refused({"document structure"}),
          refused({"document structure"}), refused({"document structure"})}},
        {"the catalog turns the hidden layer on in place",
         [](const cos::Bytes& file) {
             const cos::Document d = load_forged(file);
             return appended(
                 file, {{1, written(with_entry(
                                copy_of(d, 1), "OCProperties",
                                parsed_object("<< /OCGs [8 0 R] /D << /ON [8 0 R] >> >>")))}});
         },
         {refused({"document structure"}), refused({"document structure"}),
          refused({"document structure"}), refused({"document structure"})}},
        {"the level-1 certification is rewritten to level 3, then a comment is added",
         [](const cos::Bytes& file) {
             auto [number, body] = first_signature_dictionary(file);
             const std::size_t at = body.find("/P 1");
             EXPECT_NE(at, std::string::npos);
             if (at != std::string::npos) body.replace(at, 4, "/P 3");
             return ours(appended(file, {{number, body}}),
                         [](cos::Document& d) { add_comment(d, 3, {}); });
         },
         {std::nullopt, refused({"comments", "other changes"}), std::nullopt, std::nullopt}},
        {"an unsigned signature widget paints over the first page",
         [](const cos::Bytes& file) {
             return ours(file, [](cos::Document& d) {
                 const std::uint32_t look = cos::add_object(
                     d, cos::Object(cos::new_stream(
                            {}, cos::Bytes{'1', ' ', 'g', ' ', '0', ' ', '0', ' ', '3', '0',
                                           '0', ' ', '2', '0', '0', ' ', 'r', 'e', ' ', 'f'})));
                 cos::Object widget = parsed_object(
                     "<< /FT /Sig /T (Cover) /Type /Annot /Subtype /Widget /Rect [0 0 300 200] "
                     "/P 3 0 R /F 4 >>");
                 widget = with_entry(std::move(widget), "AP",
                                     parsed_object(fmt::format("<< /N {} 0 R >>", look)));
                 const std::uint32_t number = cos::add_object(d, std::move(widget));
                 cos::Array annots{cos::Object(cos::Reference{number, 0})};
                 cos::set_object(d, 3, 0, with_entry(copy_of(d, 3), "Annots", cos::Object(annots)));
                 add_to_form(d, number);
             });
         },
         {permitted({"signature"}), refused({"signature"}), refused({"signature"}),
          permitted({"signature"})}},
        {"the text field's widget is hidden",
         [](const cos::Bytes& file) {
             return ours(file, [](cos::Document& d) {
                 cos::set_object(d, 5, 0, with_entry(copy_of(d, 5), "F", cos::Object::integer(6)));
             });
         },
         {permitted({"comments"}), refused({"comments"}), refused({"comments"}),
          permitted({"comments"})}},
        {"the text field is made read-only",
         [](const cos::Bytes& file) {
             return ours(file, [](cos::Document& d) {
                 cos::set_object(d, 5, 0, with_entry(copy_of(d, 5), "Ff", cos::Object::integer(1)));
             });
         },
         {permitted({"form fill"}), refused({"form fill"}), refused({"form fill"}),
          refused({"form fill"})}},
        {"the text field's widget moves",
         [](const cos::Bytes& file) {
             return ours(file, [](cos::Document& d) {
                 cos::set_object(
                     d, 5, 0, with_entry(copy_of(d, 5), "Rect", parsed_object("[20 20 200 50]")));
             });
         },
         {permitted({"comments"}), refused({"comments"}), refused({"comments"}),
          permitted({"comments"})}},
        {"the text field is filled",
         [](const cos::Bytes& file) {
             return ours(file, [](cos::Document& d) {
                 cos::set_object(d, 5, 0,
                                 with_entry(copy_of(d, 5), "V", cos::Object::string("new")));
             });
         },
         {permitted({"form fill"}), refused({"form fill"}), permitted({"form fill"}),
          permitted({"form fill"})}},
        {"the information dictionary changes",
         [](const cos::Bytes& file) {
             return ours(file, [](cos::Document& d) {
                 cos::set_object(d, 6, 0,
                                 with_entry(copy_of(d, 6), "Title", cos::Object::string("Forged")));
             });
         },
         {permitted({"metadata"}), refused({"metadata"}), permitted({"metadata"}),
          permitted({"metadata"})}},
    };
}

std::string describe_verdict(const ChangeVerdict& verdict) {
    std::string text = verdict.kind == Kind::Permitted      ? "Permitted"
                       : verdict.kind == Kind::NotPermitted ? "NotPermitted"
                                                            : "NotModified";
    for (const std::string& c : verdict.classes) text += " [" + c + "]";
    return text;
}

const SignatureInfo* first_record(const std::vector<SignatureInfo>& records) {
    for (const SignatureInfo& record : records) {
        if (record.field_name == "First") return &record;
    }
    return nullptr;
}

// What pdfsig and `mutool sign -v` say of the bytes one field's signature
// covers.
struct OracleView {
    bool pdfsig_valid = false;
    bool mutool_valid = false;
    std::string output;
};

// The part of `text` from the first `start` that is followed by `marker`
// up to the next `start`.
std::string block_of(const std::string& text, std::string_view start, std::string_view marker) {
    for (std::size_t at = text.find(start); at != std::string::npos;) {
        const std::size_t next = text.find(start, at + 1);
        const std::string block = text.substr(at, next == std::string::npos ? next : next - at);
        if (block.find(marker) != std::string::npos) return block;
        at = next;
    }
    return {};
}

OracleView oracles(const cos::Bytes& file, const std::string& field) {
    std::uint32_t number = 0;
    for (const SignatureField& listed : list_signature_fields(load_forged(file))) {
        if (listed.name == field) number = listed.id.number;
    }
    testing::ScratchDir dir;
    testing::write_file_bytes(dir.file("f.pdf"), file);
    OracleView view;
    const auto pdfsig = run_command("pdfsig -nocert " + dir.file("f.pdf") + " 2>&1");
    const auto mutool = run_command("mutool sign -v " + dir.file("f.pdf") + " 2>&1");
    view.output = pdfsig.output + mutool.output;
    view.pdfsig_valid =
        block_of(pdfsig.output, "Signature #", "Signature Field Name: " + field + "\n")
            .find("Signature Validation: Signature is Valid.") != std::string::npos;
    const std::string block =
        block_of(mutool.output, "Verifying signature ", fmt::format("signature {}:", number));
    view.mutool_valid = block.find("signature is valid") != std::string::npos ||
                        block.find("unchanged since signing") != std::string::npos;
    return view;
}

TEST(ForgedUpdates, EachUpdateGetsItsVerdictUnderEveryLevel) {
    const std::vector<Certificate> trusted = {identity().certificate};
    for (std::size_t i = 0; i < 4; ++i) {
        const cos::Bytes signed_file = forged_signed_base(kForgedLevels[i]);
        for (const ForgedRow& row : rows()) {
            if (!row.expected[i]) continue;
            SCOPED_TRACE(fmt::format("{}, {}", row.name, kForgedLevels[i].name));
            const cos::Bytes updated = row.update(signed_file);
            ASSERT_GT(updated.size(), signed_file.size());
            ASSERT_TRUE(std::equal(signed_file.begin(), signed_file.end(), updated.begin()));
            const std::vector<SignatureInfo> records =
                verify_signatures_uncached(load_forged(updated), updated, trusted);
            const SignatureInfo* record = first_record(records);
            ASSERT_NE(record, nullptr);
            EXPECT_EQ(record->certification, kForgedLevels[i].certify);
            if (kForgedLevels[i].certify) {
                EXPECT_EQ(record->mdp_permission, kForgedLevels[i].level);
            }
            EXPECT_EQ(describe_verdict(record->changes), describe_verdict(*row.expected[i]));
            EXPECT_EQ(record->status, row.expected[i]->kind == Kind::Permitted
                                          ? SignatureStatus::Valid
                                          : SignatureStatus::Invalid);
            // The signed bytes are intact: both readers find the value valid.
            const OracleView view = oracles(updated, "First");
            EXPECT_TRUE(view.pdfsig_valid) << view.output;
            EXPECT_TRUE(view.mutool_valid) << view.output;
        }
    }
}

// A check again after the trusted list changed takes the change verdict
// from the cache of the last check: a forged update stays refused, with the
// records of a check with an empty cache.
TEST(ForgedUpdates, ARefusedUpdateCheckedAgainAfterATrustChangeStaysRefused) {
    const std::vector<Certificate> trusted = {identity().certificate};
    for (std::size_t i = 0; i < 4; ++i) {
        const cos::Bytes signed_file = forged_signed_base(kForgedLevels[i]);
        for (const ForgedRow& row : rows()) {
            if (!row.expected[i] || row.expected[i]->kind != Kind::NotPermitted) continue;
            SCOPED_TRACE(fmt::format("{}, {}", row.name, kForgedLevels[i].name));
            const cos::Bytes updated = row.update(signed_file);
            const cos::Document document = load_forged(updated);
            SignatureValidationCache cache;
            const auto untrusted = verify_signatures(document, document.file_bytes, {}, cache);
            const std::uint64_t classified = cache.change_classifications;
            EXPECT_GT(classified, 0u);
            const auto again = verify_signatures(document, document.file_bytes, trusted, cache);
            EXPECT_EQ(cache.change_classifications, classified);
            const auto fresh = verify_signatures_uncached(document, updated, trusted);
            for (const auto* records : {&untrusted, &again}) {
                const SignatureInfo* record = first_record(*records);
                ASSERT_NE(record, nullptr);
                EXPECT_EQ(record->status, SignatureStatus::Invalid);
                EXPECT_EQ(describe_verdict(record->changes), describe_verdict(*row.expected[i]));
            }
            ASSERT_NE(first_record(fresh), nullptr);
            EXPECT_EQ(first_record(again)->messages, first_record(fresh)->messages);
        }
    }
}

// Files that share one signed version, checked one after another with one
// cache: the signed version and what was read of it are reused, and each
// file still gets the verdict and messages of a check with an empty cache.
TEST(ForgedUpdates, UpdatesToOneSignedVersionGetTheirOwnVerdictsFromOneCache) {
    const std::vector<Certificate> trusted = {identity().certificate};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(kForgedLevels[i].name);
        const cos::Bytes signed_file = forged_signed_base(kForgedLevels[i]);
        SignatureValidationCache cache;
        std::size_t refused_rows = 0;
        for (const ForgedRow& row : rows()) {
            if (!row.expected[i]) continue;
            SCOPED_TRACE(row.name);
            const cos::Bytes updated = row.update(signed_file);
            const cos::Document document = load_forged(updated);
            const auto records = verify_signatures(document, document.file_bytes, trusted, cache);
            const auto fresh = verify_signatures_uncached(document, updated, trusted);
            const SignatureInfo* record = first_record(records);
            ASSERT_NE(record, nullptr);
            ASSERT_NE(first_record(fresh), nullptr);
            EXPECT_EQ(describe_verdict(record->changes), describe_verdict(*row.expected[i]));
            EXPECT_EQ(record->status, first_record(fresh)->status);
            EXPECT_EQ(record->messages, first_record(fresh)->messages);
            if (row.expected[i]->kind == Kind::NotPermitted) ++refused_rows;
        }
        EXPECT_GT(refused_rows, 0u);
        // What the classification reads of the signed version was read once
        // for all rows.
        EXPECT_EQ(cache.signed_version_fact_reads, 1u);
    }
}

// A file signed by `mutool sign` in its empty signature field (object 5),
// on a page with a crop box of reals whose annotations, like the form's
// fields, are an array of their own; and the certificate it signed with.
struct MutoolSigned {
    cos::Bytes file;
    Certificate certificate;
};

MutoolSigned mutool_signed() {
    testing::ScratchDir dir;
    const auto sh = [&](const std::string& command) {
        const auto ran = run_command("cd " + dir.file("") + " && (" + command + ") 2>&1");
        EXPECT_EQ(ran.status, 0) << command << "\n" << ran.output;
    };
    sh("openssl req -x509 -newkey rsa:2048 -nodes -keyout k.pem -out c.pem -subj '/CN=Mu Signer' "
       "-days 3650");
    sh("openssl pkcs12 -export -inkey k.pem -in c.pem -out id.p12 -passout pass:pw");
    sh("openssl x509 -in c.pem -outform DER -out c.der");
    cos::testing::PdfBuilder pdf("%PDF-1.7\n");
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields 7 0 R >> >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.object(3,
               "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /CropBox [0.0 0.0 300.0 "
               "200.0] /Contents 4 0 R /Annots 6 0 R >>");
    pdf.stream(4, "", "0 0 1 rg 0 0 10 10 re f");
    pdf.object(5,
               "<< /FT /Sig /T (Mu) /Type /Annot /Subtype /Widget /Rect [20 100 200 150] /P 3 0 R "
               "/F 4 >>");
    pdf.object(6, "[5 0 R]");
    pdf.object(7, "[5 0 R]");
    pdf.startxref(pdf.table(pdf.all_objects(), "/Size 8 /Root 1 0 R"));
    testing::write_file_bytes(dir.file("in.pdf"), byte_view(pdf.str()));
    sh("mutool sign -s id.p12 -P pw -o out.pdf in.pdf 5");
    const ByteBuffer bytes = testing::read_file_bytes(dir.file("out.pdf"));
    return {cos::Bytes(bytes.begin(), bytes.end()),
            *parse_certificate(testing::read_file_bytes(dir.file("c.der")))};
}

TEST(ForgedUpdates, CommentsAndSignaturesAfterAnotherProgramsSignature) {
    const MutoolSigned made = mutool_signed();
    ASSERT_FALSE(made.file.empty());
    const std::vector<Certificate> trusted = {made.certificate};
    const struct {
        const char* name;
        std::function<cos::Bytes(const cos::Bytes&)> update;
        ChangeVerdict expected;
    } cases[] = {
        {"our writer adds a comment",
         [](const cos::Bytes& file) {
             return ours(file, [](cos::Document& d) {
                 add_comment(d, 3, *cos::get_object(d, 6)->as_array());
             });
         },
         permitted({"comments"})},
        {"mutool adds a comment",
         [](const cos::Bytes& file) {
             testing::ScratchDir dir;
             testing::write_file_bytes(dir.file("in.pdf"), file);
             const std::string script =
                 "var doc = new PDFDocument(scriptArgs[0]);\n"
                 "var a = doc.loadPage(0).createAnnotation('Text'); a.setRect([10, 10, 30, 30]); "
                 "a.update();\ndoc.save(scriptArgs[1], 'incremental');\n";
             testing::write_file_bytes(dir.file("change.js"), byte_view(script));
             EXPECT_EQ(run_command("mutool run " + dir.file("change.js") + " " +
                                   dir.file("in.pdf") + " " + dir.file("out.pdf"))
                           .status,
                       0);
             const ByteBuffer out = testing::read_file_bytes(dir.file("out.pdf"));
             return cos::Bytes(out.begin(), out.end());
         },
         permitted({"comments"})},
        {"this program signs it again",
         [](const cos::Bytes& file) {
             SignOptions options;
             options.date = "D:20260101000000Z";
             options.new_field_name = "Second";
             options.rect = std::array<double, 4>{20, 20, 120, 60};
             auto signed_file = sign_pdf(load_forged(file), identity(), options);
             EXPECT_TRUE(signed_file);
             return signed_file ? *signed_file : cos::Bytes{};
         },
         permitted({"metadata", "signature"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const cos::Bytes updated = c.update(made.file);
        ASSERT_GT(updated.size(), made.file.size());
        const std::vector<SignatureInfo> records =
            verify_signatures_uncached(load_forged(updated), updated, trusted);
        ASSERT_FALSE(records.empty());
        EXPECT_EQ(records[0].field_name, "Mu");
        EXPECT_EQ(describe_verdict(records[0].changes), describe_verdict(c.expected));
        EXPECT_EQ(records[0].status, SignatureStatus::Valid);
        const OracleView view = oracles(updated, "Mu");
        EXPECT_TRUE(view.pdfsig_valid) << view.output;
        EXPECT_TRUE(view.mutool_valid) << view.output;
    }
}

std::string first_page_text(const cos::Bytes& file) {
    testing::ScratchDir dir;
    testing::write_file_bytes(dir.file("f.pdf"), file);
    return run_command("mutool draw -q -F txt " + dir.file("f.pdf") + " 1 2>/dev/null").output;
}

TEST(ForgedUpdates, TheNewCatalogChangesTheShownText) {
    const cos::Bytes signed_file = forged_signed_base(kForgedLevels[2]);
    const cos::Bytes forged = new_catalog_with_layer_on(signed_file);
    EXPECT_EQ(first_page_text(signed_file).find("Secret"), std::string::npos);
    EXPECT_NE(first_page_text(forged).find("Secret"), std::string::npos);
}

// The signature is made again over a range that stops before the signed
// revision's "startxref": the bytes that tell a reader where that
// revision's cross-reference data lies are left unsigned.
TEST(ForgedUpdates, AByteRangeStoppingShortOfItsRevisionIsRefused) {
    cos::Bytes file = forged_signed_base(kForgedLevels[0]);
    std::string text(file.begin(), file.end());
    const std::size_t at = text.find("/ByteRange [") + 12;
    const std::size_t end = text.find(']', at);
    std::istringstream numbers(text.substr(at, end - at));
    std::uint64_t a = 0, b = 0, c = 0, d = 0;
    numbers >> a >> b >> c >> d;
    ASSERT_EQ(c + d, file.size());
    const std::uint64_t stop = text.rfind("startxref");
    std::string range = fmt::format("0 {} {} {}", b, c, stop - c);
    range.resize(end - at, ' ');
    text.replace(at, end - at, range);
    const ByteView bytes = byte_view(text);
    const ByteBuffer digest =
        compute_digest(DigestAlgorithm::Sha256, {bytes.first(b), bytes.subspan(c, stop - c)});
    const auto cms = build_signed_data(identity().key, identity().certificate, identity().chain,
                                       DigestAlgorithm::Sha256, digest);
    ASSERT_TRUE(cms);
    const std::string hex = upper_hex(*cms);
    text.replace(b + 1, hex.size(), hex);
    const cos::Bytes forged(text.begin(), text.end());

    const std::vector<Certificate> trusted = {identity().certificate};
    const std::vector<SignatureInfo> records =
        verify_signatures_uncached(load_forged(forged), forged, trusted);
    const SignatureInfo* record = first_record(records);
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->messages.size(), 1u);
    EXPECT_EQ(record->messages[0].text, "The signature's byte range does not match the file.");
    EXPECT_EQ(record->status, SignatureStatus::Invalid);
    // Both readers judge the digest of the ranges alone, which holds.
    const OracleView view = oracles(forged, "First");
    EXPECT_TRUE(view.pdfsig_valid) << view.output;
    EXPECT_TRUE(view.mutool_valid) << view.output;
}

}  // namespace
}  // namespace ts::sign
