// The Certificate Viewer: its fields against openssl's reading of the same
// certificates, the trust verdict over chains that are and are not chains,
// and the dialog's body drawn in real frames.
#include "ui/sign_ui/certificate_viewer.hpp"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <map>
#include <string>

#include "ui/sign_ui/certificate_texts.hpp"
#include "ui/sign_ui/testing/signed_files.hpp"
#include "ui/testing/logged_text.hpp"
#include "ui/theme/apply_theme.hpp"
#include "ui/theme/fonts.hpp"
#include "ui/toolkit/headless_test_support.hpp"

namespace ts::ui {
namespace {

using testing::run_in;

// Certificates made by openssl: a root CA, a leaf it issued, an unrelated
// root, a certificate without key usage, and one whose issuer name equals
// its subject but which another key signed.
struct Certificates {
    // The folder lives as long as the certificates, because openssl() and fingerprint() go back to
    // the PEM files in it long after the constructor has run.
    TestFolder folder;
    sign::Certificate root, leaf, stranger, plain, name_equal;

    // The order of the commands matters: leaf.pem and same.pem are signed with root.key, plain.pem
    // reuses the leaf's request and key, and the certificates are loaded only once every file has
    // been written.
    Certificates() {
        const auto& dir = folder.path();
        // The values sit in single quotes so that the shell hands each one to openssl as one
        // argument. The three self-signed roots share this text.
        const std::string ca_ext =
            " -addext 'keyUsage=critical,keyCertSign,cRLSign' -addext "
            "'basicConstraints=critical,CA:TRUE'";
        run_in(dir,
               "openssl req -x509 -newkey rsa:2048 -nodes -keyout root.key -out root.pem "
               "-subj '/CN=Test Root/O=Tessolan Tests' -days 3650" +
                   ca_ext + " 2>/dev/null");
        // The same name as the first root but a fresh key. That key goes into same.csr below,
        // which makes same.pem a certificate that matches the root by name and not by key.
        run_in(dir,
               "openssl req -x509 -newkey rsa:2048 -nodes -keyout other.key -out other.pem "
               "-subj '/CN=Test Root/O=Tessolan Tests' -days 3650" +
                   ca_ext + " 2>/dev/null");
        run_in(dir,
               "openssl req -x509 -newkey rsa:2048 -nodes -keyout stranger.key -out "
               "stranger.pem -subj '/CN=Stranger Root' -days 3650" +
                   ca_ext + " 2>/dev/null");
        // The doubled backslash leaves \n for the shell's printf, which turns it into the line end
        // of leaf.ext.
        run_in(dir, "printf 'keyUsage=critical,digitalSignature,nonRepudiation\\n' > leaf.ext");
        // The request is made first and the root signs it only if that worked. The serial is
        // chosen for its first significant byte, 0xA1, whose top bit is set; the serial number
        // checks depend on it.
        run_in(dir,
               "openssl req -newkey rsa:2048 -nodes -keyout leaf.key -out leaf.csr "
               "-subj '/CN=Leaf Signer' 2>/dev/null && openssl x509 -req -in leaf.csr -CA "
               "root.pem -CAkey root.key -set_serial 0x00A1B2 -days 365 -extfile leaf.ext "
               "-out leaf.pem 2>/dev/null");
        // Signing the leaf's request with the leaf's own key makes it self-signed. No extension
        // file is passed, so the result has no key usage at all, which differs from a key usage
        // with no bits set.
        run_in(dir,
               "openssl x509 -req -in leaf.csr -signkey leaf.key -days 365 -out plain.pem "
               "2>/dev/null");
        // Subject and issuer "Test Root", signed by the first root's key.
        run_in(dir,
               "openssl req -new -key other.key -out same.csr -subj '/CN=Test Root/O=Tessolan "
               "Tests' && openssl x509 -req -in same.csr -CA root.pem -CAkey root.key "
               "-set_serial 5 -days 365 -out same.pem 2>/dev/null");
        root = testing::certificate_from_pem(dir, "root.pem");
        leaf = testing::certificate_from_pem(dir, "leaf.pem");
        stranger = testing::certificate_from_pem(dir, "stranger.pem");
        plain = testing::certificate_from_pem(dir, "plain.pem");
        name_equal = testing::certificate_from_pem(dir, "same.pem");
    }

    // What openssl says of a certificate file: fingerprints as the viewer
    // writes digests, the serial, and the -text lines.
    std::string openssl(const std::string& file, const std::string& what) const {
        // Everything from the last "\nexit" on is cut from what run_in returned, leaving openssl's
        // own output. If the marker is absent, rfind gives npos and substr keeps the whole text.
        std::string out = run_in(folder.path(), "openssl x509 -in " + file + " -noout " + what);
        out = out.substr(0, out.rfind("\nexit"));
        return out;
    }
    std::string fingerprint(const std::string& file, const std::string& digest) const {
        // Turns a line such as "sha1 Fingerprint=AB:0F\n" into "AB 0F", the form digest_hex_text
        // writes. Without an equals sign, npos + 1 is 0 and nothing is cut.
        std::string out = openssl(file, "-fingerprint -" + digest);
        out = out.substr(out.find('=') + 1);
        std::ranges::replace(out, ':', ' ');
        while (!out.empty() && out.back() == '\n') out.pop_back();
        return out;
    }
};

// Generating RSA keys is slow, so the set is made on the first call and shared by the tests after
// it. It is never deleted, so the reference holds until the process ends.
const Certificates& made() {
    static const Certificates* certificates = new Certificates;
    return *certificates;
}

// Gives the rows by name, so a test does not depend on their order. Two rows of the same name
// would fold into one, which the size checks in the tests would then notice.
std::map<std::string, std::string> rows_of(const sign::Certificate& certificate,
                                           CertificateViewerTab tab) {
    std::map<std::string, std::string> rows;
    for (auto& [name, value] : certificate_rows(certificate, tab)) rows[name] = value;
    return rows;
}

// Compares the Details rows with two sources: openssl's output for the digests and serial, and the
// table below for the worded values. The table's version and authority columns are themselves
// checked against openssl's -text output.
TEST(CertificateViewer, DetailsAgreeWithOpenssl) {
    const Certificates& c = made();
    // same.pem is the telling case: its subject equals its issuer, yet "No" is expected for
    // self-signed, so comparing the two names is not enough to decide it.
    const struct {
        const char* file;
        const sign::Certificate* certificate;
        const char* key_usage;
        const char* constraints;
        const char* self_signed;
        const char* version;
    } cases[] = {
        {"root.pem", &c.root, "Certificate Signing, CRL Signing", "Certificate authority", "Yes",
         "3"},
        {"leaf.pem", &c.leaf, "Digital Signature, Non-Repudiation", "End entity", "No", "3"},
        // openssl writes version 1 certificates when no extension is asked for.
        {"plain.pem", &c.plain, "Not present", "End entity", "Yes", "1"},
        {"same.pem", &c.name_equal, "Not present", "End entity", "No", "1"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.file);
        const auto details = rows_of(*row.certificate, CertificateViewerTab::Details);
        // An assertion that stops the test, since at() on a missing row below would throw instead
        // of reporting which value differs.
        ASSERT_EQ(details.size(), 12u);
        EXPECT_EQ(details.at("SHA-1 digest"), c.fingerprint(row.file, "sha1"));
        EXPECT_EQ(details.at("SHA-256 digest"), c.fingerprint(row.file, "sha256"));
        std::string serial = c.openssl(row.file, "-serial");
        serial = serial.substr(serial.find('=') + 1);
        // Drops the newlines at the end. If nothing else is left, npos + 1 is 0 and the string
        // becomes empty.
        serial.erase(serial.find_last_not_of('\n') + 1);
        // openssl drops a leading zero byte's digits only when the value
        // needs none; the viewer shows the encoded bytes.
        EXPECT_TRUE(details.at("Serial number").ends_with(serial))
            << details.at("Serial number") << " / " << serial;
        EXPECT_EQ(details.at("Key usage"), row.key_usage);
        EXPECT_EQ(details.at("Basic constraints"), row.constraints);
        EXPECT_EQ(details.at("Self-signed"), row.self_signed);
        EXPECT_EQ(details.at("Version"), row.version);
        EXPECT_EQ(details.at("Public key"), "RSA 2048-bit");
        const std::string text = c.openssl(row.file, "-text");
        EXPECT_NE(text.find(std::string("Version: ") + row.version), std::string::npos) << text;
        // Compares two booleans, so it fails both when an authority lacks CA:TRUE and when an end
        // entity has it.
        EXPECT_EQ(text.find("CA:TRUE") != std::string::npos,
                  std::string(row.constraints) == "Certificate authority");
    }
    // DER puts a zero byte before A1 because a set top bit would make the number negative. The row
    // keeps that byte, so the text is 00A1B2 and not A1B2.
    EXPECT_EQ(rows_of(c.leaf, CertificateViewerTab::Details).at("Serial number"), "00A1B2");
    EXPECT_EQ(rows_of(c.leaf, CertificateViewerTab::Details).at("Issuer"),
              "CN=Test Root, O=Tessolan Tests");
}

// The Summary tab words a missing key usage differently from Details: plain.pem gives "Any" here
// and "Not present" there. The Trust tab has no grid rows, so its list is empty.
TEST(CertificateViewer, SummaryNamesDatesAndUsage) {
    const Certificates& c = made();
    const auto summary = rows_of(c.leaf, CertificateViewerTab::Summary);
    ASSERT_EQ(summary.size(), 5u);
    EXPECT_EQ(summary.at("Issued to"), "CN=Leaf Signer");
    EXPECT_EQ(summary.at("Issued by"), "CN=Test Root, O=Tessolan Tests");
    EXPECT_EQ(summary.at("Intended usage"), "Digital Signature, Non-Repudiation");
    EXPECT_EQ(summary.at("Valid from"), certificate_date_text(c.leaf.not_before));
    EXPECT_EQ(rows_of(c.plain, CertificateViewerTab::Summary).at("Intended usage"), "Any");
    EXPECT_TRUE(rows_of(c.leaf, CertificateViewerTab::Trust).empty());
}

TEST(CertificateViewer, FixedTexts) {
    EXPECT_EQ(certificate_date_text({2025, 3, 7, 14, 5, 9}), "2025.03.07 14:05:09 UTC");
    EXPECT_EQ(key_usage_text(0), "None");
    // 0x1FF sets bits 0 to 8, one for each of the nine names, and the names come out in bit order.
    EXPECT_EQ(key_usage_text(0x1FF),
              "Digital Signature, Non-Repudiation, Key Encipherment, Data Encipherment, Key "
              "Agreement, Certificate Signing, CRL Signing, Encipher Only, Decipher Only");
    // Bits 8 and 2 are given high to low, yet the lower bit's name comes first: the order follows
    // the bits, not the way the mask was written.
    EXPECT_EQ(key_usage_text(1 << 8 | 1 << 2), "Key Encipherment, Decipher Only");
    // Each byte takes two digits, so 0x00 and 0x0F keep their leading zero.
    EXPECT_EQ(digest_hex_text({0x00, 0xAB, 0x0F}), "00 AB 0F");
    EXPECT_EQ(digest_hex_text({}), "");
}

// Walks certificate_trust through chains that run from the certificate at index 0 up to its
// issuers.
TEST(CertificateViewer, TrustNeedsAnUnbrokenLineOfIssuers) {
    const Certificates& c = made();
    using T = CertificateTrust;
    // In the look-alike case the name matches the leaf's issuer but the key did not sign the leaf,
    // so a match by name alone would wrongly pass. In the broken chain the trusted root did issue
    // the leaf, but the stranger between them did not, so the walk must stop before reaching it.
    // Index 5 in a chain of two must give NotTrusted rather than read past the end.
    const struct {
        const char* name;
        std::vector<sign::Certificate> chain;
        std::size_t selected;
        std::vector<sign::Certificate> trusted;
        T expected;
    } cases[] = {
        {"the leaf itself trusted", {c.leaf, c.root}, 0, {c.leaf}, T::Listed},
        {"its issuer trusted", {c.leaf, c.root}, 0, {c.root}, T::ThroughIssuer},
        {"only the leaf trusted, the root selected", {c.leaf, c.root}, 1, {c.leaf}, T::NotTrusted},
        {"a trusted root that never issued it",
         {c.leaf, c.stranger},
         0,
         {c.stranger},
         T::NotTrusted},
        {"a look-alike root with the issuer's name",
         {c.leaf, c.name_equal},
         0,
         {c.name_equal},
         T::NotTrusted},
        {"a break below the trusted root",
         {c.leaf, c.stranger, c.root},
         0,
         {c.root},
         T::NotTrusted},
        {"nothing trusted", {c.leaf, c.root}, 0, {}, T::NotTrusted},
        {"a selection past the end", {c.leaf, c.root}, 5, {c.root}, T::NotTrusted},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(certificate_trust(row.chain, row.selected, row.trusted), row.expected)
            << row.name;
    }
}

// The body drawn alone in a window, as the hub draws it.
class ViewerFrames {
  public:
    // Members are built before the constructor's body runs, so the ImGui context already exists
    // here although imgui_ is declared last.
    ViewerFrames() { apply_theme(imgui_.context(), false); }

    // Draws one whole frame and returns what the body reported in it. The result is filled inside
    // the lambda, which runs before imgui_.frame returns; `logged` may be null when the text is
    // not wanted.
    CertificateViewerResult frame(CertificateViewerState& state,
                                  const std::vector<sign::Certificate>& trusted,
                                  std::string* logged = nullptr) {
        CertificateViewerResult result;
        imgui_.frame([&] {
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            // Position and size are fixed so that click() can search the same 760 by 1000 area
            // from the origin.
            ImGui::SetNextWindowSize(ImVec2(760, 1000));
            ImGui::Begin("viewer", nullptr, ImGuiWindowFlags_NoDecoration);
            const ThemePalette palette = theme_palette(ImGui::GetCurrentContext());
            const std::string text =
                logged_text([&] { result = certificate_viewer_ui(state, trusted, palette); });
            if (logged) *logged = text;
            ImGui::End();
        });
        return result;
    }

    // Draws twice and keeps only the second frame's text, so it shows the dialog after the first
    // frame has changed the state and settled the layout.
    std::string text(CertificateViewerState& state, const std::vector<sign::Certificate>& trusted) {
        std::string logged;
        frame(state, trusted, &logged);
        frame(state, trusted, &logged);
        return logged;
    }

    // Clicks where the item with the text is hovered, searching the window.
    CertificateViewerResult click(CertificateViewerState& state,
                                  const std::vector<sign::Certificate>& trusted,
                                  const std::string& label) {
        // One frame without a search lays the window out first, so the hover tests start from
        // items already drawn.
        frame(state, trusted);
        ImGuiIO& io = ImGui::GetIO();
        // Steps 4 pixels down and 16 across, which is up to 250 by 48 points with a frame drawn at
        // each. An item at least that high and wide within the area cannot slip between the
        // points.
        for (float y = 2.0f; y < 1000.0f; y += 4.0f) {
            for (float x = 4.0f; x < 760.0f; x += 16.0f) {
                io.MousePos = ImVec2(x, y);
                frame(state, trusted);
                if (!hovered_is(label)) continue;
                // ImGui sees a click as a change between frames, so press and release each get a
                // frame of their own.
                io.MouseDown[0] = true;
                CertificateViewerResult result = frame(state, trusted);
                io.MouseDown[0] = false;
                CertificateViewerResult released = frame(state, trusted);
                // Some items act on the press and others on the release. The release frame's
                // result wins if it carries a request; otherwise the one from the press frame is
                // returned.
                if (released.close_requested || released.action.index() != 0) result = released;
                return result;
            }
        }
        // The test is marked failed but goes on with an empty result, so callers must check the
        // variant before reading it.
        ADD_FAILURE() << "no item " << label;
        return {};
    }

  private:
    // HoveredId is a hash, so the label is hashed again for comparison. GetID starts from the
    // window's own ID stack, which gives one label a different id in each window; hence every
    // active window is tried, with and without the "##button" suffix.
    bool hovered_is(const std::string& label) {
        ImGuiContext& g = *ImGui::GetCurrentContext();
        if (g.HoveredId == 0) return false;
        for (ImGuiWindow* window : g.Windows) {
            if (!window->Active) continue;
            if (window->GetID(label.c_str()) == g.HoveredId) return true;
            if (window->GetID((label + "##button").c_str()) == g.HoveredId) return true;
        }
        return false;
    }

    testing::HeadlessImGui imgui_{install_fonts(0), ImVec2(1000.0f, 1000.0f)};
};

bool viewer_shows(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// One state and one trusted list run through all the steps, so their order matters: each click
// starts from the selection and tab the last one left.
TEST(CertificateViewer, TheDialogListsTheChainAndActsOnTheSelectedCertificate) {
    const Certificates& c = made();
    ViewerFrames frames;
    CertificateViewerState state{{c.leaf, c.root}, 7, CertificateViewerTab::Trust};
    std::vector<sign::Certificate> trusted{c.leaf};
    // The selection past the end is lowered to the root, which is not trusted.
    std::string text = frames.text(state, trusted);
    EXPECT_EQ(state.selected, 1u);
    EXPECT_TRUE(viewer_shows(text, "Certificate Viewer")) << text;
    EXPECT_TRUE(viewer_shows(text, "Leaf Signer")) << text;
    // The root is drawn above the leaf although the chain holds the leaf first. A missing root
    // would give npos, which is not less, so the check fails then too.
    EXPECT_LT(text.find("Test Root"), text.find("Leaf Signer")) << text;
    EXPECT_TRUE(viewer_shows(text, "This certificate is not trusted.")) << text;

    CertificateViewerResult added = frames.click(state, trusted, "Add to Trusted Certificates");
    // Stops the test here on the wrong alternative, because std::get would throw on it.
    ASSERT_TRUE(std::holds_alternative<certificate_viewer::AddToTrusted>(added.action));
    EXPECT_EQ(std::get<certificate_viewer::AddToTrusted>(added.action).certificate, c.root);
    // The viewer only reports the wish to trust a certificate. The test takes the opener's part
    // and adds it to the list, and the next frame reads the new verdict from there.
    trusted.push_back(c.root);
    text = frames.text(state, trusted);
    EXPECT_TRUE(viewer_shows(text, "This certificate is in your list of trusted certificates."))
        << text;
    EXPECT_FALSE(viewer_shows(text, "Add to Trusted Certificates")) << text;

    // ImGui hashes the "##0" but does not show it, so it belongs in the label searched for and not
    // in the logged text.
    CertificateViewerResult leaf = frames.click(state, trusted, "Leaf Signer##0");
    // Index 0 is std::monostate: choosing a certificate changes the state and asks nothing of the
    // opener.
    EXPECT_EQ(leaf.action.index(), 0u);
    EXPECT_EQ(state.selected, 0u);
    frames.click(state, trusted, "Details");
    EXPECT_EQ(state.tab, CertificateViewerTab::Details);
    text = frames.text(state, trusted);
    EXPECT_TRUE(viewer_shows(text, "00A1B2")) << text;
    EXPECT_TRUE(viewer_shows(text, "Digital Signature, Non-Repudiation")) << text;

    // The exported certificate must be the leaf, selected two clicks earlier, and no longer the
    // root.
    CertificateViewerResult exported = frames.click(state, trusted, "Export…");
    ASSERT_TRUE(std::holds_alternative<certificate_viewer::Export>(exported.action));
    EXPECT_EQ(std::get<certificate_viewer::Export>(exported.action).certificate, c.leaf);
    EXPECT_TRUE(frames.click(state, trusted, "OK").close_requested);
}

// With no certificates the selection falls from 3 to 0, an index that still names nothing, so the
// body must test for an empty chain before it reads the selected entry. The title stays while the
// tabs and the export button go.
TEST(CertificateViewer, AnEmptyChainDrawsNoDetails) {
    ViewerFrames frames;
    CertificateViewerState state;
    state.selected = 3;
    const std::string text = frames.text(state, {});
    EXPECT_EQ(state.selected, 0u);
    EXPECT_TRUE(viewer_shows(text, "Certificate Viewer")) << text;
    EXPECT_FALSE(viewer_shows(text, "Summary")) << text;
    EXPECT_FALSE(viewer_shows(text, "Export…")) << text;
}

}  // namespace
}  // namespace ts::ui
