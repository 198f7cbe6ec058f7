/*
 * Checks protection changes by saving documents and opening the bytes again, both with this
 * library and with the qpdf command as an independent reader. Small helpers supply fixed seeds and
 * the passwords "open" (user) and "full" (owner), so each test varies only the level, permissions,
 * seed or metadata choice it is about. Some tests stop at the in-memory state, such as the
 * trailer, the new handler and the deleted objects; the others go through a full round trip and
 * compare content with the document that was saved.
 */
#include "cos/protection.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <string>

#include "cos/full_save.hpp"
#include "cos/incremental_save.hpp"
#include "cos/open.hpp"
#include "cos/testing/pdf_builder.hpp"
#include "cos/testing/save_oracle.hpp"

namespace ts::cos {
namespace {

using crypt::ProtectionLevel;
using crypt::ProtectionSettings;
using testing::open_pdf;
using testing::text_of;
using testing::written;

// Fills the whole seed with one value, so a test can repeat a seed exactly or pick a different one
// by changing a number.
crypt::ProtectionSeed seed_of(std::uint8_t value) {
    crypt::ProtectionSeed seed;
    seed.fill(value);
    return seed;
}

// The default of -1 sets every permission bit, and the final true asks for metadata to be
// encrypted too.
ProtectionSettings settings(ProtectionLevel level, std::int32_t permissions = -1) {
    return ProtectionSettings{seed_of(7), "open", "full", permissions, level, true};
}

// Returns a copy, with the trailer's reference resolved. /Encrypt must be present, as the lookup
// result is dereferenced unchecked.
Dictionary encrypt_dictionary(const Document& document) {
    return *resolve_dict(document, *dict_get(document.trailer, "Encrypt"));
}

// One protection level together with what qpdf is expected to report for a file saved at that
// level.
struct LevelCase {
    ProtectionLevel level;
    int revision;
    const char* qpdf_method;  // empty for RC4, which qpdf does not name
    // Up to revision 4 the owner entry holds the user password encrypted under a key from the
    // owner password, so qpdf can print it. Revision 6 stores only hashes, so there is nothing to
    // recover.
    bool qpdf_recovers_user_password;
};

// GoogleTest finds this overload by its name and uses it to label a failing case, instead of
// dumping the struct's raw bytes.
void PrintTo(const LevelCase& c, std::ostream* out) { *out << "revision " << c.revision; }

class ProtectionLevels : public ::testing::TestWithParam<LevelCase> {};

// Runs one level through the whole cycle: protect, save, inspect with qpdf, reopen as user, as
// owner and without a password, then edit and save again.
TEST_P(ProtectionLevels, SavedFileOpensWithEachPasswordAndItsPermissions) {
    const LevelCase& c = GetParam();
    const std::int32_t asked =
        crypt::kPermPrint | crypt::kPermCopy | crypt::kPermExtractForAccessibility;
    // The original stays unprotected, so it can serve as the reference when the reopened file's
    // content is compared.
    Document original = open_pdf(*testing::simple_pdf(2).bytes());
    Document document = copy_document(original);
    ASSERT_TRUE(set_password_protection(document, settings(c.level, asked)).has_value());
    // The change turns the ordinary save into a full one.
    auto saved = save_update(document, {});
    ASSERT_TRUE(saved.has_value());
    const Bytes& bytes = *saved;
    EXPECT_EQ(text_of(bytes).find("Page 1"), std::string::npos) << "content left in the clear";

    EXPECT_QPDF_ACCEPTS(bytes, "open");
    EXPECT_QPDF_ACCEPTS(bytes, "full");
    testing::TempFile file(bytes);
    auto as_user =
        testing::run_command("qpdf --show-encryption --password=open " + file.path().string());
    // With nothing allowed the value is -3904. Print adds 4, copy 16 and extraction for
    // accessibility 512, which gives -3372.
    EXPECT_NE(as_user.output.find(fmt::format("R = {}\nP = -3372\n", c.revision)),
              std::string::npos)
        << as_user.output;
    EXPECT_NE(as_user.output.find("Supplied password is user password"), std::string::npos);
    // Printing is reported at low resolution because the separate high-resolution bit was not
    // asked for.
    for (const char* line : {"print low resolution: allowed", "extract for any purpose: allowed",
                             "modify other: not allowed", "modify annotations: not allowed"}) {
        EXPECT_NE(as_user.output.find(line), std::string::npos) << line << "\n" << as_user.output;
    }
    if (*c.qpdf_method) {
        EXPECT_NE(as_user.output.find(std::string("file encryption method: ") + c.qpdf_method),
                  std::string::npos);
    }
    auto as_owner =
        testing::run_command("qpdf --show-encryption --password=full " + file.path().string());
    EXPECT_NE(as_owner.output.find("Supplied password is owner password"), std::string::npos)
        << as_owner.output;
    if (c.qpdf_recovers_user_password) {
        EXPECT_NE(as_owner.output.find("User password = open\n"), std::string::npos)
            << as_owner.output;
    }

    Document user = testing::reload(bytes, "open");
    ASSERT_TRUE(user.security);
    // The user password opens the file under its permissions, while the owner password below lifts
    // them.
    EXPECT_TRUE(user.security->restricted);
    EXPECT_EQ(crypt::permission_bits(*user.security).bits, -3372);
    testing::expect_same_content(original, user);
    Document owner = testing::reload(bytes, "full");
    EXPECT_FALSE(owner.security->restricted);
    // Neither password is empty, so loading without one has to fail, and with the specific kind
    // that tells a caller to ask for a password.
    auto without = load_document(share_bytes(bytes), OpenCredentials::password(), kFullDecodeLimit);
    ASSERT_FALSE(without.has_value());
    EXPECT_EQ(without.error().kind, PdfError::Kind::PasswordRequired);

    // Saving the protected file again, in full or as an update, keeps it
    // readable with the same passwords.
    for (bool full : {true, false}) {
        // Reloaded in each round, so the update save starts from the protected file and not from
        // the edits of the full save.
        Document again = testing::reload(bytes, "open");
        const PageEntry first_page = collect_pages(again).at(0);
        // A copy is edited and stored back under the same number and generation, which registers
        // the page as changed while references to it stay valid.
        Dictionary page = *get_object(again, first_page.number)->as_dict();
        dict_set(page, "Label", Object::string("protected label"));
        set_object(again, first_page.number, first_page.generation, std::move(page));
        // Security is unchanged since loading here, so the update save can append to the protected
        // file; the new string must still come out encrypted.
        Bytes resaved = full ? *save_document(again, {.compress = true}) : *save_update(again, {});
        EXPECT_EQ(text_of(resaved).find("protected label"), std::string::npos);
        EXPECT_QPDF_ACCEPTS(resaved, "open");
        testing::expect_same_content(again, testing::reload(resaved, "open"));
    }
}

// The four levels map to revisions 2, 3, 4 and 6.
INSTANTIATE_TEST_SUITE_P(AllLevels, ProtectionLevels,
                         ::testing::Values(LevelCase{ProtectionLevel::Rc4_40, 2, "", true},
                                           LevelCase{ProtectionLevel::Rc4_128, 3, "", true},
                                           LevelCase{ProtectionLevel::Aes128, 4, "AESv2", true},
                                           LevelCase{ProtectionLevel::Aes256, 6, "AESv3", false}));

// Compares the serialized text, so the order of the dict_set calls matters as well as the values.
// The AES-128 text closes right after /StrF, which also shows that /EncryptMetadata is left out
// when metadata is encrypted.
TEST(SetProtection, WritesTheEncryptionDictionaryInOrder) {
    Document document = new_document();
    ASSERT_TRUE(set_password_protection(document, settings(ProtectionLevel::Aes128)).has_value());
    std::string text = written(Object(encrypt_dictionary(document)));
    EXPECT_TRUE(text.starts_with("<</Filter /Standard/V 4/R 4/Length 128/O <")) << text;
    EXPECT_NE(
        text.find(
            ">/P -4/CF <</StdCF <</Type /CryptFilter/CFM /AESV2/Length 16/AuthEvent /DocOpen>>>>"
            "/StmF /StdCF/StrF /StdCF>>"),
        std::string::npos)
        << text;

    Document aes256 = new_document();
    ASSERT_TRUE(set_password_protection(aes256, settings(ProtectionLevel::Aes256)).has_value());
    text = written(Object(encrypt_dictionary(aes256)));
    EXPECT_NE(
        text.find("/CFM /AESV3/Length 32/AuthEvent /DocOpen>>>>/StmF /StdCF/StrF /StdCF/OE <"),
        std::string::npos)
        << text;
    EXPECT_NE(text.find(">/UE <"), std::string::npos);
    EXPECT_NE(text.find(">/Perms <"), std::string::npos);
}

TEST(SetProtection, PermissionValue) {
    // Pairs of requested permissions and the stored /P. The two lowest bits are cleared, so -1
    // becomes -4 and 2 gives the same as 0. Reserved bits are set even when nothing is allowed,
    // hence -3904 for 0, and the print bit makes it -3900.
    const std::pair<std::int32_t, std::int64_t> cases[] = {
        {-1, -4}, {0, -3904}, {2, -3904}, {4, -3900}};
    for (auto [permissions, p] : cases) {
        Document document = new_document();
        ASSERT_TRUE(
            set_password_protection(document, settings(ProtectionLevel::Rc4_128, permissions))
                .has_value());
        EXPECT_EQ(dict_get_int(encrypt_dictionary(document), "P"), p) << permissions;
    }
}

TEST(SetProtection, MakesAFileIdentifierFromTheSeedWhenThereIsNoPair) {
    // Protects a new document with the given seed and returns the identifier made for it. The
    // checks inside are EXPECT, since ASSERT can only be used in a function returning void.
    auto id_with = [](std::uint8_t seed) {
        Document document = new_document();
        ProtectionSettings s = settings(ProtectionLevel::Aes256);
        s.seed = seed_of(seed);
        EXPECT_TRUE(set_password_protection(document, s).has_value());
        const Array& id = *dict_get(document.trailer, "ID")->as_array();
        EXPECT_EQ(id.size(), 2u);
        EXPECT_TRUE(objects_equal(id[0], id[1]));
        EXPECT_TRUE(id[0].as_string()->hex);
        // The handler must have derived its keys from the same bytes the trailer stores, or a
        // reader could not derive them again.
        EXPECT_EQ(document.new_security->params.file_id, id[0].as_string()->bytes);
        return id[0].as_string()->bytes;
    };
    EXPECT_EQ(id_with(1).size(), 16u);
    // Equal seeds repeat the identifier and different seeds change it, so it depends on the seed
    // and not on the clock or the run.
    EXPECT_EQ(id_with(1), id_with(1));
    EXPECT_NE(id_with(1), id_with(2));

    // A pair stays, even with an empty first string: the keys then use an
    // empty identifier, and qpdf agrees.
    Document kept = open_pdf(*testing::simple_pdf(1).bytes());
    dict_set(kept.trailer, "ID", Object(Array{Object::string(""), Object::string("x")}));
    ASSERT_TRUE(set_password_protection(kept, settings(ProtectionLevel::Rc4_128)).has_value());
    // Still literal strings, not hex, so the pair was left alone and not rebuilt.
    EXPECT_EQ(written(*dict_get(kept.trailer, "ID")), "[() (x)]");
    EXPECT_TRUE(kept.new_security->params.file_id.empty());
    EXPECT_QPDF_ACCEPTS(*save_document(kept, {}), "open");
}

// A document whose catalog holds an XMP metadata stream.
Document with_metadata() {
    Document document = new_document();
    Dictionary dict;
    dict_set(dict, "Type", name_object("Metadata"));
    dict_set(dict, "Subtype", name_object("XML"));
    std::uint32_t metadata = add_object(
        document,
        Object(new_stream(std::move(dict), testing::bytes_of("<x:xmpmeta>plain xmp</x:xmpmeta>"))));
    // A new document has its catalog as object 2. Its dictionary is copied, extended and put back
    // under the same number.
    Dictionary catalog = *get_object(document, 2)->as_dict();
    dict_set(catalog, "Metadata", Object(Reference{metadata, 0}));
    // An ordinary string outside the metadata stream, which has to be encrypted even when the
    // metadata stays plain.
    dict_set(catalog, "Lang", Object::string("secret language"));
    set_object(document, 2, 0, std::move(catalog));
    return document;
}

TEST(SetProtection, MetadataStaysPlainOnlyWhenAskedAtAesLevels) {
    struct Case {
        ProtectionLevel level;
        bool encrypt_metadata;
        bool metadata_plain;
        bool entry_written;
    };
    // The first row asks for plain metadata at an RC4 level, where the request has no effect: the
    // metadata is encrypted and no entry is written.
    const Case cases[] = {
        {ProtectionLevel::Rc4_40, false, false, false},
        {ProtectionLevel::Aes128, false, true, true},
        {ProtectionLevel::Aes128, true, false, false},
        {ProtectionLevel::Aes256, false, true, true},
    };
    for (const Case& c : cases) {
        Document document = with_metadata();
        ProtectionSettings s = settings(c.level);
        s.encrypt_metadata = c.encrypt_metadata;
        ASSERT_TRUE(set_password_protection(document, s).has_value());
        // Compares the handler's effective setting, not the requested one; for the RC4 row false
        // was asked and true is expected.
        EXPECT_EQ(document.new_security->params.encrypt_metadata, !c.metadata_plain);
        EXPECT_EQ(dict_contains(encrypt_dictionary(document), "EncryptMetadata"), c.entry_written);
        Bytes bytes = *save_document(document, {});
        const std::string text = text_of(bytes);
        // The save is uncompressed, so a stream left unencrypted shows up as readable text in the
        // bytes.
        EXPECT_EQ(text.find("plain xmp") != std::string::npos, c.metadata_plain);
        EXPECT_EQ(text.find("secret language"), std::string::npos);
        EXPECT_QPDF_ACCEPTS(bytes, "open");
        testing::expect_same_content(document, testing::reload(bytes, "open"));
    }
}

TEST(SetProtection, AnAlgorithmTheSystemLacksLeavesTheDocumentAsItWas) {
    Document document = new_document();
    // Only FIPS providers, of which none is loaded here: no algorithm at all.
    EVP_set_default_properties(nullptr, "fips=yes");
    auto refused = set_password_protection(document, settings(ProtectionLevel::Rc4_128));
    // The property is global to the process, so it is reset before the assertions; an early return
    // from a failed ASSERT would otherwise leave later tests without algorithms.
    EVP_set_default_properties(nullptr, "");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(),
              "unsupported security: MD5 is not offered by the system's cryptography library");
    // The refusal comes before any edit, so neither the flag nor the trailer has changed.
    EXPECT_FALSE(document.security_changed);
    EXPECT_FALSE(dict_contains(document.trailer, "Encrypt"));
    // The same call on the same document now succeeds, so the refusal left nothing behind that
    // blocks a retry.
    EXPECT_TRUE(set_password_protection(document, settings(ProtectionLevel::Rc4_128)));
}

TEST(SetProtection, EachChangeDeletesTheEncryptionObjectBefore) {
    Document document = new_document();
    ASSERT_TRUE(set_password_protection(document, settings(ProtectionLevel::Rc4_128)).has_value());
    // Copied out now, because the second call replaces new_encrypt_object.
    const std::uint32_t first = *document.new_encrypt_object;
    ASSERT_TRUE(set_password_protection(document, settings(ProtectionLevel::Aes256)).has_value());
    const std::uint32_t second = *document.new_encrypt_object;
    EXPECT_NE(first, second);
    EXPECT_EQ(document.changed_objects.at(first).kind, ChangedEntry::Kind::Deleted);
    // The object was added with generation 0, so its deleted entry carries 1.
    EXPECT_EQ(document.changed_objects.at(first).generation, 1);
    EXPECT_EQ(dict_get_ref(document.trailer, "Encrypt"), (Reference{second, 0}));

    remove_encryption(document);
    EXPECT_EQ(document.changed_objects.at(second).kind, ChangedEntry::Kind::Deleted);
    EXPECT_FALSE(dict_contains(document.trailer, "Encrypt"));
    EXPECT_FALSE(document.new_security);
    EXPECT_FALSE(document.new_encrypt_object);
    EXPECT_TRUE(document.security_changed);

    // A direct dictionary deletes nothing.
    Document direct = new_document();
    // The dictionary sits in the trailer itself, so there is no object number to mark as deleted.
    dict_set(direct.trailer, "Encrypt", Object(Dictionary{}));
    const auto changes_before = direct.changed_objects.size();
    remove_encryption(direct);
    EXPECT_EQ(direct.changed_objects.size(), changes_before);
    EXPECT_FALSE(dict_contains(direct.trailer, "Encrypt"));
}

// Covers RC4 and AES-256 sources. Objects not yet read are still encrypted in the source file, so
// they must be decrypted with the handler from loading before they are written plain.
TEST(RemoveProtection, SavesEveryObjectInTheClear) {
    const Bytes plain = *testing::simple_pdf(2).bytes();
    for (const char* encryption :
         {"--encrypt open full 128 --use-aes=n --", "--encrypt open full 256 --"}) {
        Document document = open_pdf(testing::qpdf_transform(plain, encryption), "open");
        remove_encryption(document);
        // Removing encryption raised security_changed, so this update request writes a full file
        // and no encrypted bytes from the source are carried over.
        Bytes bytes = *save_update(document, {});
        EXPECT_QPDF_ACCEPTS(bytes);
        Document reloaded = testing::reload(bytes);
        EXPECT_FALSE(reloaded.security);
        testing::expect_same_content(document, reloaded);
    }
}

// Two handlers are in play during this save: the one from loading decrypts the AES-256 source, and
// the new RC4 one encrypts the output.
TEST(ChangeProtection, ReencryptsAProtectedFileUnderTheNewPasswords) {
    Document document = open_pdf(
        testing::qpdf_transform(*testing::simple_pdf(2).bytes(), "--encrypt old older 256 --"),
        "old");
    ProtectionSettings s = settings(ProtectionLevel::Rc4_128);
    ASSERT_TRUE(set_password_protection(document, s).has_value());
    Bytes bytes = *save_update(document, {.compress = true});
    EXPECT_QPDF_ACCEPTS(bytes, "open");
    Document reloaded = testing::reload(bytes, "full");
    // Revision 3 belongs to the requested RC4 level, so the AES-256 protection of the source is
    // gone.
    EXPECT_EQ(reloaded.security->params.r, 3);
    testing::expect_same_content(document, reloaded);
    // The former user password must be refused, as the new dictionary is built from the new
    // passwords alone.
    auto old_password =
        load_document(share_bytes(bytes), OpenCredentials::password("old"), kFullDecodeLimit);
    EXPECT_FALSE(old_password.has_value());
}

TEST(OpenProtected, AnAes256FileWithAnEmptyOwnerPasswordOpensWithoutOne) {
    // The user password is "user" and the owner password is empty, a combination qpdf writes at
    // 256 bits only with --allow-insecure.
    const Bytes file = testing::qpdf_transform(*testing::simple_pdf(2).bytes(),
                                               "--encrypt user \"\" 256 --allow-insecure --");
    // Giving no password and giving an empty one must behave alike.
    for (const std::optional<std::string>& password :
         {std::optional<std::string>(), std::optional<std::string>("")}) {
        auto opened =
            load_document(share_bytes(file), OpenCredentials::password(password), kFullDecodeLimit);
        ASSERT_TRUE(opened.has_value()) << opened.error().message();
        ASSERT_TRUE(opened->security);
        // The empty password matches the owner entry, so the document opens with full rights
        // although its user password was not supplied.
        EXPECT_FALSE(opened->security->restricted);
        EXPECT_EQ(collect_pages(*opened).size(), 2u);
    }
}

}  // namespace
}  // namespace ts::cos
