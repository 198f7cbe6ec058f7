/*
 * Checks opening, reading and unlocking of encrypted documents against files that the qpdf tool
 * encrypts while the test runs. The parameterized tests repeat the same steps for four kinds of
 * protection, going from a small plain PDF through qpdf to open_text, and then compare decrypted
 * text with what the plain file held. The remaining tests need no qpdf: they feed hand-built PDF
 * text or dictionaries to the code and check the values and errors that come back.
 */
#include "cos/security_setup.hpp"

#include <gtest/gtest.h>

#include "cos/open.hpp"
#include "cos/stream.hpp"
#include "cos/testing/pdf_builder.hpp"
#include "cos/testing/qpdf_tool.hpp"

namespace ts::cos {
namespace {

using testing::open_text;

OpenCredentials with(std::string password) { return OpenCredentials::password(std::move(password)); }

// Follows /Info through the document, so the title comes out right only if its string was
// decrypted. A missing /Info gives an empty string, which fails the comparison instead of crashing
// the test.
std::string info_title(const Document& document) {
    const Object* ref = dict_get(document.trailer, "Info");
    auto info = ref ? resolve_dict(document, *ref) : std::nullopt;
    return info ? decode_text_string(dict_string_bytes(document, *info, "Title")) : std::string();
}

// Takes the first entry of /Kids as the page itself and checks none of the steps on the way, so it
// suits only files with a flat, intact page tree. Only a failed decode gives an empty string.
std::string first_page_content(const Document& document) {
    auto catalog = resolve_dict(document, Object(*trailer_root_ref(document.trailer)));
    auto pages = resolve_dict(document, *dict_get(*catalog, "Pages"));
    auto page = resolve_dict(document, dict_get(*pages, "Kids")->as_array()->front());
    auto content = resolve_object(document, *dict_get(*page, "Contents"));
    auto decoded = decode_stream(*content->as_stream(), kFullDecodeLimit);
    return decoded ? std::string(decoded->begin(), decoded->end()) : std::string();
}

// One way of encrypting, with the /R value that the opened document must then report.
struct Protection {
    const char* name;
    const char* options;  // qpdf --encrypt user owner <options>
    std::int64_t revision;
};

class EncryptedFiles : public ::testing::TestWithParam<Protection> {
protected:
    // Both elements of /ID are set to `id`, so two calls with different ids give files that differ
    // in their identifier. The arguments are joined into one text, which is why an empty password
    // has to be passed as two quote marks.
    std::string encrypt(const std::string& user, const std::string& owner,
                        const std::string& more = "", std::string_view id = "<0102>") {
        auto source = testing::simple_pdf(2, fmt::format("/ID [{0} {0}]", id));
        // `more` stands before --encrypt because the encryption options run up to the closing
        // "--".
        auto out = qpdf_.transform(source.str(),
                                   more + " --allow-weak-crypto --encrypt " + user + " " + owner +
                                       " " + GetParam().options + " --");
        // A failed run is recorded here and yields an empty string, so the test goes on and fails
        // again at its open.
        EXPECT_TRUE(out) << "qpdf failed";
        return out.value_or("");
    }
    testing::QpdfTool qpdf_;
};

// Follows one file through its whole life: refused, opened with the user password, unlocked with
// the owner password, and read again with a handler already at hand.
TEST_P(EncryptedFiles, PasswordsOpenDecryptAndUnlock) {
    const std::string file = encrypt("userpw", "ownerpw");
    // With no password given the empty one is tried; its failure must ask for a password, while a
    // given but wrong one must be called wrong.
    EXPECT_EQ(open_text(file, OpenCredentials::password()).error(), PdfError::password_required());
    EXPECT_EQ(open_text(file, with("nope")).error(), PdfError::wrong_password());

    auto user = open_text(file, with("userpw"));
    ASSERT_TRUE(user) << user.error().message();
    ASSERT_TRUE(user->security);
    EXPECT_EQ(user->security->params.r, GetParam().revision);
    EXPECT_TRUE(user->security->restricted);
    EXPECT_EQ(info_title(*user), "Plain title");
    EXPECT_NE(first_page_content(*user).find("(Page 1) Tj"), std::string::npos);
    EXPECT_TRUE(user->warnings->empty());

    // The user password is valid for opening but lifts nothing, so here it counts as wrong and the
    // restrictions stay.
    EXPECT_EQ(apply_password(*user, "userpw").error(), PdfError::wrong_password());
    EXPECT_TRUE(user->security->restricted);
    ASSERT_TRUE(apply_password(*user, "ownerpw"));
    EXPECT_FALSE(user->security->restricted);

    auto owner = open_text(file, with("ownerpw"));
    ASSERT_TRUE(owner);
    EXPECT_FALSE(owner->security->restricted);
    EXPECT_EQ(info_title(*owner), "Plain title");

    // The same bytes re-read with the handler of the open document.
    auto reused =
        open_text(file, OpenCredentials::reuse(file_identifier(owner->trailer), owner->security));
    ASSERT_TRUE(reused);
    // Compares pointers: the handler itself must be shared, not an equal one built anew.
    EXPECT_EQ(reused->security, owner->security);
    EXPECT_EQ(info_title(*reused), "Plain title");
    // Bytes with another file identifier do not fit the handler.
    const std::string other = encrypt("userpw", "ownerpw", "", "<0304>");
    // Guards the next check: if both files carried the same identifier, the refusal below would
    // prove nothing about identifiers.
    ASSERT_NE(file_identifier(open_text(other, with("userpw"))->trailer),
              file_identifier(owner->trailer));
    EXPECT_EQ(
        open_text(other, OpenCredentials::reuse(file_identifier(owner->trailer), owner->security))
            .error(),
        PdfError::password_required());
}

TEST_P(EncryptedFiles, EmptyUserPasswordOpensRestricted) {
    // No password is passed, yet the open succeeds because the empty one is tried and matches. The
    // document must still be restricted, since only the owner password lifts that.
    auto document = open_text(encrypt("''", "ownerpw"), OpenCredentials::password());
    ASSERT_TRUE(document) << document.error().message();
    EXPECT_TRUE(document->security->restricted);
    EXPECT_EQ(info_title(*document), "Plain title");
}

TEST_P(EncryptedFiles, ObjectStreamsAndRepairDecrypt) {
    auto file = std::optional<std::string>(encrypt("userpw", "ownerpw", "--object-streams=generate"));
    // Makes sure that qpdf really packed objects into object streams; otherwise the test would
    // pass without reading any.
    ASSERT_NE(file->find("/ObjStm"), std::string::npos);
    auto document = open_text(*file, with("userpw"));
    ASSERT_TRUE(document) << document.error().message();
    EXPECT_EQ(info_title(*document), "Plain title");

    // Without its cross-reference data the file is rebuilt and still decrypts.
    std::string cut = file->substr(0, file->rfind("startxref"));
    auto repaired = open_text(cut, with("userpw"));
    ASSERT_TRUE(repaired) << repaired.error().message();
    // rfind with position 0 is a prefix test; the rest of the warning is not compared.
    EXPECT_EQ(repaired->warnings->back().rfind("rebuilt cross-reference index from", 0), 0u);
    EXPECT_EQ(info_title(*repaired), "Plain title");
    EXPECT_NE(first_page_content(*repaired).find("(Page 1) Tj"), std::string::npos);
}

// Passwords stay the same throughout; the options select the cipher and key size, and each set
// leads to its own revision. The lambda puts the name into the test's title, so a failure shows
// which protection it concerns.
INSTANTIATE_TEST_SUITE_P(Protections, EncryptedFiles,
                         ::testing::Values(Protection{"Rc4_40", "40", 2},
                                           Protection{"Rc4_128", "128 --use-aes=n", 3},
                                           Protection{"Aes128", "128 --use-aes=y", 4},
                                           Protection{"Aes256", "256", 6}),
                         [](const auto& info) { return std::string(info.param.name); });

// The dictionary is readable but names a filter that cannot be opened. That must fail the open
// with the handler's message, neither asking for a password nor reading the file as unencrypted.
TEST(SecuritySetup, UnsupportedHandlersFailTheOpen) {
    testing::PdfBuilder pdf;
    testing::write_page_tree(pdf, 1);
    pdf.object(5, "<< /Filter /Foo /V 1 /R 2 >>");
    std::uint64_t at = pdf.table(pdf.all_objects(), "/Size 6 /Root 1 0 R /Encrypt 5 0 R /ID [(a)(a)]");
    pdf.startxref(at);
    EXPECT_EQ(open_text(pdf.str(), OpenCredentials::password()).error(),
              PdfError::unsupported_security("unsupported security handler: /Filter /Foo"));
}

TEST(SecuritySetup, EncryptDictionaryValues) {
    Dictionary cf_std;
    dict_set(cf_std, "CFM", name_object("AESV2"));
    dict_set(cf_std, "Length", Object::integer(16));
    Dictionary cf;
    dict_set(cf, "StdCF", Object(cf_std));
    // Not a dictionary, so it must be left out: the filter count below is 1, not 2.
    dict_set(cf, "Bad", Object::integer(3));
    Dictionary encrypt;
    dict_set(encrypt, "V", Object(Reference{7, 0}));  // indirect, resolved
    // A real number with a whole value is accepted as an integer.
    dict_set(encrypt, "R", Object::real(4.0));
    // This is 2^32 - 4, the unsigned spelling of -4.
    dict_set(encrypt, "P", Object::integer(4294967292));
    dict_set(encrypt, "CF", Object(cf));
    dict_set(encrypt, "StmF", name_object("StdCF"));
    dict_set(encrypt, "EncryptMetadata", Object::boolean(false));
    dict_set(encrypt, "O", Object::string("owner"));
    // Answers every reference with 4, whatever its number; /V is the only indirect value here.
    auto resolve = [](const Reference&) { return std::make_shared<const Object>(Object::integer(4)); };
    crypt::EncryptParams params = read_encrypt_params(encrypt, resolve);
    EXPECT_EQ(params.v, 4);
    EXPECT_EQ(params.r, 4);
    EXPECT_EQ(params.p, -4);
    EXPECT_EQ(params.length, 128);  // 16 bytes
    ASSERT_EQ(params.crypt_filters.size(), 1u);
    EXPECT_EQ(params.crypt_filters[0].method, crypt::CryptMethod::AESV2);
    EXPECT_EQ(params.stream_filter, "StdCF");
    EXPECT_EQ(params.string_filter, "Identity");
    EXPECT_FALSE(params.encrypt_metadata);
    EXPECT_EQ(params.o, "owner");

    // With nothing to read, each default chosen by the reader must equal the one in the struct
    // itself.
    crypt::EncryptParams empty = read_encrypt_params(Dictionary{}, resolve);
    EXPECT_EQ(empty, crypt::EncryptParams{});
}

// Covers a missing /ID, a usable one whose second element is ignored, and one whose first element
// is a reference, which is not followed.
TEST(SecuritySetup, FileIdentifierIsTheFirstDirectString) {
    Dictionary trailer;
    EXPECT_EQ(file_identifier(trailer), "");
    dict_set(trailer, "ID", Object(Array{Object::string("abc", true), Object::string("def")}));
    EXPECT_EQ(file_identifier(trailer), "abc");
    dict_set(trailer, "ID", Object(Array{Object(Reference{3, 0})}));
    EXPECT_EQ(file_identifier(trailer), "");
}

}  // namespace
}  // namespace ts::cos
