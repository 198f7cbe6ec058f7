// The digital-ID list: entries built from certificates, remembering and
// removing IDs with the selection they leave, and what a start of signing
// sets up.
#include "ui/sign_ui/digital_id_list.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "sign/store_texts.hpp"
#include "sign/test_identity.hpp"
#include "sign/testing/fake_store.hpp"
#include "ui/app/app.hpp"
#include "ui/sign_ui/sign_area.hpp"

namespace ts::ui {
namespace {

// Builds a list entry without a certificate. The name is simply the path, and the issuer, e-mail
// and expiry stay at their defaults. An entry counts as usable while unusable is empty; a text
// there, such as "expired", is the reason it can't be chosen.
DigitalIdEntry file_id(std::string path, std::optional<std::string> unusable = std::nullopt) {
    DigitalIdEntry id;
    id.path = std::move(path);
    id.name = id.path;
    id.unusable = std::move(unusable);
    return id;
}

TEST(DigitalIdList, EntryTakesNamesMailAndExpiryFromTheCertificate) {
    sign::DigitalId identity = sign::testing::p256_identity("Ada Lovelace");
    // This OID is the PKCS #9 emailAddress attribute. The entry's e-mail is expected to come from
    // the subject name here.
    identity.certificate.subject.attributes.push_back({"1.2.840.113549.1.9.1", "ada@example.org"});
    // The time of day is set as well, to show that the entry keeps the date alone, with month and
    // day padded to two digits.
    identity.certificate.not_after = {2031, 5, 5, 23, 59, 59};
    const DigitalIdEntry entry = digital_id_entry_for("/ids/ada.p12", identity.certificate);
    EXPECT_EQ(entry.path, "/ids/ada.p12");
    EXPECT_EQ(entry.name, "Ada Lovelace");
    EXPECT_EQ(entry.issuer, "Ada Lovelace");  // self-signed: the issuer's commonName
    EXPECT_EQ(entry.email, "ada@example.org");
    EXPECT_EQ(entry.expires, "2031.05.05");
    EXPECT_FALSE(entry.unusable.has_value());
}

// The path is the key of an entry, not the certificate: the same certificate under two paths makes
// two entries, while a different certificate under a known path takes over the entry that is
// there.
TEST(DigitalIdList, RememberingAPathAgainReplacesItsEntryInPlace) {
    App app = default_app();
    SignScope scope = sign_scope(app.sign, area_scope(app));
    const auto first = sign::testing::p256_identity("First");
    const auto second = sign::testing::p256_identity("Second");
    EXPECT_EQ(remember_digital_id(scope, "/ids/a.p12", first.certificate), 0u);
    EXPECT_EQ(remember_digital_id(scope, "/ids/b.p12", first.certificate), 1u);
    // "/ids/./a.p12" is normalized to "/ids/a.p12" before the lookup, so it meets entry 0. The
    // call returns 0 again, the size stays 2, and only the name changes from "First" to "Second".
    EXPECT_EQ(remember_digital_id(scope, "/ids/./a.p12", second.certificate), 0u);
    ASSERT_EQ(app.user_settings.digital_ids.size(), 2u);
    EXPECT_EQ(app.user_settings.digital_ids[0].name, "Second");
    EXPECT_EQ(app.user_settings.digital_ids[0].path, "/ids/a.p12");
}

TEST(DigitalIdList, ATypedRelativePathIsRememberedAbsolute) {
    App app = default_app();
    SignScope scope = sign_scope(app.sign, area_scope(app));
    remember_digital_id(scope, "ids/../keys/me.p12",
                        sign::testing::p256_identity("Me").certificate);
    // The ".." has to be resolved as text: the folder "ids" need not exist, and
    // "ids/../keys/me.p12" still becomes "keys/me.p12" under the current folder.
    const std::string expected =
        (std::filesystem::current_path() / "keys/me.p12").lexically_normal().string();
    EXPECT_EQ(app.user_settings.digital_ids.at(0).path, expected);
}

// The selection is an index, so a removal has to move it along with its entry. With /a, /b, /c and
// index 2 selected, removing index 0 leaves /c at index 1. Removing the selected entry itself
// picks the first usable one of those left, and nothing when there is none.
TEST(DigitalIdList, RemovingMendsTheSelection) {
    struct Case {
        const char* what;
        std::vector<DigitalIdEntry> ids;
        std::optional<std::size_t> selected;
        std::size_t removed;
        bool result;
        std::optional<std::size_t> selected_after;
        // The list page stays as long as an entry is left, even an unusable one. Removing the last
        // entry leads to the configure page.
        std::uint8_t page_after;
    };
    const std::vector<Case> cases = {
        {"above the selection",
         {file_id("/a"), file_id("/b"), file_id("/c")},
         2,
         0,
         true,
         1,
         kIdListPage},
        {"below the selection",
         {file_id("/a"), file_id("/b"), file_id("/c")},
         0,
         2,
         true,
         0,
         kIdListPage},
        {"the selected one: the first usable stays selected",
         {file_id("/a", "expired"), file_id("/b"), file_id("/c")},
         1,
         1,
         true,
         1,
         kIdListPage},
        {"the selected one, no usable left",
         {file_id("/a", "no"), file_id("/b")},
         1,
         1,
         true,
         std::nullopt,
         kIdListPage},
        {"the only one", {file_id("/a")}, 0, 0, true, std::nullopt, kConfigurePage},
        {"no selection",
         {file_id("/a"), file_id("/b")},
         std::nullopt,
         0,
         true,
         std::nullopt,
         kIdListPage},
        {"out of range", {file_id("/a")}, 0, 1, false, 0, kIdListPage},
        {"a store entry", {file_id("windows:00ff"), file_id("/a")}, 1, 0, false, 1, kIdListPage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        App app = default_app();
        app.user_settings.digital_ids = c.ids;
        // Each case starts from a fresh signing, so that no selection, page or question carries
        // over from the case before.
        app.sign.pending = PendingSignature{};
        app.sign.pending->selected_id = c.selected;
        // The question "remove this one?" stands open before the call. A removal that succeeds
        // must close it; a refused one leaves it as it was, which the last check of the loop
        // tests.
        app.sign.pending->remove_request = {true, c.removed};
        SignScope scope = sign_scope(app.sign, area_scope(app));
        EXPECT_EQ(remove_digital_id(scope, c.removed), c.result);
        // A refused removal, for an index past the end or for a store entry, must leave the list
        // at its full length.
        EXPECT_EQ(app.user_settings.digital_ids.size(), c.ids.size() - (c.result ? 1 : 0));
        EXPECT_EQ(app.sign.pending->selected_id, c.selected_after);
        EXPECT_EQ(app.sign.pending->dialog_page, c.page_after);
        EXPECT_EQ(app.sign.pending->remove_request.pending, !c.result);
    }
}

// Three starts in a row on one App: with an empty list, with usable entries, and with an unusable
// entry only.
TEST(DigitalIdList, StartingOpensTheDialogOnTheRightPage) {
    App app = default_app();
    start_signing(app.sign, area_scope(app), 3, {}, std::nullopt, false);
    ASSERT_TRUE(app.sign.pending.has_value());
    EXPECT_EQ(app.requests.dialog, (DialogKind{Dialog::Sign, 0}));
    EXPECT_EQ(app.sign.pending->dialog_page, kConfigurePage);
    EXPECT_FALSE(app.sign.pending->selected_id.has_value());
    EXPECT_EQ(app.sign.pending->page, 3u);
    EXPECT_TRUE(app.sign.pending->setup_form.create_new);

    // The first entry is unusable, so the preselection has to skip it and land on index 1.
    app.user_settings.digital_ids = {file_id("/a", "broken"), file_id("/b"), file_id("/c")};
    // A password left in the old pending signature shows whether the second start really replaces
    // that state or only updates it.
    app.sign.pending->password = "left over";
    start_signing(app.sign, area_scope(app), 0, {SignaturePlacement::Rectangle{{1, 2, 3, 4}}},
                  "Sig1", true);
    EXPECT_EQ(app.sign.pending->dialog_page, kIdListPage);
    EXPECT_EQ(app.sign.pending->selected_id, 1u);
    EXPECT_TRUE(app.sign.pending->password.empty());  // a new signing, not the old one
    EXPECT_EQ(app.sign.pending->field_name, "Sig1");
    EXPECT_TRUE(app.sign.pending->certify);
    EXPECT_EQ(app.sign.pending->permission, 2u);

    // A list without a usable entry is not treated as an empty one: the list page opens, with
    // nothing selected, so that the user can see why the entry can't be used.
    app.user_settings.digital_ids = {file_id("/a", "broken")};
    start_signing(app.sign, area_scope(app), 0, {}, std::nullopt, false);
    EXPECT_EQ(app.sign.pending->dialog_page, kIdListPage);
    EXPECT_FALSE(app.sign.pending->selected_id.has_value());
}

// Entries of a system store don't belong in the saved settings. The ones found there are dropped
// when signing starts, and the file entries keep their order.
TEST(DigitalIdList, StoredStoreEntriesAreDroppedAndNeverWritten) {
    App app = default_app();
    // "keychain:x" has only one character after its prefix and is dropped just like the long
    // "windows:" entry.
    app.user_settings.digital_ids = {file_id("windows:" + std::string(64, 'a')), file_id("/a"),
                                     file_id("keychain:x"), file_id("/b")};
    start_signing(app.sign, area_scope(app), 0, {}, std::nullopt, false);
    ASSERT_EQ(app.user_settings.digital_ids.size(), 2u);
    EXPECT_EQ(app.user_settings.digital_ids[0].path, "/a");
    EXPECT_EQ(app.user_settings.digital_ids[1].path, "/b");
    // The selection is made after the dropping: "/a" was stored at index 1 and is selected as
    // index 0.
    EXPECT_EQ(app.sign.pending->selected_id, 0u);
}

// Three store certificates cover the three outcomes: one with a key is listed as usable, one that
// can't be parsed is listed as unusable, and one without a key is not listed.
TEST(DigitalIdList, TheStoreListingFollowsTheFileEntries) {
    const sign::DigitalId usable = sign::testing::p256_identity("Store Signer");
    const sign::DigitalId keyless = sign::testing::p256_identity("No Key");
    sign::testing::FakeStore store;
    store.add(usable.certificate.der)->silent_key->key = usable.key;
    // These four bytes are no DER certificate, so there is no name to take from them and a
    // placeholder text has to stand in.
    store.add(sign::ByteBuffer{'j', 'u', 'n', 'k'});
    store.add(keyless.certificate.der)->silent_key = std::unexpected(sign::kNoKeyPropertyCode);

    App app = default_app();
    app.user_settings.digital_ids = {file_id("windows:" + std::string(64, '0')), file_id("/a")};
    SignScope scope = sign_scope(app.sign, area_scope(app));
    // A copy of the scope that differs in two places: the true before the store, and the store
    // itself, which is the fake one. The values go by position, so their order has to follow the
    // members of SignScope.
    SignScope listing{scope.sign,
                      scope.ids,
                      scope.remembered_graphic,
                      scope.saved_signature,
                      scope.shell,
                      scope.documents,
                      scope.requests,
                      scope.notice,
                      scope.file_watcher,
                      scope.preset_folder,
                      true,
                      store,
                      scope.synchronous,
                      scope.repaint,
                      scope.commit_pending_text_edit,
                      scope.commit_pending_edits,
                      scope.show_signatures_panel,
                      scope.hand_over_signature_check};
    refresh_digital_ids(listing);
    // A reference, not a copy, so the checks after the second refresh see the new state of the
    // list.
    const auto& ids = app.user_settings.digital_ids;
    ASSERT_EQ(ids.size(), 3u);  // the stored store entry gone, the keyless one left out
    EXPECT_EQ(ids[0].path, "/a");
    EXPECT_EQ(ids[1].path, sign::store_identity_id(usable.certificate));
    EXPECT_EQ(ids[1].name, "Store Signer");
    EXPECT_FALSE(ids[1].unusable.has_value());
    EXPECT_TRUE(ids[2].path.starts_with("windows:"));
    // 8 is the length of "windows:", and 64 characters follow it. Even an unreadable certificate
    // gets a full identifier.
    EXPECT_EQ(ids[2].path.size(), 8u + 64u);
    EXPECT_EQ(ids[2].name, "(unreadable certificate)");
    ASSERT_TRUE(ids[2].unusable.has_value());

    // A store that can't be read: a notice, and the file entries stay.
    store.failure = sign::StoreReadFailure{sign::StoreReadFailure::Step::Open, 0x80070005};
    // The two store entries of the first refresh must go although the new listing failed, which
    // takes the list from three entries to one.
    refresh_digital_ids(listing);
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_TRUE(app.notice.notice.value_or("").starts_with(
        "The Windows store's digital IDs couldn't be listed: "));
}

}  // namespace
}  // namespace ts::ui
