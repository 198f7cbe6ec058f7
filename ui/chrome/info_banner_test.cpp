/*
 * Checks the information banner in three steps: which facts are read from a session, which single
 * message the facts lead to, and what the row's requests change in the app. The first tests pass
 * hand-made facts to banner_message; later ones open written PDF files, so banner_facts and
 * banner_text are covered as well. The request tests call apply_banner_requests directly and read
 * app.requests and the tab afterwards. The last two draw real frames and measure the banner's
 * lines, its height and the room it takes from the pages.
 */
#include "ui/chrome/info_banner.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>

#include "ui/canvas/documents.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/one_page_app.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"
#include "ui/theme/palette.hpp"
#include "ui/theme/testing/widget_frame.hpp"
#include "xfa/testing/dynamic_forms.hpp"

namespace ts::ui {
namespace {

TEST(InfoBanner, OneMessageForTheMostPressingFact) {
    // Cases that set several facts fix the order: the lock wins over the bandage, and the bandage
    // over the terminal icon. Preparing a form silences only the form-field message, so a secured
    // document still shows its lock.
    struct Case {
        BannerFacts facts;
        std::optional<std::string_view> icon;
    } cases[] = {
        {{}, std::nullopt},
        {{.form_fields = true}, "text-cursor-input"},
        {{.form_fields = true, .preparing_form = true}, std::nullopt},
        {{.form_fields = true, .secured = true, .preparing_form = true}, "lock"},
        {{.form_fields = true, .xfa_form = true}, "file-code"},
        {{.secured = true, .repaired = true}, "lock"},
        {{.repaired = true, .scripts_not_run = true}, "bandage"},
        {{.scripts_not_run = true}, "square-terminal"},
    };
    for (const Case& c : cases) {
        const auto message = banner_message(c.facts);
        ASSERT_EQ(message.has_value(), c.icon.has_value());
        // Both sides are known to be empty here, and reading through an empty optional would be
        // undefined.
        if (!message) continue;
        EXPECT_EQ(message->icon, *c.icon);
        EXPECT_FALSE(message->text.empty());
        EXPECT_EQ(message->text.back(), '.') << "one short sentence";
    }
}

TEST(InfoBanner, FactsOfRealFiles) {
    TestFolder folder;
    App app = default_app();
    // Each call adds a tab to the same app, so the file just opened is the last tab.
    const auto facts_of = [&](const std::string& path) {
        open_paths(area_scope(app), path);
        EXPECT_FALSE(app.documents.tabs.empty()) << path;
        const engine::Session* session = tab_session(app.documents, app.documents.tabs.size() - 1);
        return session ? banner_facts(*session) : BannerFacts{};
    };
    const BannerFacts plain = facts_of(testing::write_pdf(folder.path() / "plain.pdf"));
    EXPECT_FALSE(banner_message(plain));

    const auto bytes = testing::pdf_bytes(2);
    std::string damaged(bytes.begin(), bytes.end());
    // "startxref\n" is ten characters long, so the replacement starts at the first digit of the
    // last cross-reference offset. Three characters replace three, which leaves the file's length
    // and every other byte in place while the offset no longer leads to the table.
    damaged.replace(damaged.rfind("startxref\n") + 10, 3, "999");
    const BannerFacts repaired =
        facts_of(testing::write_file(folder.path() / "damaged.pdf", damaged));
    EXPECT_TRUE(repaired.repaired);
    EXPECT_FALSE(repaired.secured);
    EXPECT_EQ(banner_message(repaired)->icon, "bandage");

    const BannerFacts secured = facts_of(
        testing::write_protected_pdf(folder.path() / "secured.pdf", "", "owner", "--modify=none"));
    EXPECT_TRUE(secured.secured);
    // The icon alone would not reveal a wrong repaired fact, because the lock is chosen before the
    // bandage.
    EXPECT_FALSE(secured.repaired);
    EXPECT_EQ(banner_message(secured)->icon, "lock");
}

// An XFA form that is not shown as its author made it says why in its
// banner, and what the user can still do.
TEST(InfoBanner, AnXfaFormSaysWhyItIsNotShownAsMade) {
    TestFolder folder;
    App app = default_app();
    // Gives an empty string both without a session and without a message, so either one fails the
    // comparisons with a full sentence below.
    const auto banner_of = [&](const std::string& name,
                               const std::map<std::uint32_t, std::string>& objects) {
        open_paths(area_scope(app),
                   testing::write_file(folder.path() / name, xfa::testing::pdf_text(objects)));
        EXPECT_FALSE(app.documents.tabs.empty()) << name;
        const engine::Session* session = tab_session(app.documents, app.documents.tabs.size() - 1);
        if (!session) return std::string();
        const BannerFacts facts = banner_facts(*session);
        const std::optional<BannerMessage> message = banner_message(facts);
        return message ? banner_text(*message, facts) : std::string();
    };
    EXPECT_EQ(banner_of("sound.pdf", xfa::testing::dynamic_form_objects()),
              "This document contains an XFA form.");
    // The closing tag Nome does not match Name, so the data is not well-formed XML while the
    // template stays usable. Only the start of the text is compared, since the parser's own detail
    // follows it.
    const std::string damaged =
        banner_of("damaged-data.pdf", xfa::testing::dynamic_form_objects(
                                          xfa::testing::kHelloTemplate, "<form1><Name>Ada</Nome>"));
    EXPECT_TRUE(
        damaged.starts_with("This document contains an XFA form, but the form's data "
                            "could not be read: the datasets packet: "))
        << damaged;
    auto without_template = xfa::testing::dynamic_form_objects();
    // Object 5 now holds a packet with a config element and no template, so there is nothing to
    // lay out.
    without_template[5] = xfa::testing::stream_body("", "<xdp:xdp><config/></xdp:xdp>");
    EXPECT_EQ(banner_of("no-template.pdf", without_template),
              "This document contains an XFA form, but it could not be laid out (the XFA template "
              "could not be read: the XFA packets hold no template). You can still export its "
              "data.");
    // The two forms with problems still open as tabs of their own, next to the sound one.
    EXPECT_EQ(app.documents.tabs.size(), 3u);
}

// "Form fields you can fill in" names fields to fill: a signature field
// (the only field of a signed document) or a button makes no such banner.
TEST(InfoBanner, OnlyFieldsToFillInMakeTheFormBanner) {
    const struct {
        const char* what;
        forms::NewFieldKind kind;
        bool banner;
    } cases[] = {
        {"a text field", {forms::NewFieldKind::Text{}}, true},
        {"a check box", {forms::NewFieldKind::CheckBox{}}, true},
        {"a signature field", {forms::NewFieldKind::Signature{}}, false},
        {"a button", {forms::NewFieldKind::Button{"Print"}}, false},
    };
    for (const auto& c : cases) {
        // A new app for each case: a text field left from an earlier one would keep form_fields
        // true for the signature and the button.
        testing::OnePageApp one;
        ASSERT_TRUE(apply_edit(edit_scope(one.app),
                               engine::edits::AddField{"field", c.kind, 0, {10, 10, 90, 30}}))
            << c.what;
        EXPECT_EQ(banner_facts(one.session()).form_fields, c.banner) << c.what;
    }
}

TEST(InfoBanner, EveryRequestDoesWhatItNames) {
    // The highlight member is compared only when the request carries a highlight value. Security
    // and details both open Properties and differ in the payload, 2 against 4.
    struct Case {
        const char* name;
        BannerRequests requests;
        std::optional<std::pair<Dialog, std::uint8_t>> dialog;  // kind, payload
        bool highlight = false;
        std::uint64_t details_shown = 0;
    } cases[] = {
        {"nothing", {}, std::nullopt},
        {"highlight on", {.highlight = 1}, std::nullopt, true},
        {"highlight off", {.highlight = 0}, std::nullopt, false},
        {"security settings",
         {.highlight = {}, .security = true},
         std::pair{Dialog::Properties, 2}},
        {"details", {.highlight = {}, .details = true}, std::pair{Dialog::Properties, 4}, false, 1},
        {"console", {.highlight = {}, .console = true}, std::pair{Dialog::JsConsole, 0}},
    };
    for (const Case& c : cases) {
        App app = default_app();
        // The optional is tested for presence here, not for its value, so a request of 0 counts as
        // true. "Highlight on" thus starts from false and "highlight off" from true, and a request
        // that did nothing would fail either case.
        app.documents.default_view.highlight_fields =
            !c.highlight && c.requests.highlight;  // the opposite first
        app.documents.tabs.push_back(new_tab(1, {}, {}));
        apply_banner_requests(area_scope(app), 0, c.requests);
        ASSERT_EQ(app.requests.dialog.has_value(), c.dialog.has_value()) << c.name;
        if (c.dialog) {
            EXPECT_EQ(app.requests.dialog->kind, c.dialog->first) << c.name;
            EXPECT_EQ(app.requests.dialog->payload, c.dialog->second) << c.name;
        }
        if (c.requests.highlight) {
            // The request must reach the default view and the open tab alike.
            EXPECT_EQ(app.documents.default_view.highlight_fields, c.highlight) << c.name;
            EXPECT_EQ(app.documents.tabs[0].highlight_fields, c.highlight) << c.name;
        }
        EXPECT_FALSE(app.requests.permissions_request) << c.name;
        // Only the details request raises the tab's counter, from 0 to 1.
        EXPECT_EQ(app.documents.tabs[0].banner_details_shown, c.details_shown) << c.name;
    }
}

TEST(InfoBanner, UnlockAsksForTheShownDocumentsPermissionsPassword) {
    TestFolder folder;
    App app = default_app();
    open_paths(area_scope(app), testing::write_protected_pdf(folder.path() / "locked.pdf", "",
                                                             "owner", "--modify=none"));
    ASSERT_EQ(app.documents.tabs.size(), 1u);
    apply_banner_requests(area_scope(app), 0, {.highlight = {}, .unlock = true});
    ASSERT_TRUE(app.requests.permissions_request);
    // The request carries the id of the tab's document, which ties the password to the right file.
    EXPECT_EQ(app.requests.permissions_request->document, app.documents.tabs[0].document_id);
    EXPECT_EQ(app.requests.permissions_request->name, "locked.pdf");
}

// The message wraps in the width the buttons leave it, and the banner
// grows once its lines need more than the button row; with less than 120
// points it keeps one line.
TEST(InfoBanner, ALongMessageWrapsAndANarrowOneKeepsOneLine) {
    struct Case {
        const char* what;
        float width;
        int lines;
    };
    for (const Case& c :
         {Case{"wide", 1000, 1}, Case{"two lines in the row", 400, 2},
          Case{"three lines, the banner taller", 320, 3}, Case{"under 120 points", 260, 1}}) {
        SCOPED_TRACE(c.what);
        testing::WidgetFrame ui(false, ImVec2(c.width, 200));
        App app = default_app();
        engine::Session session;
        session.structure.inspected.encrypted = true;  // the longest message
        const DocumentId id = engine::add_session(app.documents.engine, std::move(session));
        app.documents.tabs.push_back(new_tab(id, {}, app.documents.default_view));
        float top = 0, height = 0, line = 0;
        ui.frame([&] {
            top = ImGui::GetCursorScreenPos().y;
            show_info_banner(area_scope(app), 0);
            // The cursor's advance is the height the banner takes from the layout, whatever it
            // paints.
            height = ImGui::GetCursorScreenPos().y - top;
            line = ImGui::GetTextLineHeight();
        });
        // The message's glyphs, from the top of the first line's to the
        // bottom of the last line's.
        const ImU32 colour = to_imgui(theme_palette(ImGui::GetCurrentContext()).text_secondary);
        // The bounds start reversed, so a frame without any vertex in the message's colour fails
        // the assertion below instead of counting as one line. Anything else drawn in that colour
        // would stretch the span.
        float first = FLT_MAX, last = -FLT_MAX;
        const ImDrawData& data = *ImGui::GetDrawData();
        for (int l = 0; l < data.CmdListsCount; ++l)
            for (const ImDrawVert& v : data.CmdLists[l]->VtxBuffer)
                if (v.col == colour) {
                    first = std::min(first, v.pos.y);
                    last = std::max(last, v.pos.y);
                }
        ASSERT_LT(first, last) << "the message is drawn";
        // Glyphs are a little shorter than their line, so n lines span more than n - 1 line
        // heights but less than n. With a line height of 15, two lines may span 27: 27 / 15 is cut
        // to 1, and adding 1 gives 2.
        EXPECT_EQ(static_cast<int>((last - first) / line) + 1, c.lines);
        // The button row keeps 32 points as the minimum. With a line height of 15, two lines need
        // 30 and leave it at 32, while three need 45 and make the banner taller.
        EXPECT_EQ(height, std::max(32.0f, c.lines * line));
        if (c.lines == 1) {
            EXPECT_GE(first - top, (32.0f - line) / 2) << "one line stands mid-row";
        }
    }
}

TEST(InfoBanner, ShownAboveThePagesUntilDismissed) {
    AppFrames frames;
    frames.add_document("plain.pdf");
    frames.app.documents.active_tab = 0;
    frames.start();
    const float without = frames.app.documents.tabs[0].view.viewport_size.height;
    // The fact is set on the live session after the first measurement, and one more frame must be
    // enough for the banner to appear.
    frames.app.documents.engine.sessions[0].scripts_off = true;
    frames.frame();
    const float with = frames.app.documents.tabs[0].view.viewport_size.height;
    EXPECT_LT(with, without) << "the banner takes a row above the pages";
    // The scripts_off fact stays set, so the dismissal alone has to hide the banner and give back
    // its whole height.
    frames.app.documents.tabs[0].banner_dismissed = true;
    frames.frame();
    EXPECT_EQ(frames.app.documents.tabs[0].view.viewport_size.height, without);
}

}  // namespace
}  // namespace ts::ui
