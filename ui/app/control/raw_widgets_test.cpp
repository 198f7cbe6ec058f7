// ImGui's own widgets in the automation tree, in real dialogs and menus of
// the program: listed by "ui.inspect" with their states, and acted on by
// "ui.click" and "ui.type" like a user's clicks and typing.
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <optional>
#include <string>

#include "ui/app/app.hpp"
#include "ui/app/control/testing/controlled_app.hpp"
#include "ui/dialogs/extract_dialog.hpp"
#include "ui/testing/one_page_app.hpp"

namespace ts::ui {
namespace {

using nlohmann::json;
using testing::ControlledApp;

// The widgets that "ui.inspect" lists for the filters.
json listed(ControlledApp& c, json filters) {
    // One frame is drawn before the answer is read, so this suits requests that are answered in
    // the frame that handles them. Anything that spans several frames goes through acted()
    // instead.
    const ControlAnswer answer = c.ask("ui.inspect", std::move(filters));
    EXPECT_TRUE(answer) << answer.error();
    // A failed request has already been recorded by the EXPECT above. The empty array lets callers
    // loop over it or read its size without a second check.
    return answer ? answer->at("widgets") : json::array();
}

// Sends an input request and draws frames until it is answered, since a click or typing may need
// more than the one frame that ask() draws. After 12 frames without an answer the test is marked
// failed and an error answer is returned, so callers can still test it and print its error().
ControlAnswer acted(ControlledApp& c, std::string method, json params) {
    auto answer = c.send(std::move(method), std::move(params));
    const auto got = c.answer_within(answer, 12);
    EXPECT_TRUE(got.has_value()) << "no answer within 12 frames";
    return got.value_or(std::unexpected(std::string("no answer")));
}

// Opens a document with one text page before the dialog, because the dialog works on an open
// document. The frames drawn after opening it let its widgets appear in the tree before a test
// body asks for them.
struct ExtractDialogOpen : ::testing::Test {
    ControlledApp c;
    ExtractDialogOpen() {
        testing::open_one_text_page(c.app());
        c.frame();
        open_extract_pages_dialog(c.app().documents, c.app().dialogs, c.app().requests);
        c.frame();
        c.frame();
    }
    // A reference to the program's live record, not a copy, so a read after a click sees what the
    // click changed.
    ExtractDialogState& state() { return c.app().dialogs.dialog_states.extract; }
};

TEST_F(ExtractDialogOpen, ItsCheckBoxesAreListedAndAClickTicksOne) {
    // The checks below rely on this order and count: box 0 is the delete option and box 1 the
    // separate files option.
    const json boxes = listed(c, {{"role", "checkbox"}});
    ASSERT_EQ(boxes.size(), 2u) << boxes.dump();
    EXPECT_EQ(boxes[0].at("label"), "Delete pages after extracting");
    EXPECT_EQ(boxes[1].at("label"), "Extract pages as separate files");
    for (const json& box : boxes) {
        EXPECT_EQ(box.at("toggled"), "false");
        EXPECT_EQ(box.at("enabled"), true);
        EXPECT_EQ(box.at("clickable"), true);
        const json& rect = box.at("rect");
        ASSERT_EQ(rect.size(), 4u);
        // The rect is ordered min x, min y, max x, max y, so strict comparisons on both axes prove
        // that the box has an area to click.
        EXPECT_LT(rect[0].get<double>(), rect[2].get<double>());
        EXPECT_LT(rect[1].get<double>(), rect[3].get<double>());
        EXPECT_GE(box.at("depth").get<int>(), 2) << "under the dialog's window";
    }
    // The label is sent in lower case while the answer gives it as drawn: labels match without
    // regard to case.
    const ControlAnswer clicked =
        acted(c, "ui.click", {{"label", "delete pages after extracting"}});
    ASSERT_TRUE(clicked) << clicked.error();
    EXPECT_EQ(clicked->at("label"), "Delete pages after extracting");
    // Both options are read, to show that the click changed the box it named and left its
    // neighbour alone.
    EXPECT_TRUE(state().extract_delete);
    EXPECT_FALSE(state().extract_separate);
    // Listed afresh, because `boxes` is a snapshot from before the click and still says "false".
    EXPECT_EQ(listed(c, {{"role", "checkbox"}})[0].at("toggled"), "true");
}

// The field whose text is `value`, among the dialog's and the view bar's.
std::optional<std::string> field_holding(ControlledApp& c, const std::string& value) {
    std::optional<std::string> id;
    for (const json& field : listed(c, {{"role", "textinput"}})) {
        // A field may be listed without a "value" key, as a password field is. The default text
        // keeps the lookup from throwing there.
        if (field.value("value", "") != value) continue;
        // Two matches would make the id ambiguous, so the second one fails the test; the loop
        // still goes on and the last match is returned.
        EXPECT_FALSE(id) << "two fields hold " << value;
        id = field.at("id");
    }
    return id;
}

TEST_F(ExtractDialogOpen, ItsNameFieldTakesAClickAndTyping) {
    // Pins the name the dialog starts with, since the field is found by that text on the next
    // line.
    ASSERT_EQ(state().extract_base_name, "a");
    const std::optional<std::string> found = field_holding(c, "a");
    ASSERT_TRUE(found);
    const std::string id = *found;
    const ControlAnswer clicked = acted(c, "ui.click", {{"id", id}});
    ASSERT_TRUE(clicked) << clicked.error();
    // The tree gives a widget's id as decimal text. Parsed back to a number, it equals ImGui's own
    // id for the active widget.
    EXPECT_EQ(ImGui::GetActiveID(), std::stoull(id)) << "the field has the keyboard";
    ASSERT_TRUE(acted(c, "ui.type", {{"text", "chapter"}}));
    // A field taken by a click of the keyboard kind starts with its text selected.
    EXPECT_EQ(state().extract_base_name, "chapter");
    // The id stays the same when the field's text changes, so a client can keep using an id it has
    // already looked up.
    EXPECT_EQ(field_holding(c, "chapter"), id);
}

// A combo box shows its choice as its value; a click opens its list, whose
// rows say which one is selected, and a click on a row chooses it.
TEST(ControlRawWidgets, ARotateDialogsComboBoxAndRadioButtonsTakeClicks) {
    ControlledApp c;
    testing::open_one_text_page(c.app());
    c.frame();
    // The dialog is requested through the same record the program reads, without going through a
    // menu. The two frames after it open and draw it.
    c.app().requests.dialog = DialogKind{Dialog::RotatePages, 0};
    c.frame();
    c.frame();
    RotatePagesState& state = c.app().dialogs.dialog_states.rotate_pages;
    // The query matches the combo box by the choice it shows now. The listing is kept because its
    // id is needed again once that choice has changed.
    const json direction = listed(c, {{"role", "combobox"}, {"query", "clockwise 90 degrees"}});
    ASSERT_EQ(direction.size(), 1u) << listed(c, {{"role", "combobox"}}).dump();
    EXPECT_EQ(direction[0].at("value"), "Clockwise 90 degrees");
    EXPECT_TRUE(listed(c, {{"role", "listitem"}, {"query", "180 degrees"}}).empty())
        << "the list is closed";

    // Opening the list puts its rows into the tree, where the query before this click found none.
    ASSERT_TRUE(acted(c, "ui.click", {{"id", direction[0].at("id")}}));
    const json rows = listed(c, {{"role", "listitem"}, {"query", "degrees"}});
    // All three rows contain "degrees", so the query returns the whole list in drawn order, with
    // the current choice at row 0.
    ASSERT_EQ(rows.size(), 3u) << rows.dump();
    EXPECT_EQ(rows[0].at("label"), "Clockwise 90 degrees");
    EXPECT_EQ(rows[0].at("selected"), true);
    EXPECT_EQ(rows[2].at("label"), "180 degrees");
    EXPECT_EQ(rows[2].at("selected"), false);
    ASSERT_TRUE(acted(c, "ui.click", {{"id", rows[2].at("id")}}));
    EXPECT_EQ(state.rotate_degrees, 180);
    // Looked up by id rather than by the earlier query: the box now shows "180 degrees" and would
    // no longer match "clockwise 90 degrees". If the id were gone, `shown` would stay null and the
    // comparison would fail.
    json shown;
    for (const json& combo : listed(c, {{"role", "combobox"}}))
        if (combo.at("id") == direction[0].at("id")) shown = combo.at("value");
    EXPECT_EQ(shown, "180 degrees");

    const json radios = listed(c, {{"role", "radiobutton"}});
    ASSERT_GE(radios.size(), 2u) << radios.dump();
    // The first radio button starts out chosen, so the click has to go to the second one to prove
    // a change. It moves the choice from 0 to 1.
    EXPECT_EQ(radios[0].at("toggled"), "true");
    EXPECT_EQ(radios[1].at("toggled"), "false");
    ASSERT_TRUE(acted(c, "ui.click", {{"id", radios[1].at("id")}}));
    EXPECT_EQ(state.rotate_page_choice, 1);
}

TEST(ControlRawWidgets, TheMenusAndTheirItemsAreListedAndAnItemRunsItsCommand) {
    ControlledApp c;
    // The menus are behind the "Menu" button, so it has to be clicked before they can be listed.
    ASSERT_TRUE(acted(c, "ui.click", {{"label", "Menu"}}));
    const json menus = listed(c, {{"role", "menu"}});
    std::vector<std::string> labels;
    for (const json& menu : menus) labels.push_back(menu.at("label"));
    // Compares the whole list, so a missing, extra or reordered menu fails here.
    EXPECT_EQ(labels, (std::vector<std::string>{"File", "Edit", "Pages", "View", "Help"}));

    ASSERT_TRUE(acted(c, "ui.click", {{"label", "Help"}}));
    const json items = listed(c, {{"role", "menuitem"}, {"query", "keyboard shortcuts"}});
    ASSERT_EQ(items.size(), 1u) << listed(c, {{"role", "menuitem"}}).dump();
    EXPECT_EQ(items[0].at("label"), "Keyboard shortcuts");
    EXPECT_EQ(items[0].at("enabled"), true);
    EXPECT_TRUE(listed(c, {{"role", "menuitem"}, {"query", "find"}}).empty())
        << "Find is in the Edit menu, which is closed";

    // The tab strip's button of that name is listed too: the item by its id.
    ASSERT_TRUE(acted(c, "ui.click", {{"id", items[0].at("id")}}));
    // Asserted before the next line dereferences the optional.
    ASSERT_TRUE(c.app().requests.dialog);
    EXPECT_EQ(c.app().requests.dialog->kind, Dialog::Shortcuts);
}

TEST(ControlRawWidgets, ADisabledMenuItemIsListedDisabledAndRefusesAClick) {
    ControlledApp c;
    ASSERT_TRUE(acted(c, "ui.click", {{"label", "Menu"}}));
    // "Edit" also names the mode tab: the menu is clicked by its id.
    const ControlAnswer twice = c.ask("ui.click", {{"label", "Edit"}});
    // A label shared by two widgets is refused rather than resolved to the first, and the message
    // tells the client to use an id.
    EXPECT_EQ(twice.error(), "ui.click: 2 widgets are labelled \"Edit\"; click one by id");
    // The role filter leaves out the mode tab of the same name, so a single entry remains and its
    // id is unambiguous.
    const json edit = listed(c, {{"role", "menu"}, {"query", "edit"}});
    ASSERT_EQ(edit.size(), 1u);
    ASSERT_TRUE(acted(c, "ui.click", {{"id", edit[0].at("id")}}));
    const json find = listed(c, {{"role", "menuitem"}, {"query", "find…"}});
    ASSERT_EQ(find.size(), 1u) << listed(c, {{"role", "menuitem"}}).dump();
    // No page was opened in this test, which is what disables Find.
    EXPECT_EQ(find[0].at("enabled"), false) << "no document is open";
    EXPECT_EQ(find[0].at("description"), "Ctrl+F");
    const std::string id = find[0].at("id");
    // A disabled item is still listed, but clicking it gives an error that names both its id and
    // its label, not a click without effect.
    EXPECT_EQ(acted(c, "ui.click", {{"id", id}}).error(),
              "ui.click: widget " + id + " (Find…) is disabled");
}

// Typed text reaches the password, but the tree never shows it.
TEST(ControlRawWidgets, APasswordFieldIsListedWithoutItsText) {
    ControlledApp c;
    PasswordRequest request;
    request.name = "locked.pdf";
    // Puts the prompt up directly, so no encrypted file is needed.
    c.app().requests.password_request = std::move(request);
    c.frame();
    c.frame();
    // Typed without a click first: the field takes the keyboard by itself when the prompt opens.
    ASSERT_TRUE(acted(c, "ui.type", {{"text", "s3cret"}}));
    EXPECT_EQ(c.app().requests.password_request->password, "s3cret");
    const json fields = listed(c, {{"role", "textinput"}, {"query", "password"}});
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_EQ(fields[0].at("description"), "Password");
    // The key is absent altogether, so not even the length of the text can be read from the tree.
    EXPECT_FALSE(fields[0].contains("value"));
    EXPECT_EQ(fields[0].at("focused"), true);
    // The query must not match the hidden text either, or a client could test guesses by searching
    // for them.
    const ControlAnswer search = c.ask("ui.inspect", {{"query", "s3cret"}});
    EXPECT_EQ(search->at("count"), 0);
}

}  // namespace
}  // namespace ts::ui
