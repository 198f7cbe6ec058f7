// Form filling on the page through the App's frames: Tab order, check box
// and radio clicks, combo and list picks and a button's action, each change
// one undoable edit; the pointer shape over each widget; comments over
// widgets, the Hand tool and the text selection, which keep the pointer
// from the form or are kept from it.
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/testing/session_fixtures.hpp"
#include "forms/testing/page_form.hpp"
#include "ui/app/dispatcher.hpp"
#include "ui/canvas/page_mapping.hpp"
#include "ui/forms/field_editor.hpp"
#include "ui/forms/form_filling_step.hpp"
#include "ui/forms/form_keyboard_record.hpp"
#include "ui/testing/modal_windows.hpp"
#include "ui/testing/recorded_widgets.hpp"
#include "ui/toolkit/keyboard_focus.hpp"
#include "ui/toolkit/pointer.hpp"

namespace ts::ui {
namespace {

using Rect = std::array<float, 4>;
// These rectangles are in page units with y growing upwards and repeat the /Rect entries in
// kinds_form, so a widget moved there has to be moved here too.
constexpr Rect kFirst{20, 170, 90, 185};
constexpr Rect kCheck{110, 145, 125, 160};
constexpr Rect kRadioB{50, 120, 65, 135};
constexpr Rect kCombo{110, 120, 180, 135};
constexpr Rect kList{20, 40, 90, 98};  // 58 high: four rows of 13.8 below a 2 inset
constexpr Rect kReset{110, 70, 180, 90};
constexpr Rect kFixed{20, 187, 90, 198};   // read-only text
constexpr Rect kIdle{110, 187, 180, 198};  // a button without an action

// A one-page form with a widget of each kind the tests click. A rectangle or a state name changed
// here shows up in the expected values below: "Yes", "b", "l" and "o2" all come from these
// objects.
forms::testing::PageForm kinds_form() {
    using forms::testing::merged_widget;
    forms::testing::PageForm form;
    // The radio group stands in the field list as its parent, object 14, while the page's
    // annotations list its two buttons, 15 and 16, since the parent has no rectangle of its own.
    form.fields = "10 0 R 11 0 R 12 0 R 13 0 R 14 0 R 17 0 R 18 0 R 19 0 R 20 0 R 21 0 R";
    form.annots = "10 0 R 11 0 R 12 0 R 13 0 R 15 0 R 16 0 R 17 0 R 18 0 R 19 0 R 20 0 R 21 0 R";
    // Object 40 is an empty appearance shared by the check box and the radio buttons. What counts
    // is the name it is filed under in /AP /N: that name is the button's on state and becomes the
    // field's value.
    form.objects = {
        {10, merged_widget("first", "20 170 90 185", "/FT /Tx /V (one)")},
        {11, merged_widget("second", "110 170 180 185", "/FT /Tx")},
        {12, merged_widget("third", "20 145 90 160", "/FT /Tx")},
        {13, merged_widget("agree", "110 145 125 160",
                           "/FT /Btn /V /Off /AS /Off /AP << /N << /Yes 40 0 R >> >>")},
        {14, "<< /FT /Btn /Ff 32768 /T (colour) /Kids [15 0 R 16 0 R] >>"},
        {15,
         "<< /Type /Annot /Subtype /Widget /Parent 14 0 R /P 3 0 R /Rect [20 120 35 135] "
         "/AS /Off /AP << /N << /a 40 0 R >> >> >>"},
        {16,
         "<< /Type /Annot /Subtype /Widget /Parent 14 0 R /P 3 0 R /Rect [50 120 65 135] "
         "/AS /Off /AP << /N << /b 40 0 R >> >> >>"},
        {17, merged_widget("size", "110 120 180 135",
                           "/FT /Ch /Ff 131072 /Opt [[(s) (Small)] [(l) (Large)]]")},
        {18, merged_widget("pick", "20 40 90 98", "/FT /Ch /Opt [(o0) (o1) (o2) (o3) (o4) (o5)]")},
        {19, merged_widget("reset", "110 70 180 90", "/FT /Btn /Ff 65536 /A << /S /ResetForm >>")},
        {20, merged_widget("fixed", "20 187 90 198", "/FT /Tx /Ff 1 /V (set)")},
        {21, merged_widget("idle", "110 187 180 198", "/FT /Btn /Ff 65536")},
        {40, "<< /Type /XObject /Subtype /Form /BBox [0 0 15 15] /Length 0 >>"},
    };
    return form;
}

// Runs the whole App on a PDF held in memory, with one open tab. Tests act through simulated input
// and then read two places: the session for stored values and undo entries, the tab for the draft
// and the keyboard record, which are not stored yet.
struct FillingFrames : ::testing::Test {
    AppFrames frames;
    App& app = frames.app;
    engine::DocumentId id = 0;

    // The frames at the end are needed before a test can aim: on_screen works from the page
    // geometries of a drawn frame and fails while there are none.
    explicit FillingFrames(const std::string& pdf = kinds_form().pdf().finish()) {
        frames.start();
        id = engine::testing::open_in(app.documents.engine, engine::testing::shared(pdf));
        app.documents.tabs.push_back(
            new_tab(id, session_pages(session()), app.documents.default_view));
        app.documents.active_tab = 0;
        for (int i = 0; i < 4; ++i) frames.frame();
    }
    engine::Session& session() { return *engine::find_session(app.documents.engine, id); }
    DocumentTab& tab() { return app.documents.tabs[0]; }
    // Maps a rectangle on the first page to where that page was last drawn, so call it again after
    // anything that moves the page. The empty check returns early because front() on an empty list
    // is undefined.
    ViewRect on_screen(const Rect& rect) {
        const auto& geometries = tab().frame.area.page_geometries;
        EXPECT_FALSE(geometries.empty());
        if (geometries.empty()) return {};
        return to_page_fraction(geometries.front().second, tab().pages[0], rect);
    }
    // Reads the stored value, not the text being typed. The marker for an unknown name keeps a
    // misspelt field from passing as an empty one.
    std::vector<std::string> value(std::string_view name) {
        for (const forms::FormField& field : *session().form_fields)
            if (field.name == name) return field.value;
        return {"(missing)"};
    }
    void click(ViewPoint at) {
        testing::click_at(frames, {at.x, at.y});
        frames.frame();
    }
    void click(const Rect& rect) { click(on_screen(rect).centre()); }
    PointerShape shape_over(ViewPoint at) {
        frames.shell.move_pointer({at.x, at.y});
        frames.frame();
        frames.frame();
        return frame_pointer_shape(frames.shell.context().imgui());
    }
    // Shift reaches the App through press_shortcut alone, as press_key carries no modifier.
    // Leaving out the first call would turn a step back into a step forward.
    void tab_key(bool shift = false) {
        if (shift) frames.shell.press_shortcut(GLFW_KEY_TAB, GLFW_MOD_SHIFT);
        frames.shell.press_key(ImGuiKey_Tab);
        frames.frame();
        frames.frame();
    }
    // Speaks of fields with a text draft only: with the keyboard on a check box it is "-" as well,
    // so a test of that has to look at field_focus.
    std::string typed_field() { return tab().field_draft ? tab().field_draft->field_name : "-"; }
    std::string last_label() {
        return session().undo.empty() ? "-" : session().undo.back().label.text;
    }
};

// Walks first, second, third and back, then on to the check box. The undo count is the real check:
// of all the fields passed, only the one typed into may add an entry.
TEST_F(FillingFrames, TabAndShiftTabWalkTheFieldsInTabOrder) {
    click(kFirst);
    EXPECT_EQ(typed_field(), "first");
    tab_key();
    EXPECT_EQ(typed_field(), "second");
    testing::type_text(frames, "Zed");
    EXPECT_EQ(tab().field_draft ? tab().field_draft->text : "-", "Zed");
    tab_key();
    EXPECT_EQ(typed_field(), "third");
    ASSERT_EQ(session().undo.size(), 1u) << "leaving a typed field by Tab stores it";
    EXPECT_EQ(last_label(), "Fill in second");
    EXPECT_EQ(value("second"), std::vector<std::string>{"Zed"});
    // Going back leaves "third" without a change, so the count checked below stays at one.
    tab_key(true);
    EXPECT_EQ(typed_field(), "second");
    tab_key(true);
    EXPECT_EQ(typed_field(), "first");
    EXPECT_EQ(session().undo.size(), 1u) << "passing through unchanged fields stores nothing";

    // From the last text field Tab stands on the check box, where Space ticks it.
    tab_key();
    tab_key();
    tab_key();
    // Three Tabs from "first" lead over "second" and "third" to "agree". A check box opens no
    // draft, so the focus record is what shows where the keyboard stands.
    EXPECT_EQ(typed_field(), "-");
    ASSERT_TRUE(tool_record<FormKeyboardRecord>(tab()).field_focus);
    EXPECT_EQ(tool_record<FormKeyboardRecord>(tab()).field_focus->field, "agree");
    // Space stores "Yes", the name of the box's on state in the PDF, and not a general word for
    // ticked.
    frames.shell.press_key(ImGuiKey_Space);
    frames.frame();
    frames.frame();
    EXPECT_EQ(value("agree"), std::vector<std::string>{"Yes"});
    EXPECT_EQ(last_label(), "Fill in agree");
}

// Tab goes through the form's fields from the page, and on through the
// interface's controls from a control the user clicked: a keyboard user in
// a form is not held among its fields.
TEST_F(FillingFrames, TabFromAClickedControlGoesOnThroughTheControlsNotTheFields) {
    // Sends Tab by both routes, the window's key event and Dear ImGui's key, since this test is
    // about which of the two, the controls or the fields, takes it.
    const auto tab_press = [&] {
        frames.shell.press_shortcut(GLFW_KEY_TAB, 0);
        frames.shell.press_key(ImGuiKey_Tab);
        frames.frame();
        frames.frame();
    };
    // The recorded tree owns the nodes, and zoom_in points into it, so it has to outlive the click
    // below.
    const testing::RecordedWidgets widgets =
        testing::recorded_widgets(frames.shell.context().imgui(), [&] { frames.frame(); });
    const WidgetNode* zoom_in = nullptr;
    for (const auto& [id, node] : widgets.tree.nodes)
        if (node.label && node.label->starts_with("Zoom in")) zoom_in = &node;
    ASSERT_NE(zoom_in, nullptr);
    testing::click_at(frames, testing::centre_of(*zoom_in));
    frames.frame();
    tab_press();
    EXPECT_EQ(typed_field(), "-") << "Tab from the clicked button opened no field";
    EXPECT_TRUE(keyboard_focus_shown()) << "the ring stands on the control after it";

    // The counterpart to the check above: the same key press after a click on the page must move
    // to the next field, which shows that the place last clicked decides and not the key.
    click(kFirst);
    EXPECT_EQ(typed_field(), "first");
    tab_press();
    EXPECT_EQ(typed_field(), "second") << "from the page, Tab goes through the fields";
}

TEST_F(FillingFrames, ClicksToggleCheckBoxesAndRadioButtonsEachAsOneEdit) {
    struct Step {
        const Rect* widget;
        const char* field;
        std::vector<std::string> value;
    };
    // The steps build on one another and must stay in this order: the second click on a widget
    // finds it on and clears it. A cleared button reads as no value at all, not as "Off".
    const Step steps[] = {
        {&kCheck, "agree", {"Yes"}},
        {&kCheck, "agree", {}},
        {&kRadioB, "colour", {"b"}},
        {&kRadioB, "colour", {}},  // the button that is on turns the group off
    };
    std::size_t edits = 0;
    for (const Step& step : steps) {
        click(*step.widget);
        EXPECT_EQ(value(step.field), step.value) << step.field;
        // The count goes 1, 2, 3, 4: a click that stored nothing, or stored two edits, fails at
        // its own step.
        EXPECT_EQ(session().undo.size(), ++edits);
        EXPECT_EQ(last_label(), std::string("Fill in ") + step.field);
    }
    // The first undo takes back the fourth click, so the group is on "b" again; the second takes
    // back the third and leaves the group empty.
    ASSERT_TRUE(run_command(app, "edit.undo"));
    EXPECT_EQ(value("colour"), std::vector<std::string>{"b"});
    ASSERT_TRUE(run_command(app, "edit.undo"));
    EXPECT_TRUE(value("colour").empty());
}

TEST_F(FillingFrames, AComboOpensItsChoicesAndAListPicksTheClickedRow) {
    click(kCombo);
    ASSERT_TRUE(tool_record<FormKeyboardRecord>(tab()).open_choices);
    ImGuiWindow* list =
        testing::modal_window(frames, ("field-choices" + std::to_string(id)).c_str());
    ASSERT_NE(list, nullptr) << "the choices show below the combo box";
    // The choices are rows one text line high, spacing included, so 1.5 rows down is the middle of
    // the second. The start position is read from the window instead of being assumed, as the
    // popup's place depends on the layout.
    const float row = ImGui::GetTextLineHeightWithSpacing();
    const ImVec2 start = list->DC.CursorStartPos;
    click(ViewPoint{start.x + 10, start.y + row * 1.5f});  // "Large"
    EXPECT_FALSE(tool_record<FormKeyboardRecord>(tab()).open_choices);
    // The stored value is the option's export value "l", not the label "Large" that was clicked.
    EXPECT_EQ(value("size"), std::vector<std::string>{"l"});
    EXPECT_EQ(session().undo.size(), 1u);
    EXPECT_EQ(last_label(), "Fill in size");

    // Rows of 13.8 below an inset of 2: 2 + 2.5 rows down is the third row.
    const ViewRect shown = on_screen(kList);
    // Pixels per page unit, from the drawn height of the 58-unit box, so the row arithmetic below
    // holds at any zoom.
    const float per_unit = shown.height() / 58.0f;
    // 2 + 13.8 × 2.5 = 36.5 units below the top edge. The third row runs from 2 + 27.6 = 29.6 to
    // 43.4, so this is its middle and small rounding cannot reach a neighbour.
    click(ViewPoint{shown.centre().x, shown.min_y + (2.0f + 13.8f * 2.5f) * per_unit});
    EXPECT_EQ(value("pick"), std::vector<std::string>{"o2"});
    EXPECT_EQ(session().undo.size(), 2u);
    click(ViewPoint{shown.centre().x, shown.min_y + 1.0f * per_unit});  // the inset: nothing
    EXPECT_EQ(session().undo.size(), 2u);
    // Takes back the list pick, the later of the two edits.
    ASSERT_TRUE(run_command(app, "edit.undo"));
    EXPECT_TRUE(value("pick").empty());
}

// The box is ticked first so that the reset has something to clear. None of the fields has a
// default value, so resetting "agree" leaves it empty, and a single undo has to bring the tick
// back.
TEST_F(FillingFrames, AButtonRunsItsActionAsOneEdit) {
    click(kCheck);
    ASSERT_EQ(value("agree"), std::vector<std::string>{"Yes"});
    click(kReset);
    EXPECT_TRUE(value("agree").empty()) << "the reset-form action cleared the form";
    EXPECT_EQ(session().undo.size(), 2u);
    EXPECT_EQ(last_label(), "Clear form");
    ASSERT_TRUE(run_command(app, "edit.undo"));
    EXPECT_EQ(value("agree"), std::vector<std::string>{"Yes"});
}

// The two push buttons differ only in the action: the one with it shows the hand, the one without
// shows NotAllowed, so the user sees that a click would do nothing.
TEST_F(FillingFrames, EachWidgetShowsItsPointerShape) {
    const struct {
        const Rect* widget;
        PointerShape shape;
    } cases[] = {
        {&kFirst, PointerShape::Text},          {&kCheck, PointerShape::PointingHand},
        {&kRadioB, PointerShape::PointingHand}, {&kCombo, PointerShape::PointingHand},
        {&kList, PointerShape::PointingHand},   {&kReset, PointerShape::PointingHand},
        {&kFixed, PointerShape::NotAllowed},    {&kIdle, PointerShape::NotAllowed},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shape_over(on_screen(*c.widget).centre()), c.shape)
            << (*c.widget)[0] << ", " << (*c.widget)[1];
    // This spot is right of the list, which ends at 90, and below the reset button, which starts
    // at 70, so no widget is hit and the step leaves the shape alone.
    EXPECT_EQ(shape_over(on_screen({140, 40, 150, 50}).centre()), PointerShape::Default)
        << "the page between the widgets";
}

// Calls the function directly, with no App, to reach pairs of kind and flags that the form above
// lacks. Each row gives the shape with filling allowed and the one without.
TEST(FieldPointerShape, WithoutFillingEveryWidgetShowsNotAllowed) {
    using forms::FieldKind;
    const struct {
        FieldKind kind;
        std::uint32_t flags;
        bool action;
        PointerShape allowed;
        PointerShape refused;
    } cases[] = {
        {FieldKind::Text, 0, false, PointerShape::Text, PointerShape::NotAllowed},
        {FieldKind::Signature, 0, false, PointerShape::PointingHand, PointerShape::NotAllowed},
        {FieldKind::Signature, forms::kFlagReadOnly, false, PointerShape::PointingHand,
         PointerShape::NotAllowed},
        {FieldKind::CheckBox, forms::kFlagReadOnly, false, PointerShape::NotAllowed,
         PointerShape::NotAllowed},
        {FieldKind::PushButton, 0, true, PointerShape::PointingHand, PointerShape::NotAllowed},
        {FieldKind::PushButton, forms::kFlagReadOnly, true, PointerShape::NotAllowed,
         PointerShape::NotAllowed},
    };
    for (const auto& c : cases) {
        forms::FormField field;
        field.kind = c.kind;
        field.flags = c.flags;
        // Any action would do here: the shape depends on there being one, not on what it does.
        if (c.action) field.button_action = forms::ButtonAction{forms::ButtonAction::ResetForm{}};
        EXPECT_EQ(field_pointer_shape(field, true), c.allowed) << int(c.kind) << " " << c.flags;
        EXPECT_EQ(field_pointer_shape(field, false), c.refused) << int(c.kind) << " " << c.flags;
    }
}

// form_filling_step returns at once for a tool other than Select, so the Hand tool's own shape
// shows and the clicks reach neither the text field nor the check box.
TEST_F(FillingFrames, TheHandToolFillsNothing) {
    app.workspace.page_tool = PageTool::Hand;
    EXPECT_EQ(shape_over(on_screen(kFirst).centre()), PointerShape::Grab);
    click(kFirst);
    EXPECT_EQ(typed_field(), "-");
    click(kCheck);
    EXPECT_TRUE(value("agree").empty());
    EXPECT_TRUE(session().undo.empty());
}

// A sticky note over a check box and another over a text field, a highlight
// over a second text field, page text under a third and a line of it above
// the form.
constexpr Rect kBoxNote{22, 152, 38, 168};
// The note covers the right end of the field "noted", which runs from 60 to 180, so its centre
// lies over both the note and the field.
constexpr Rect kTextNote{150, 152, 166, 168};
// The field and the highlight share this rectangle exactly, so a click in it cannot miss either.
constexpr Rect kMarked{20, 110, 180, 130};
constexpr Rect kOverText{20, 60, 180, 80};
constexpr Rect kTextAbove{24, 184, 120, 190};

// The notes and the highlight come after the widgets in the annotation list, which puts them on
// top in drawing order. Without that overlap the tests could not tell who gets the pointer.
std::string commented_form() {
    using forms::testing::merged_widget;
    forms::testing::PageForm form;
    form.fields = "10 0 R 11 0 R 12 0 R 13 0 R";
    form.annots = "10 0 R 11 0 R 12 0 R 13 0 R 20 0 R 21 0 R 22 0 R";
    form.page_extra = "/Contents 30 0 R /Resources << /Font << /F1 31 0 R >> >>";
    form.objects = {
        {10, merged_widget("ticked", "20 150 40 170",
                           "/FT /Btn /V /Off /AS /Off /AP << /N << /Yes 40 0 R >> >>")},
        {11, merged_widget("noted", "60 150 180 170", "/FT /Tx")},
        {12, merged_widget("marked", "20 110 180 130", "/FT /Tx")},
        {13, merged_widget("over_text", "20 60 180 80", "/FT /Tx")},
        {20, "<< /Type /Annot /Subtype /Text /Rect [22 152 38 168] /Contents (box) >>"},
        {21, "<< /Type /Annot /Subtype /Text /Rect [150 152 166 168] /Contents (text) >>"},
        {22,
         "<< /Type /Annot /Subtype /Highlight /Rect [20 110 180 130] "
         "/QuadPoints [20 130 180 130 20 110 180 110] /C [1 1 0] >>"},
        {31, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"},
        {40, "<< /Type /XObject /Subtype /Form /BBox [0 0 15 15] /Length 0 >>"},
    };
    forms::testing::FormPdf pdf = form.pdf();
    // The second Td is relative to the first: 66 + 118 = 184, the baseline of the line above the
    // form and the lower edge of kTextAbove. The first line, at 66, runs through the field from 60
    // to 80.
    pdf.stream(30, "",
               "BT /F1 12 Tf 24 66 Td (Words lying under the field) Tj 0 118 Td (Words "
               "above the form) Tj ET");
    return pdf.finish();
}

struct CommentedFrames : FillingFrames {
    CommentedFrames() : FillingFrames(commented_form()) {}
    // Frames until the page's text has come from the render pool.
    bool page_text_arrived() {
        using namespace std::chrono_literals;
        // A reference to the tab's cache, not a copy, so the loop sees the text when a frame puts
        // it there.
        const auto& texts = tab().caches.page_texts;
        // Bounded, so a text that does not come fails the test instead of hanging it.
        for (int frame = 0; frame < 200 && !texts.contains(0); ++frame) {
            frames.shell.wait_for_next_frame(1s);
            frames.frame();
        }
        // An entry alone is not enough: it may hold no text or an empty one, and a drag over such
        // a page would select nothing for the wrong reason.
        return texts.contains(0) && texts.at(0) && !texts.at(0)->empty();
    }
};

TEST_F(CommentedFrames, AStickyNoteOverAWidgetTakesTheClickAndAHighlightLetsItThrough) {
    const struct {
        const Rect* at;
        const char* typed;  // the field opened, "-" none
        bool note_selected;
    } cases[] = {
        {&kBoxNote, "-", true},
        {&kTextNote, "-", true},
        {&kMarked, "marked", false},
    };
    for (const auto& c : cases) {
        // Cleared before each case, or the note selected by the case before would still count as
        // selected.
        tab().comment_selection.selected.reset();
        click(*c.at);
        EXPECT_EQ(typed_field(), c.typed) << (*c.at)[0] << ", " << (*c.at)[1];
        EXPECT_EQ(tab().comment_selection.selected.has_value(), c.note_selected)
            << (*c.at)[0] << ", " << (*c.at)[1];
        // The point (105, 95) lies between the fields at 60–80 and 110–130. Clicking it also
        // leaves the field "marked" after the last case, and the empty undo list below shows that
        // leaving it unchanged stores nothing.
        click(on_screen({100, 90, 110, 100}).centre());  // the page between the fields
    }
    EXPECT_TRUE(value("ticked").empty()) << "the box under the note stays clear";
    EXPECT_TRUE(session().undo.empty());
    EXPECT_EQ(shape_over(on_screen(kTextNote).centre()), PointerShape::Move)
        << "over the note its own pointer shows, not the field's";
    // A text markup does not keep the pointer, so the step goes on to the widget beneath it.
    EXPECT_EQ(shape_over(on_screen(kMarked).centre()), PointerShape::Text)
        << "over the highlight the field's pointer shows: the click is the field's";
}

TEST_F(CommentedFrames, ADragInsideATextFieldSelectsNoPageText) {
    // The text must be there before the drag, otherwise the first check would pass merely because
    // there was nothing to select.
    ASSERT_TRUE(page_text_arrived());
    const auto drag_across = [&](const Rect& rect) {
        const ViewRect r = on_screen(rect);
        // Starts and ends 4 pixels inside the rectangle, so the press falls within the field and
        // the pointer stays there for the whole drag.
        for (float x = r.min_x + 4; x <= r.max_x - 4; x += 12) {
            frames.shell.hold_pointer({x, r.centre().y});
            frames.frame();
        }
        frames.frame();
        frames.frame();
    };
    drag_across(kOverText);
    EXPECT_FALSE(tab().view.text_selection);
    // The same drag over the text above the form selects it.
    drag_across(kTextAbove);
    // The control for the check above: it shows that this gesture does select text, so the field
    // is what prevented it there.
    EXPECT_TRUE(tab().view.text_selection);
}

}  // namespace
}  // namespace ts::ui
