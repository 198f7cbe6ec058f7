/*
 * Runs the source functions on small files built in memory and encrypted by qpdf with different
 * passwords and permissions. The cases cover which files may give pages, whether a document read
 * earlier gets the same answer as its bytes, how pages are counted, and how form data becomes a
 * table. Refusals are mostly compared by their full text, so a changed wording in the engine has
 * to be changed here too.
 */
#include "engine/source_documents.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "cos/open.hpp"
#include "cos/testing/qpdf_tool.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "render/testing/pdf_builder.hpp"

namespace ts::engine {
namespace {

std::string three_pages() {
    auto bytes = render::fixtures::make_pdf(std::vector<render::fixtures::TestPage>(3));
    return {bytes.begin(), bytes.end()};
}

using testing::shared;

class SourceDocuments : public ::testing::Test {
  protected:
    // A failed qpdf run is recorded with its options and the test goes on with empty bytes, so the
    // first failure reported is the one to look at.
    cos::SharedBytes encrypted(const std::string& options) {
        auto out = tool_.transform(three_pages(), options);
        EXPECT_TRUE(out) << options;
        return shared(out.value_or(""));
    }
    cos::testing::QpdfTool tool_;
};

TEST_F(SourceDocuments, PermissionsDecide) {
    // Files that open without a password but differ in what they then allow; `user` is the one
    // that cannot be opened without one.
    const auto assembly = encrypted("--encrypt '' owner 256 --modify=assembly --");
    const auto nothing = encrypted("--encrypt '' owner 256 --modify=none --");
    const auto user = encrypted("--encrypt user owner 256 --");
    // qpdf writes RC4 encryption only when told to allow weak cryptography. The case shows that
    // the refusal does not depend on the cipher.
    const auto old_rc4 = encrypted("--allow-weak-crypto --encrypt '' owner 128 --modify=none --");

    struct Case {
        const char* what;
        cos::SharedBytes bytes;
        std::optional<std::string> password;
        // Nothing here means the file must open; otherwise it holds the expected message.
        std::optional<std::string> refused;
    };
    // The same bytes, `nothing`, appear with and without the owner password: refused without it,
    // accepted with it, because the owner has full access whatever the permissions say.
    const std::vector<Case> cases = {
        {"plain", shared(three_pages()), std::nullopt, std::nullopt},
        {"assembly allowed", assembly, std::nullopt, std::nullopt},
        {"changes forbidden", nothing, std::nullopt,
         "its security settings don't allow copying pages"},
        {"changes forbidden, RC4", old_rc4, std::nullopt,
         "its security settings don't allow copying pages"},
        {"owner password", nothing, "owner", std::nullopt},
        {"user password missing", user, std::nullopt, "it is password-protected"},
        {"user password wrong", user, "nope", "the password is wrong"},
        {"user password", user, "user", std::nullopt},
        {"not a PDF", shared("hello"), std::nullopt, "not a PDF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto opened = open_and_check_permissions(c.bytes, c.password);
        if (!c.refused) {
            // The streamed part is evaluated only when the check fails, so error() is not asked of
            // a document that opened.
            EXPECT_TRUE(opened) << opened.error().message();
            continue;
        }
        ASSERT_FALSE(opened);
        // The text for a file that is no PDF comes from the parser, so only the kind is fixed and
        // the message must merely not be empty. The entry in the table just marks the case as a
        // refusal.
        if (std::string(c.what) == "not a PDF") {
            EXPECT_EQ(opened.error().kind(), SourceOpenError::Kind::Unreadable);
            EXPECT_FALSE(opened.error().message().empty());
        } else {
            EXPECT_EQ(opened.error().message(), *c.refused);
        }
    }
    // The named form of the same refusal: source_error supplies the file name and the reason, and
    // the CouldNotUse kind the words before them.
    auto named = open_source_bytes("locked.pdf", nothing, std::nullopt);
    ASSERT_FALSE(named);
    EXPECT_EQ(named.error().kind(), EngineError::Kind::CouldNotUse);
    EXPECT_EQ(named.error().message(),
              "couldn't use locked.pdf: its security settings don't allow copying pages");
}

TEST_F(SourceDocuments, ADocumentReadAlreadyIsCheckedAsItsBytesWouldBe) {
    const auto locked = encrypted("--encrypt user owner 256 --modify=none --");
    // Reads the same locked file as user or as owner, so the two checks below differ only in the
    // access the password gave.
    const auto read_with = [&](const std::string& password) {
        auto document = cos::load_document(locked, cos::OpenCredentials::password(password),
                                           cos::kFullDecodeLimit);
        EXPECT_TRUE(document) << password;
        return document ? std::move(*document) : cos::Document{};
    };
    auto as_user = check_read_source("locked.pdf", read_with("user"));
    ASSERT_FALSE(as_user);
    EXPECT_EQ(as_user.error().message(),
              "couldn't use locked.pdf: its security settings don't allow copying pages");
    EXPECT_TRUE(check_read_source("locked.pdf", read_with("owner"))) << "full access";
    // Encrypted but without a limit on changes, so the user password is enough for the check to
    // pass.
    auto open = cos::load_document(encrypted("--encrypt user owner 256 --"),
                                   cos::OpenCredentials::password(std::string("user")),
                                   cos::kFullDecodeLimit);
    ASSERT_TRUE(open);
    EXPECT_TRUE(check_read_source("open.pdf", *open));
}

TEST_F(SourceDocuments, CountsPages) {
    EXPECT_EQ(count_pages_in_bytes(shared(three_pages()), std::nullopt), 3u);
    const auto user = encrypted("--encrypt user owner 256 --");
    // A missing password gives no count at all, which must stay distinct from a count of zero.
    EXPECT_EQ(count_pages_in_bytes(user, std::nullopt), std::nullopt);
    EXPECT_EQ(count_pages_in_bytes(user, "user"), 3u);
    // Counting makes no permission check.
    EXPECT_EQ(
        count_pages_in_bytes(encrypted("--encrypt '' owner 256 --modify=none --"), std::nullopt),
        3u);
    EXPECT_EQ(count_pages_in_bytes(shared("%PDF-1.7 junk"), std::nullopt), std::nullopt);
}

TEST_F(SourceDocuments, FormDataStopsAtTheFirstUnreadableFile) {
    const auto xfdf = [&](std::string_view value) {
        return shared(
            fmt::format("<xfdf><fields><field name=\"A\"><value>{}</value></field>"
                        "</fields></xfdf>",
                        value));
    };
    // The third file is no bytes at all: reading it would crash, so the
    // gathering must stop at the second.
    auto table =
        form_data_to_csv({{"a.xfdf", xfdf("1")}, {"b.csv", shared("A\n1\n")}, {"c.xfdf", nullptr}});
    ASSERT_FALSE(table);
    // The name in the message is that of the second file, so the first was read without complaint.
    EXPECT_EQ(table.error(), "b.csv: this file isn't XFDF, FDF, XML or text form data");

    auto both = form_data_to_csv({{"a.xfdf", xfdf("1")}, {"b.xfdf", xfdf("x,y")}});
    ASSERT_TRUE(both) << both.error();
    // The field name is the header and each file gives one row. The value x,y is quoted because
    // its comma would otherwise split it into two columns.
    EXPECT_EQ(*both, "A\n1\n\"x,y\"\n");
}

}  // namespace
}  // namespace ts::engine
