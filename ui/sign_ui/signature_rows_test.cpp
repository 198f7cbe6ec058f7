// The open row of a signature: what it shows for each verdict, which buttons
// it offers, and what each click asks the panel for, drawn in real frames.
#include "ui/sign_ui/signature_rows.hpp"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <functional>
#include <optional>
#include <string>

#include "sign/certificate_texts.hpp"
#include "ui/sign_ui/testing/signed_files.hpp"
#include "ui/testing/logged_text.hpp"
#include "ui/theme/apply_theme.hpp"
#include "ui/theme/fonts.hpp"
#include "ui/theme/palette.hpp"
#include "ui/toolkit/headless_test_support.hpp"

namespace ts::ui {
namespace {

// The row drawn alone in a window at the origin, with a pointer to move.
class RowFrames {
  public:
    // The fonts are installed while imgui_ is constructed, so the context already exists when the
    // theme is applied here.
    RowFrames() { apply_theme(imgui_.context(), false); }

    // Draws one frame; the action the row set in it, and what it logged.
    std::optional<SignatureRowAction> frame(const sign::SignatureInfo& info,
                                            std::string* logged = nullptr) {
        std::optional<SignatureRowAction> action;
        // The action is declared outside the callback, so it outlives the ImGui frame and can be
        // returned once the frame has ended.
        imgui_.frame([&] {
            // With the window fixed at the origin, the screen positions that click() tries are
            // also positions in this window.
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::SetNextWindowSize(ImVec2(900, 700));
            ImGui::Begin("rows", nullptr, ImGuiWindowFlags_NoDecoration);
            const ThemePalette palette = theme_palette(ImGui::GetCurrentContext());
            const std::string text = logged_text([&] { signature_row_ui(info, action, palette); });
            if (logged) *logged = text;
            // Kept because click() works out item IDs after the frame has ended, when there is no
            // current window to ask.
            window_ = ImGui::GetCurrentWindow();
            ImGui::End();
        });
        return action;
    }

    // Draws the row twice and returns the second frame's text, since each frame overwrites
    // `logged`. The first frame lets ImGui settle a layout that depends on sizes measured in the
    // frame before.
    std::string text(const sign::SignatureInfo& info) {
        std::string logged;
        frame(info, &logged);
        frame(info, &logged);
        return logged;
    }

    // Moves the pointer over the window until the item `label` is hovered,
    // then clicks it; the action of the click's frames.
    std::optional<SignatureRowAction> click(const sign::SignatureInfo& info,
                                            const std::string& label) {
        // Must come before the GetID calls: window_ is null until a frame has been drawn.
        frame(info);
        // A button's identity, or a label's.
        const ImGuiID button = window_->GetID((label + "##button").c_str());
        // Both IDs are hashed from the window's root, so an item drawn inside a PushID scope would
        // not match either of them.
        const ImGuiID text = window_->GetID(label.c_str());
        ImGuiIO& io = ImGui::GetIO();
        // Tries 100 rows of 56 positions, drawing a frame at each. An item under 4 pixels high or
        // 16 wide can slip between the steps, and one lying wholly below y = 400 is reported as
        // missing although the window is 700 high.
        for (float y = 2.0f; y < 400.0f; y += 4.0f) {
            for (float x = 4.0f; x < 900.0f; x += 16.0f) {
                io.MousePos = ImVec2(x, y);
                frame(info);
                // Read after the frame, because the items set HoveredId while they are drawn and
                // ImGui clears it only when the next frame starts.
                const ImGuiID hovered = ImGui::GetCurrentContext()->HoveredId;
                if (hovered != button && hovered != text) continue;
                // Press and release need a frame each, since ImGui sees a click as a change
                // between frames. An action from either frame counts, the release winning, and the
                // button is up again before the next click() starts.
                io.MouseDown[0] = true;
                std::optional<SignatureRowAction> action = frame(info);
                io.MouseDown[0] = false;
                if (auto released = frame(info)) action = released;
                return action;
            }
        }
        // This failure does not stop the test by itself; the empty result then fails the caller's
        // ASSERT_TRUE, which does.
        ADD_FAILURE() << "no item " << label;
        return std::nullopt;
    }

  private:
    testing::HeadlessImGui imgui_{install_fonts(0)};
    ImGuiWindow* window_ = nullptr;
};

// The order of the fields matters: `made` is built from folder.path(), so the folder has to be
// constructed first.
struct SignedId {
    TestFolder folder;
    testing::MutoolSigned made = testing::mutool_signed(folder.path());
};

// Made on the first call and shared by the tests, because each build runs openssl and mutool as
// separate programs. The object is never destroyed, so the reference stays good until the process
// ends.
const SignedId& signed_id() {
    static const SignedId* id = new SignedId;
    return *id;
}

// The values here are the ones the tests look for later: signed_length 4321 comes back as the
// `end` of OpenSignedVersion, and revision 2 as its revision. Without a signer, the certificate
// and the chain keep their defaults.
sign::SignatureInfo signed_row(sign::SignatureStatus status, bool with_signer) {
    sign::SignatureInfo info;
    info.field_name = "form.sig";
    info.is_signed = true;
    info.status = status;
    info.revision = 2;
    info.signed_length = 4321;
    info.reason = "Approved";
    // Counted from zero: 1 is shown as "page 2", and GoToPage carries it back as 1.
    info.page_index = 1;
    if (with_signer) {
        info.signer_cert = signed_id().made.certificate;
        info.chain = {signed_id().made.certificate};
    }
    return info;
}

bool row_shows(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The trust button needs both an Unknown verdict and a signer certificate. The last case has the
// verdict without the certificate, so it catches a row that looks at the status alone.
TEST(SignatureRows, HeadingDetailsAndButtonsFollowTheVerdictAndTheSigner) {
    RowFrames frames;
    const struct {
        sign::SignatureStatus status;
        bool signer;
        const char* heading;
        bool offers_trust;
    } cases[] = {
        {sign::SignatureStatus::Valid, true, "Signature is valid:", false},
        {sign::SignatureStatus::Unknown, true, "Signature validity is UNKNOWN:", true},
        {sign::SignatureStatus::Invalid, true, "Signature is INVALID:", false},
        {sign::SignatureStatus::Unknown, false, "Signature validity is UNKNOWN:", false},
    };
    for (const auto& c : cases) {
        const std::string text = frames.text(signed_row(c.status, c.signer));
        // Adds the row's whole text to the message of a check that fails in this pass of the loop.
        SCOPED_TRACE(text);
        EXPECT_TRUE(row_shows(text, c.heading));
        EXPECT_TRUE(row_shows(text, "Signature Details"));
        EXPECT_TRUE(row_shows(text, "Reason: Approved"));
        EXPECT_TRUE(row_shows(text, "Field: form.sig on page 2"));
        // Comparing with the flag also checks absence: the button must be missing wherever
        // offers_trust is false.
        EXPECT_EQ(row_shows(text, "Add to trusted certificates"), c.offers_trust);
        EXPECT_TRUE(row_shows(text, "View signed version"));
        EXPECT_EQ(row_shows(text, "Show certificate…"), c.signer);
        EXPECT_EQ(row_shows(text, "Export certificate…"), c.signer);
        EXPECT_EQ(row_shows(text, "Signer: CN=Mu Signer"), c.signer);
        // The certificate is self-signed with mutool_signed's default subject, so the issuer and
        // the signer have the same name.
        EXPECT_EQ(row_shows(text, "Issued by: CN=Mu Signer"), c.signer);
        EXPECT_FALSE(row_shows(text, "Sign this field…"));
    }
    sign::SignatureInfo unsigned_field;
    unsigned_field.field_name = "approval";
    const std::string text = frames.text(unsigned_field);
    EXPECT_TRUE(row_shows(text, "Sign this field…"));
    EXPECT_FALSE(row_shows(text, "Signature Details"));
    EXPECT_FALSE(row_shows(text, "View signed version"));
}

TEST(SignatureRows, AFieldWithoutAKnownPageShowsItsNameAsADetail) {
    RowFrames frames;
    sign::SignatureInfo info = signed_row(sign::SignatureStatus::Valid, false);
    // "Field: form.sig" is also the start of the line with a page, so only the check that "on
    // page" is absent tells the two forms apart.
    info.page_index.reset();
    const std::string text = frames.text(info);
    EXPECT_TRUE(row_shows(text, "Field: form.sig")) << text;
    EXPECT_FALSE(row_shows(text, "on page")) << text;
}

// Uses the Unknown verdict with a signer because that combination offers all the buttons of a
// signed row that are clicked here.
TEST(SignatureRows, EachClickAsksForItsAction) {
    RowFrames frames;
    const sign::Certificate& signer = signed_id().made.certificate;
    sign::SignatureInfo info = signed_row(sign::SignatureStatus::Unknown, true);
    // A second certificate, and the signer's own again, which the viewer
    // must not list twice.
    sign::Certificate other = signer;
    // One extra DER byte makes this copy a different certificate while its other fields still
    // equal the signer's.
    other.der.push_back(0);
    // Three entries must come out as two, in the order of first appearance: signer, then other.
    info.chain = {signer, other, signer};

    auto trust = frames.click(info, "Add to trusted certificates");
    // Stops the test before the std::get below could read an empty optional or throw on the wrong
    // alternative.
    ASSERT_TRUE(trust && std::holds_alternative<signing::TrustCertificate>(*trust));
    EXPECT_EQ(std::get<signing::TrustCertificate>(*trust).certificate, signer);

    auto version = frames.click(info, "View signed version");
    ASSERT_TRUE(version && std::holds_alternative<signing::OpenSignedVersion>(*version));
    EXPECT_EQ(std::get<signing::OpenSignedVersion>(*version).end, 4321u);
    EXPECT_EQ(std::get<signing::OpenSignedVersion>(*version).revision, 2u);

    auto show = frames.click(info, "Show certificate…");
    ASSERT_TRUE(show && std::holds_alternative<signing::ShowCertificates>(*show));
    const auto& listed = std::get<signing::ShowCertificates>(*show).certificates;
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0], signer);
    EXPECT_EQ(listed[1], other);

    auto exported = frames.click(info, "Export certificate…");
    ASSERT_TRUE(exported && std::holds_alternative<signing::ExportCertificate>(*exported));
    EXPECT_EQ(std::get<signing::ExportCertificate>(*exported).certificate, signer);

    auto page = frames.click(info, "Field: form.sig on page 2");
    ASSERT_TRUE(page && std::holds_alternative<signing::GoToPage>(*page));
    EXPECT_EQ(std::get<signing::GoToPage>(*page).page, 1u);

    sign::SignatureInfo unsigned_field;
    unsigned_field.field_name = "approval";
    auto sign_it = frames.click(unsigned_field, "Sign this field…");
    ASSERT_TRUE(sign_it && std::holds_alternative<signing::SignField>(*sign_it));
    EXPECT_EQ(std::get<signing::SignField>(*sign_it).field, "approval");
}

}  // namespace
}  // namespace ts::ui
