/*
 * Runs tables of password choices through the four declared functions and compares exact results:
 * the refusal text, the permission bits, the hex digits and the password pair an edit leaves
 * behind. The `with` builder makes the protection values, so a case names just the passwords and
 * level it is about. Refusals are compared as whole strings, so rewording a message in the checks
 * also means changing the constants here.
 */
#include "engine/protection_passwords.hpp"

#include <gtest/gtest.h>

namespace ts::engine {
namespace {

PasswordProtection with(std::optional<std::string> open, std::optional<std::string> owner,
                        std::uint8_t level = 3) {
    PasswordProtection p;
    p.open_password = std::move(open);
    p.permissions_password = std::move(owner);
    p.compatibility = level;
    return p;
}

constexpr const char* kNone =
    "enter a password to open the document, a permissions password, or both";
constexpr const char* kSame = "the open password and the permissions password must be different";
constexpr const char* kEmpty = "passwords can't be empty";
constexpr const char* kAscii =
    "this compatibility level supports only plain ASCII passwords; use AES-256 (PDF 2.0 and later)";
constexpr const char* kIgnored =
    "passwords can't be empty or made only of characters that passwords ignore, such as soft "
    "hyphens";
constexpr const char* kSamePrepared =
    "the open password and the permissions password must be different (PDF readers treat these "
    "two as the same password)";

TEST(ProtectionPasswords, Checks) {
    // The two 40-byte passwords differ only after byte 32. Level 1 refuses them as the same
    // password, while level 3 tells them apart.
    const std::string a32(32, 'a');
    struct Case {
        PasswordProtection protection;
        std::optional<std::string> refused;
    };
    // Carries permission choices but neither password: the choices alone must not pass as
    // protection.
    PasswordProtection everything = with(std::nullopt, std::nullopt);
    everything.allow_copy = everything.allow_screen_readers = true;
    everything.printing = 2;
    everything.changes = 4;
    // Two empty passwords get the "must be different" message, which shows that equality is tested
    // before emptiness. The bytes C2 AD are a soft hyphen, which level 3 ignores: two of them
    // leave nothing, and "x" with one equals "x". A tab is refused at level 0 along with the
    // accented letter.
    const std::vector<Case> cases = {
        {everything, kNone},
        {with("", ""), kSame},
        {with("", "owner"), kEmpty},
        {with("open", ""), kEmpty},
        {with("same", "same"), kSame},
        {with(a32 + "12345678", a32 + "87654321", 1), kSamePrepared},
        {with(a32 + "12345678", a32 + "87654321", 3), std::nullopt},
        {with("caf\xC3\xA9", std::nullopt, 2), kAscii},
        {with("caf\xC3\xA9", std::nullopt, 3), std::nullopt},
        {with(std::nullopt, "tab\there", 0), kAscii},
        {with("\xC2\xAD\xC2\xAD", std::nullopt, 3), kIgnored},
        {with("x\xC2\xAD", "x", 3), kSamePrepared},
        {with("open", "owner", 0), std::nullopt},
        {with(std::nullopt, "owner", 2), std::nullopt},
    };
    for (const Case& c : cases) {
        auto checked = check_protection_passwords(c.protection);
        if (!c.refused) {
            EXPECT_TRUE(checked) << checked.error().message();
            continue;
        }
        // ASSERT rather than EXPECT, because error() may not be called on a result that succeeded.
        ASSERT_FALSE(checked) << *c.refused;
        EXPECT_EQ(checked.error().kind(), EngineError::Kind::Invalid);
        EXPECT_EQ(checked.error().message(), *c.refused);
    }
}

TEST(ProtectionPasswords, PermissionValue) {
    struct Case {
        std::uint8_t printing;
        std::uint8_t changes;
        bool copy;
        bool readers;
        std::int32_t value;
    };
    // The values are sums of bits: printing 1 gives 4 and copying gives 528 (16 + 512), so
    // together 532. Changes 4 gives 296, which is 256 + 32 + 8. The last row combines to 2876.
    const std::vector<Case> cases = {
        {1, 0, false, false, 4},
        {1, 0, true, false, 532},
        {2, 0, false, false, 2052},
        {0, 1, false, false, 1024},
        {0, 2, false, false, 256},
        {0, 3, false, false, 288},
        {0, 4, false, false, 296},
        {0, 0, false, true, 512},
        {0, 0, true, false, 528},
        // Both name the accessibility bit: combined, never added twice.
        {0, 0, true, true, 528},
        {2, 4, true, true, 2052 | 296 | 528},
    };
    for (const Case& c : cases) {
        PasswordProtection p = with(std::nullopt, "owner");
        p.printing = c.printing;
        p.changes = c.changes;
        p.allow_copy = c.copy;
        p.allow_screen_readers = c.readers;
        EXPECT_EQ(permission_value(p), c.value);
    }
    // Printing is 1 here, yet the result is -1 and not 4: without a permissions password the
    // choices have no effect.
    PasswordProtection open_only = with("open", std::nullopt);
    open_only.printing = 1;
    EXPECT_EQ(permission_value(open_only), -1);
}

TEST(ProtectionPasswords, LowerHex) {
    // The zero byte pins two digits per byte, leading zeros kept.
    const std::vector<std::uint8_t> bytes = {0x00, 0xAB};
    EXPECT_EQ(lower_hex(bytes), "00ab");
    EXPECT_EQ(lower_hex({}), "");
}

// An open password alone also fills the owner's place, while an owner password alone leaves the
// open one unset. An empty open password stays an empty string and does not become nullopt.
// RemoveSecurity gives a pair with nothing in it, which differs from the nullopt of an edit that
// leaves passwords alone.
TEST(ProtectionPasswords, PasswordsAfterEdit) {
    const DocumentEdit open_only = edits::ProtectWithPassword{with("o", std::nullopt)};
    const DocumentEdit owner_only = edits::ProtectWithPassword{with(std::nullopt, "p")};
    EXPECT_EQ(passwords_after_edit(open_only), (ProtectionPasswords{"o", "o"}));
    EXPECT_EQ(passwords_after_edit(owner_only), (ProtectionPasswords{std::nullopt, "p"}));
    EXPECT_EQ(passwords_after_edit(edits::ProtectWithPassword{with("", "p")}),
              (ProtectionPasswords{"", "p"}));
    EXPECT_EQ(passwords_after_edit(edits::RemoveSecurity{}), ProtectionPasswords{});
    EXPECT_EQ(passwords_after_edit(edits::RotatePages{}), std::nullopt);
    // In a batch a later rotation keeps the pair set before it, but a later RemoveSecurity
    // replaces it.
    EXPECT_EQ(passwords_after_edit(edits::Batch{"b", {open_only, edits::RotatePages{}}}),
              (ProtectionPasswords{"o", "o"}));
    EXPECT_EQ(passwords_after_edit(edits::Batch{"b", {open_only, edits::RemoveSecurity{}}}),
              ProtectionPasswords{});
    EXPECT_EQ(passwords_after_edit(edits::Batch{"b", {edits::RotatePages{}}}), std::nullopt);
}

}  // namespace
}  // namespace ts::engine
