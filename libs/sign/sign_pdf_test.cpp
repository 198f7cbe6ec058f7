/*
 * Signs small PDFs in memory and has the results judged by several independent readers: this
 * library's own parser, openssl, qpdf and MuPDF. The helpers recover the byte range and CMS from
 * the output bytes alone, so that a wrong offset in the signer can't hide behind its own
 * bookkeeping. Other tests drive the placeholder to its exact limit, damage the text the search
 * relies on, and go through refusals and permission settings. The openssl and qpdf commands must
 * be installed; mutool is used only when it is found.
 */
#include "sign/sign_pdf.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdio>

#include "cos/incremental_save.hpp"
#include "cos/stream.hpp"
#include "sign/cms_build.hpp"
#include "sign/cms_signed_data.hpp"
#include "sign/signature_fields.hpp"
#include "sign/test_bytes.hpp"
#include "sign/test_identity.hpp"
#include "sign/test_mupdf.hpp"
#include "sign/test_pdf.hpp"

namespace ts::sign {
namespace {

using testing::load;
using testing::qpdf_made;
using testing::simple_pdf;

std::string text_of(const cos::Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

struct SignedParts {
    // Offset and length of the first covered part, then of the second. As the first starts at 0,
    // range[1] is also the position of the "<".
    std::array<std::size_t, 4> range{};
    ByteBuffer cms;  // the DER element, without the zero padding
};

// Works from the file's text alone, without the PDF reader. A failed expectation is recorded but
// doesn't stop the function.
SignedParts signed_parts(const cos::Bytes& bytes) {
    SignedParts parts;
    const std::string text = text_of(bytes);
    // Updates are appended, so in a file signed more than once the last match belongs to the
    // newest signature.
    const std::size_t at = text.rfind("/ByteRange [");
    EXPECT_NE(at, std::string::npos);
    std::sscanf(text.c_str() + at, "/ByteRange [%zu %zu %zu %zu", &parts.range[0], &parts.range[1],
                &parts.range[2], &parts.range[3]);
    // Leaves out both brackets: with range[1] = 100 and range[2] = 110 it takes 8 digits from
    // position 101.
    const std::string hex = text.substr(parts.range[1] + 1, parts.range[2] - parts.range[1] - 2);
    ByteBuffer raw;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        raw.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    // The length in the outer DER header shows where the CMS ends; what follows it in raw is
    // padding.
    SignResult<DerElement> element = read_der_header(raw, false);
    EXPECT_TRUE(element);
    if (element) parts.cms.assign(element->encoded.begin(), element->encoded.end());
    return parts;
}

// Every check a reader of the signed file makes: the old bytes kept, qpdf
// content with the file, the byte range covering all but /Contents, and the
// CMS verifying under our reader and openssl.
void expect_verifies(const cos::Bytes& input, const cos::Bytes& output, DigestAlgorithm digest,
                     const std::optional<std::string>& password = {},
                     bool into_existing_field = false) {
    // Guards the comparison below, which would otherwise read past a shorter output. An ASSERT in
    // this helper returns from the helper only, and the calling test goes on.
    ASSERT_GT(output.size(), input.size());
    EXPECT_TRUE(std::equal(input.begin(), input.end(), output.begin()));
    const SignedParts parts = signed_parts(output);
    EXPECT_EQ(parts.range[0], 0u);
    // The second part must reach the very last byte, or something could be appended unnoticed by
    // the signature.
    EXPECT_EQ(parts.range[2] + parts.range[3], output.size());
    EXPECT_EQ(output[parts.range[1]], '<');
    EXPECT_EQ(output[parts.range[2] - 1], '>');

    const std::span<const std::uint8_t> all(output);
    // Hashed afresh from the output, so it matches the digest in the CMS only if the signer hashed
    // the file with its final byte range in place.
    const ByteBuffer expected =
        compute_digest(digest, {all.subspan(0, parts.range[1]), all.subspan(parts.range[2])});
    SignResult<SignedData> parsed = parse_signed_data(parts.cms);
    ASSERT_TRUE(parsed) << parsed.error().message();
    EXPECT_EQ(parsed->signer.message_digest, expected);
    const Certificate* signer = find_signer_certificate(*parsed);
    ASSERT_NE(signer, nullptr);
    SignResult<bool> verified = verify_signer_signature_quietly(parsed->signer, *signer, expected);
    ASSERT_TRUE(verified);
    EXPECT_TRUE(*verified);

    testing::ScratchDir dir;
    testing::write_file_bytes(dir.file("signed.pdf"), output);
    testing::write_file_bytes(dir.file("sig.der"), parts.cms);
    // The signature is detached, so openssl is given the two covered parts joined, without the gap
    // between them.
    ByteBuffer covered(output.begin(),
                       output.begin() + static_cast<std::ptrdiff_t>(parts.range[1]));
    covered.insert(covered.end(), output.begin() + static_cast<std::ptrdiff_t>(parts.range[2]),
                   output.end());
    testing::write_file_bytes(dir.file("content"), covered);
    // -noverify skips the check of the certificate chain, and -binary keeps openssl from
    // translating line ends, which would change the digest.
    const testing::CommandResult cms = testing::run_command(
        "openssl cms -verify -binary -noverify -inform DER -in " + dir.file("sig.der") +
        " -content " + dir.file("content") + " -out /dev/null 2>&1");
    EXPECT_EQ(cms.status, 0) << cms.output;
    const std::string pass = password ? " --password=" + *password : "";
    const testing::CommandResult check =
        testing::run_command("qpdf --check" + pass + " " + dir.file("signed.pdf") + " 2>&1");
    EXPECT_EQ(check.status, 0) << check.output;
    // MuPDF's verdict behind "The document is unchanged since signing."
    const testing::MupdfSignatures mupdf = testing::mupdf_signatures(output, password);
    EXPECT_TRUE(mupdf.opened);
    EXPECT_GE(mupdf.signed_widgets, 1);
    EXPECT_EQ(mupdf.changed_since_signing, 0);
    // MuPDF 1.21's command-line verifier reads /ByteRange through the
    // widget's own /V, not its parent field's, so for a field whose widget
    // is a kid (the existing field here) it hashes nothing and reports a
    // digest error; it is asked about merged fields and widgets only.
    if (!into_existing_field && testing::run_command("command -v mutool").status == 0) {
        const testing::CommandResult mutool = testing::run_command(
            "mutool sign -v " + (password ? "-p " + *password + " " : std::string()) +
            dir.file("signed.pdf") + " 2>&1");
        EXPECT_NE(mutool.output.find("The document is unchanged since signing."), std::string::npos)
            << mutool.output;
    }
}

// existing takes precedence over visible: a rectangle is set only for a new field, since an
// existing one has its own. The date is fixed, so runs don't depend on the clock.
SignOptions options_for(bool visible, bool existing, bool certify, std::uint8_t level) {
    SignOptions options;
    options.date = "D:20260101120000+01'00'";
    options.reason = "approval";
    if (visible && !existing) options.rect = std::array<double, 4>{20, 20, 220, 90};
    if (existing) options.field_name = "form.sig";
    options.certify = certify;
    options.docmdp_level = level;
    // Two strokes, the second of a single point, so that the appearance also has to cope with a
    // stroke that has no length.
    options.graphic = graphic::Strokes{{{{0, 0}, {5, 8}, {10, 0}}, {{3, 3}}}};
    return options;
}

TEST(SignPdf, QpdfMadeFilesSignAndVerify) {
    const DigitalId rsa = testing::rsa_identity();
    const DigitalId p384 = testing::p384_identity();
    struct Case {
        std::string qpdf_arguments;
        std::optional<std::string> password;
        const DigitalId* id;
        bool visible, existing, certify;
        std::uint8_t level;
    };
    // The rows vary the file structure (plain objects, object streams, hybrid), encryption, key
    // type, and new or existing field. Among the certifying rows, levels 0, 2 and 5 cover the
    // default, an unchanged value and the upper limit.
    const Case cases[] = {
        {"--object-streams=disable", {}, &rsa, true, false, false, 0},
        {"--object-streams=generate", {}, &p384, false, false, true, 0},
        {"--object-streams=generate", {}, &rsa, true, true, true, 2},
        {"--object-streams=disable", {}, &p384, true, true, false, 0},
        {"--encrypt user owner 128 --use-aes=y --", "user", &rsa, true, false, true, 5},
        {"--encrypt user owner 256 --", "user", &p384, true, true, false, 0},
        {"--encrypt user owner 256 --", "user", &rsa, false, false, false, 0},
        {"hybrid", {}, &rsa, true, false, false, 0},
        {"hybrid", {}, &p384, false, false, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.qpdf_arguments);
        // "hybrid" isn't a qpdf argument; it selects a ready-made file that doesn't go through
        // qpdf.
        const ByteBuffer input = c.qpdf_arguments == "hybrid"
                                     ? testing::bytes_of(testing::hybrid_pdf())
                                     : qpdf_made(simple_pdf(c.existing), c.qpdf_arguments);
        const cos::Document document = load(input, c.password);
        // A repaired file would be saved whole, and the later comparison with the old bytes would
        // then fail for a reason that has nothing to do with signing.
        EXPECT_FALSE(document.repaired_on_load);
        // Compared again after signing, to show that the new objects went into a copy and not into
        // the caller's document.
        const auto changes = document.changed_objects.size();
        SignResult<cos::Bytes> signed_file =
            sign_pdf(document, *c.id, options_for(c.visible, c.existing, c.certify, c.level));
        ASSERT_TRUE(signed_file) << signed_file.error().message();
        EXPECT_EQ(document.changed_objects.size(), changes);
        // Identities are told apart by address, so each row must point at one of the two locals
        // above.
        const DigestAlgorithm digest =
            c.id == &p384 ? DigestAlgorithm::Sha384 : DigestAlgorithm::Sha256;
        expect_verifies(cos::Bytes(input.begin(), input.end()), *signed_file, digest, c.password,
                        c.existing);

        // Read back from the bytes, so the checks below see what was written and not what was held
        // in memory.
        const cos::Document reloaded =
            load(ByteBuffer(signed_file->begin(), signed_file->end()), c.password);
        const std::vector<SignatureField> fields = list_signature_fields(reloaded);
        ASSERT_EQ(fields.size(), 1u);
        // The new field gets the first free generated name, because options_for sets no
        // new_field_name.
        EXPECT_EQ(fields[0].name, c.existing ? "form.sig" : "Signature1");
        const auto sig = field_value_dictionary(reloaded, fields[0].dictionary);
        ASSERT_TRUE(sig);
        EXPECT_EQ(cos::dict_get_name(*sig, "SubFilter"), "ETSI.CAdES.detached");
        EXPECT_EQ(cos::dict_contains(*sig, "Reference"), c.certify);
        if (c.certify) {
            const cos::Array& refs = *cos::dict_get(*sig, "Reference")->as_array();
            const cos::Dictionary& params =
                *cos::dict_get(*refs.at(0).as_dict(), "TransformParams")->as_dict();
            // Repeats the mapping in signature_dictionary: 0 gives 1, 2 gives 2, and 5 gives 3.
            EXPECT_EQ(cos::dict_get_int(params, "P"), c.level == 0 ? 1 : std::min<int>(c.level, 3));
            const auto catalog =
                cos::resolve_dict(reloaded, *cos::dict_get(reloaded.trailer, "Root"));
            const auto perms = cos::resolve_dict(reloaded, *cos::dict_get(*catalog, "Perms"));
            // The catalog's /Perms and the field's /V must refer to one and the same signature
            // object.
            EXPECT_EQ(cos::dict_get_ref(*perms, "DocMDP"),
                      cos::dict_get_ref(fields[0].dictionary, "V"));
        }
    }
}

TEST(SignPdf, ContentsPlaceholderSize) {
    const DigitalId id = testing::p256_identity();
    const cos::Document document = load(qpdf_made(simple_pdf(false), ""));
    SignOptions options = options_for(false, false, false, 0);
    SignResult<cos::Bytes> signed_file = sign_pdf(document, id, options);
    ASSERT_TRUE(signed_file);
    const SignedParts parts = signed_parts(*signed_file);
    // Two hex digits a byte plus the two brackets. A 500-byte certificate would give 2 * 8692 + 2
    // = 17386. The sum has no part for a chain or a timestamp, so it holds only for an identity
    // without a chain.
    EXPECT_EQ(parts.range[2] - parts.range[1], 2 * (8192 + id.certificate.der.size()) + 2);
}

// A key store that answers with a value of a chosen length, so that the
// CMS can be made exactly as long as its placeholder.
class SizedSigner : public KeySigner {
  public:
    explicit SizedSigner(std::size_t size) : size_(size) {}
    // Ignores both the digest and the message. The value isn't a real signature, so outputs made
    // with it are checked for size only.
    SignResult<ByteBuffer> sign_message(DigestAlgorithm, ByteView) const override {
        return ByteBuffer(size_, 0x42);
    }

  private:
    std::size_t size_;
};

// Only the key is replaced. The certificate stays the real one, and with it the placeholder size
// that contents_size computes.
DigitalId sized_identity(const DigitalId& real, std::size_t value_size) {
    DigitalId id = real;
    id.key = SigningKey{private_key::External{std::make_shared<SizedSigner>(value_size)},
                        real.certificate.public_key,
                        {}};
    return id;
}

TEST(SignPdf, CmsOfExactlyThePlaceholderSizeFitsOneMoreFails) {
    const DigitalId real = testing::rsa_identity();
    // The same sum as contents_size makes for an empty chain and no timestamp; the two must change
    // together.
    const std::size_t n = 8192 + real.certificate.der.size();
    // The CMS grows byte for byte with the value while its lengths keep two
    // octets, which holds all around n.
    const std::size_t probe = 1000;
    // A trial build measures what the CMS adds around the value. The digest passed in is 32 bytes,
    // as SHA-256 gives; only its length matters here.
    SignResult<ByteBuffer> measured =
        build_signed_data(sized_identity(real, probe).key, real.certificate, {},
                          DigestAlgorithm::Sha256, ByteBuffer(32));
    ASSERT_TRUE(measured);
    // If the probe of 1000 gave a CMS of 2200 bytes and n were 9000, the value would have to be
    // 1000 + 6800 = 7800 bytes long.
    const std::size_t exact = probe + (n - measured->size());
    const cos::Document document = load(qpdf_made(simple_pdf(false), ""));
    const SignOptions options = options_for(false, false, false, 0);

    SignResult<cos::Bytes> fits = sign_pdf(document, sized_identity(real, exact), options);
    ASSERT_TRUE(fits) << fits.error().message();
    const SignedParts parts = signed_parts(*fits);
    EXPECT_EQ(parts.cms.size(), n);
    // Every digit of the placeholder holds the CMS.
    EXPECT_NE((*fits)[parts.range[1] + 2 * n], '0');
    // Counted from the "<", the digits take positions 1 to 2n, so the bracket at 2n + 1 shows that
    // the CMS didn't run over it.
    EXPECT_EQ((*fits)[parts.range[1] + 2 * n + 1], '>');

    // A single byte more has to be refused, which shows that the limit is neither too strict nor
    // too loose.
    SignResult<cos::Bytes> too_long = sign_pdf(document, sized_identity(real, exact + 1), options);
    ASSERT_FALSE(too_long);
    EXPECT_EQ(too_long.error(), SignError::signing("the signature does not fit its placeholder"));
}

TEST(LocateSignaturePlaceholders, FindsOffsetsAndRefusesDamage) {
    const std::string zeros(8, '0');
    // The least the search needs: an "obj" ahead of the range, both placeholders, and a closing
    // "endobj". Eight zeros stand for 4 bytes.
    const std::string good =
        "1 0 obj << /ByteRange [0 1111111111 2222222222 3333333333] "
        "/Contents <" +
        zeros + "> >> endobj";
    // The span points into the string passed in, which therefore has to outlive it.
    const auto bytes = [](const std::string& s) {
        return std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(s.data()),
                                             s.size());
    };
    SignResult<PlaceholderOffsets> found = locate_signature_placeholders(bytes(good), 4);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->byte_range, good.find("0 1111"));
    EXPECT_EQ(found->contents_start, good.find('<' + zeros));
    // 10 is 2 * 4 digits plus two brackets, as contents_end lies just after the ">".
    EXPECT_EQ(found->contents_end, good.find('<' + zeros) + 10);

    const std::string twice = good + good;
    // The "obj" inside the closing "endobj" remains, but it comes after the range and so must not
    // be taken for the object's start.
    const std::string no_obj = good.substr(good.find("<<"));
    // Cuts off the six letters of "endobj".
    const std::string no_end = good.substr(0, good.size() - 6);
    struct Case {
        std::string input;
        std::size_t n;
        std::string text;
    };
    // The rows follow the order of the checks in the function, each input passing those before its
    // own. In the last one, n = 5 asks for ten zeros where there are only eight.
    const Case cases[] = {
        {twice, 4, "ByteRange placeholder not found"},
        {"nothing here", 4, "ByteRange placeholder not found"},
        {no_obj, 4, "signature object not found"},
        {no_end, 4, "unterminated signature object"},
        {good, 5, "Contents placeholder not found"},
    };
    for (const Case& c : cases) {
        SignResult<PlaceholderOffsets> result = locate_signature_placeholders(bytes(c.input), c.n);
        ASSERT_FALSE(result) << c.input;
        EXPECT_EQ(result.error(), SignError::signing(c.text));
    }
    // The leading zero byte must still give two digits.
    EXPECT_EQ(upper_hex(std::vector<std::uint8_t>{0x00, 0xAB, 0x7F}), "00AB7F");
}

TEST(SignPdf, PlaceholderTextAlreadyInTheFileFails) {
    const cos::Document document = load(qpdf_made(simple_pdf(false), "--object-streams=disable"));
    // An unsaved string holding the text is written into the same update.
    cos::Document copy = cos::copy_document(document);
    // The signer's own placeholder makes this the second occurrence in the written file, and the
    // search accepts only one.
    cos::add_object(copy, cos::Object::string("0 1111111111 2222222222 3333333333"));
    SignResult<cos::Bytes> result =
        sign_pdf(copy, testing::p256_identity(), options_for(false, false, false, 0));
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), SignError::signing("ByteRange placeholder not found"));
}

TEST(SignPdf, RefusalsLeaveNoBytes) {
    const DigitalId id = testing::p256_identity();
    const cos::Document plain = load(qpdf_made(simple_pdf(true), ""));
    // Fills form.sig; this output is the signed input for the rest of the test.
    SignResult<cos::Bytes> first = sign_pdf(plain, id, options_for(false, true, false, 0));
    ASSERT_TRUE(first);
    const cos::Document signed_once = load(ByteBuffer(first->begin(), first->end()));

    SignOptions nan_rect = options_for(true, false, false, 0);
    nan_rect.rect = std::array<double, 4>{0, 0, std::nan(""), 10};
    SignOptions no_page = options_for(false, false, false, 0);
    // The index counts from zero, hence "page 4" in the expected text.
    no_page.page = 3;
    SignOptions again = options_for(false, true, false, 0);
    SignOptions missing = options_for(false, true, false, 0);
    missing.field_name = "nope";
    struct Case {
        const cos::Document* document;
        SignOptions options;
        std::string text;
    };
    // The same field is refused or accepted depending on the document: form.sig is empty in plain
    // and filled in signed_once. The certifying row asks for a new field, so its refusal comes
    // from the earlier signature and not from the field.
    const Case cases[] = {
        {&plain, nan_rect, "the signature rectangle holds a number that isn't finite"},
        {&plain, no_page, "page 4 does not exist"},
        {&signed_once, again, "the field form.sig is already signed"},
        {&plain, missing, "there is no signature field nope"},
        {&signed_once, options_for(false, false, true, 2),
         "the document is already signed; only its first signature can certify it"},
    };
    for (const Case& c : cases) {
        SignResult<cos::Bytes> result = sign_pdf(*c.document, id, c.options);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error(), SignError::signing(c.text));
    }

    // A second approval signature keeps the first one verifying.
    SignResult<cos::Bytes> second = sign_pdf(signed_once, id, options_for(true, false, false, 0));
    ASSERT_TRUE(second) << second.error().message();
    // The entire first output must be the start of the second, because the first signature's byte
    // range runs to the end of that output.
    EXPECT_TRUE(std::equal(first->begin(), first->end(), second->begin()));
    const testing::MupdfSignatures both = testing::mupdf_signatures(*second, std::nullopt);
    // MuPDF reports the later revision behind the first signature only.
    EXPECT_EQ(both.signed_widgets, 2);
    EXPECT_EQ(both.changed_since_signing, 1);
    // So it does for a later change of the page's content.
    cos::Document edited = cos::copy_document(signed_once);
    // Object 3 is the page; its /Contents reference gives the number of the stream to be replaced.
    const std::uint32_t content =
        cos::dict_get_ref(*cos::resolve_dict(edited, cos::Object(cos::Reference{3, 0})), "Contents")
            ->number;
    // Reusing the number makes the update supersede the old stream, while the old bytes stay in
    // the file.
    cos::set_object(edited, content, 0,
                    cos::Object(cos::new_stream({}, cos::Bytes{'q', ' ', 'Q'})));
    auto changed = cos::save_update(edited, cos::SaveOptions{});
    ASSERT_TRUE(changed);
    EXPECT_EQ(testing::mupdf_signatures(*changed, std::nullopt).changed_since_signing, 1);

    // A file that had to be repaired, or must be rewritten, is saved whole,
    // which would break the first signature.
    std::string damaged = text_of(*first);
    // "startxref" and its line break are 10 characters, so this overwrites the first digit of the
    // offset. The file keeps its length, but the offset no longer leads to the cross-reference
    // data and loading has to repair it.
    damaged.replace(damaged.rfind("startxref\n") + 10, 1, "9");
    cos::Document repaired = load(ByteBuffer(damaged.begin(), damaged.end()));
    EXPECT_TRUE(repaired.repaired_on_load);
    cos::Document rewrite = signed_once;
    // Set by hand on a copy of a sound document, so that the full rewrite is tested apart from
    // repair.
    rewrite.rewrite_required = true;
    // Neither document fails an earlier check. The refusal comes after saving, when the output no
    // longer begins with the signed file's bytes.
    for (const cos::Document* document : {&repaired, &rewrite}) {
        SignResult<cos::Bytes> rewritten =
            sign_pdf(*document, id, options_for(true, false, false, 0));
        ASSERT_FALSE(rewritten);
        EXPECT_EQ(rewritten.error(),
                  SignError::signing("signing would rewrite the whole file and break its existing "
                                     "signatures"));
    }
}

TEST(SignPdf, PermissionsOfRestrictedFiles) {
    const DigitalId id = testing::p256_identity();
    struct Case {
        std::string restrictions;
        std::string password;
        SignOptions options;
        // Without a text the signing must succeed.
        std::optional<std::string> text;
    };
    const std::string base = "--encrypt user owner 256 ";
    const std::string new_fields =
        "the document's security settings don't allow adding new signature fields; open it with "
        "the permissions password, or sign an existing signature field";
    const std::string certifying =
        "the document's security settings don't allow certifying it; open it with the "
        "permissions password, or sign an existing signature field";
    const std::string filling =
        "the document's security settings don't allow filling in form fields or signing; open it "
        "with the permissions password to sign it";
    // Under --modify=form the user may fill an existing field, but may neither add a field nor
    // certify. The last row opens the most restricted file with the owner password, which gives
    // full access, so even certifying with a new field goes through.
    const Case cases[] = {
        {"--modify=none --", "user", options_for(false, true, false, 0), filling},
        {"--modify=form --", "user", options_for(false, false, false, 0), new_fields},
        {"--modify=form --", "user", options_for(false, true, true, 2), certifying},
        {"--modify=form --", "user", options_for(false, true, false, 0), std::nullopt},
        {"--modify=none --", "owner", options_for(false, false, true, 2), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.restrictions + " " + c.password);
        // simple_pdf(true) includes the form.sig field, so the refusals come from the permissions
        // and not from a missing field.
        const ByteBuffer input = qpdf_made(simple_pdf(true), base + c.restrictions);
        const cos::Document document = load(input, c.password);
        SignResult<cos::Bytes> result = sign_pdf(document, id, c.options);
        if (c.text) {
            ASSERT_FALSE(result);
            EXPECT_EQ(result.error(), SignError::signing(*c.text));
        } else {
            ASSERT_TRUE(result) << result.error().message();
            // Accepted files go through the full verification too, opened with the row's own
            // password.
            expect_verifies(cos::Bytes(input.begin(), input.end()), *result,
                            DigestAlgorithm::Sha256, c.password, c.options.field_name.has_value());
        }
    }
}

}  // namespace
}  // namespace ts::sign
