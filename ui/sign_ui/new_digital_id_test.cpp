// New self-signed digital IDs: the form's checks in their order, the file
// names, and real ID files read back by openssl.
#include "ui/sign_ui/new_digital_id.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "sign/test_openssl.hpp"
#include "ui/app/app.hpp"
#include "ui/sign_ui/sign_area.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

DigitalIdSetupForm filled_form(std::string name, std::uint64_t algorithm = 3) {
    DigitalIdSetupForm form;
    form.name = std::move(name);
    form.organization = "Tessolan Tests";
    form.email = "ada@example.org";
    form.country = "us";
    form.password = "correct horse";
    form.confirm_password = "correct horse";
    form.key_algorithm = algorithm;
    return form;
}

std::string text_of(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(NewDigitalId, TheFormsChecksInTheirOrder) {
    struct Case {
        const char* name;
        const char* password;
        const char* confirm;
        std::optional<std::string> complaint;
    };
    const std::vector<Case> cases = {
        {"   ", "short", "other", "Enter a name."},
        {"Ada", "1234567", "different", "The password must have at least 8 characters."},
        {"Ada", "12345678", "12345679", "The passwords do not match."},
        // Eight characters in nine bytes: the check counts characters.
        {"Ada", "passw\xc3\xb6rd", "passw\xc3\xb6rd", std::nullopt},
        {"Ada", "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9",
         "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9",
         "The password must have at least 8 characters."},  // 7 characters in 14 bytes
        {" Ada ", "12345678", "12345678", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.password);
        DigitalIdSetupForm form;
        form.name = c.name;
        form.password = c.password;
        form.confirm_password = c.confirm;
        EXPECT_EQ(check_new_id_form(form), c.complaint);
    }
}

TEST(NewDigitalId, FileNamesKeepLettersDigitsSpacesAndDashes) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Team A/B's key", "Team A_B_s key"},
        {"Zo\xc3\xab-2 \xd9\xa3", "Zo\xc3\xab-2 \xd9\xa3"},  // letters and digits of any script
        {"a.b:c*?", "a_b_c__"},
        {"\xf0\x9f\x94\x91 key", "_ key"},  // one character, one underscore
        {"..", "__"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(file_name_safe_text(text), expected);
}

TEST(NewDigitalId, SavingPicksTheFirstFreeNameAndNeverOverwrites) {
    TestFolder folder;
    const std::vector<std::uint8_t> bytes{1, 2, 3};
    auto first = save_new_digital_id_file(folder.path(), "Team A_B_s key", bytes);
    ASSERT_TRUE(first.has_value()) << first.error().text;
    EXPECT_EQ(first->filename(), "Team A_B_s key.p12");
    auto second = save_new_digital_id_file(folder.path(), "Team A_B_s key", {{9}});
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->filename(), "Team A_B_s key 2.p12");
    EXPECT_EQ(text_of(*first), std::string("\1\2\3"));
    struct stat info {};
    ASSERT_EQ(::stat(first->c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    auto missing = save_new_digital_id_file(folder.path() / "nowhere", "x", bytes);
    ASSERT_FALSE(missing.has_value());
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "nowhere"));
}

TEST(NewDigitalId, MadeIdsReadBackWithOpenssl) {
    struct Case {
        std::uint64_t algorithm;
        const char* key_text;
    };
    for (const Case& c : {Case{3, "ASN1 OID: prime256v1"}, Case{0, "Private-Key: (2048 bit"}}) {
        SCOPED_TRACE(c.key_text);
        TestFolder folder;
        // 2026-03-01 12:00:00 UTC.
        auto made = make_new_digital_id(filled_form(" Ada Lovelace ", c.algorithm), 1772366400,
                                        folder.path());
        ASSERT_TRUE(made.has_value()) << made.error();
        EXPECT_EQ(std::filesystem::path(made->path).filename(), "Ada Lovelace.p12");
        struct stat info {};
        ASSERT_EQ(::stat(made->path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        EXPECT_EQ(made->certificate.not_after, (sign::UtcDateTime{2031, 3, 1, 12, 0, 0}));

        const auto p12 = sign::testing::run_command(
            "openssl pkcs12 -info -nodes -passin pass:'correct horse' -in '" + made->path +
            "' 2>/dev/null");
        EXPECT_EQ(p12.status, 0);
        EXPECT_NE(p12.output.find("friendlyName: Ada Lovelace"), std::string::npos) << p12.output;
        EXPECT_NE(p12.output.find("BEGIN PRIVATE KEY"), std::string::npos);
        const auto wrong =
            sign::testing::run_command("openssl pkcs12 -info -nodes -passin pass:wrong -in '" +
                                       made->path + "' >/dev/null 2>&1");
        EXPECT_NE(wrong.status, 0);

        const std::string pem = folder.path() / "certificate.pem";
        sign::testing::run_command(
            "openssl pkcs12 -nokeys -clcerts -passin pass:'correct horse' "
            "-in '" +
            made->path + "' -out '" + pem + "' 2>/dev/null");
        const auto x509 = sign::testing::run_command("openssl x509 -noout -text -in '" + pem + "'");
        EXPECT_NE(x509.output.find("Subject: C = US, O = Tessolan Tests, CN = Ada Lovelace, "
                                   "emailAddress = ada@example.org"),
                  std::string::npos)
            << x509.output;
        EXPECT_NE(x509.output.find("E-mail Protection"), std::string::npos);
        EXPECT_NE(x509.output.find("1.2.840.113583.1.1.5"), std::string::npos);
        EXPECT_NE(x509.output.find("Not After : Mar  1 12:00:00 2031 GMT"), std::string::npos);
        const auto key = sign::testing::run_command(
            "openssl pkcs12 -nocerts -nodes -passin pass:'correct horse' -in '" + made->path +
            "' 2>/dev/null | openssl pkey -noout -text");
        EXPECT_NE(key.output.find(c.key_text), std::string::npos) << key.output;
    }
}

TEST(NewDigitalId, FailuresAfterTheFormWriteNothing) {
    auto no_folder = make_new_digital_id(filled_form("Ada"), 1772366400, std::nullopt);
    ASSERT_FALSE(no_folder.has_value());
    EXPECT_EQ(no_folder.error(), "There is no folder to save the digital ID in.");

    // A folder that can't be made (a file stands in its path).
    TestFolder folder;
    const auto blocker = folder.path() / "ids";
    std::ofstream(blocker) << "a file";
    auto refused = make_new_digital_id(filled_form("Ada"), 1772366400, blocker / "more");
    ASSERT_FALSE(refused.has_value());
    EXPECT_NE(refused.error().find("Not a directory"), std::string::npos) << refused.error();
    EXPECT_TRUE(std::filesystem::is_regular_file(blocker));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(NewDigitalId, SavingAddsTheIdSelectsItAndEmptiesTheForm) {
    TestFolder folder;
    App app = default_app();
    app.synchronous_work = true;
    app.transfers.export_folder = folder.path().string();
    start_signing(app.sign, area_scope(app), 0, {}, std::nullopt, false);
    SignScope scope = sign_scope(app.sign, area_scope(app));
    app.sign.pending->setup_form = filled_form("Team A/B's key");
    ASSERT_EQ(create_new_digital_id(scope, app.sign.pending->setup_form), std::nullopt);
    poll_signing(app.sign, area_scope(app));
    EXPECT_TRUE(app.sign.pending->setup_form.name.empty());
    EXPECT_TRUE(app.sign.pending->setup_form.password.empty());
    EXPECT_TRUE(app.sign.pending->setup_form.create_new);
    ASSERT_EQ(app.user_settings.digital_ids.size(), 1u);
    EXPECT_EQ(app.user_settings.digital_ids[0].path,
              (folder.path() / "Team A_B_s key.p12").string());
    EXPECT_EQ(app.sign.pending->selected_id, 0u);
    EXPECT_EQ(app.sign.pending->dialog_page, kIdListPage);

    // The same name again: a second file and a second entry.
    ASSERT_EQ(create_new_digital_id(scope, filled_form("Team A/B's key")), std::nullopt);
    poll_signing(app.sign, area_scope(app));
    ASSERT_EQ(app.user_settings.digital_ids.size(), 2u);
    EXPECT_EQ(app.user_settings.digital_ids[1].path,
              (folder.path() / "Team A_B_s key 2.p12").string());
    EXPECT_EQ(app.sign.pending->selected_id, 1u);
}

}  // namespace
}  // namespace ts::ui
