// The dialog window over real frames: its fixed widths, the close test,
// the outcome record and the decision after the window.
#include "ui/app/dialog_hub.hpp"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string_view>
#include <vector>

#include "ui/app/app.hpp"
#include "ui/app/dialog_outcome_step.hpp"
#include "ui/dialogs/about_dialog.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/testing/modal_windows.hpp"
#include "ui/testing/one_page_app.hpp"
#include "ui/testing/scoped_pseudo_language.hpp"
#include "ui/testing/text_layout_faults.hpp"
#include "ui/testing/untranslated_texts.hpp"
#include "ui/toolkit/keyboard_focus.hpp"
#include "ui/toolkit/widget_tree.hpp"
#include "ui/widgets/prompt_window.hpp"

namespace ts::ui {
namespace {

using testing::modal_window;

const ImVec2 kFirstTab(8.0f + 28.0f + 4.0f + 20.0f, 19.0f);

// The dialog itself, or an area inside it other than a text box's own
// (ImGui names that after the box's label, which every box here hides; its
// text may run on past its edge, as typing does).
bool checked_area(const ImGuiWindow* window, const ImGuiWindow* dialog) {
    const std::string_view name(window->Name);
    const std::size_t slash = name.rfind('/');
    if (slash != std::string_view::npos && name.substr(slash + 1).starts_with("##")) return false;
    for (; window != nullptr; window = window->ParentWindow)
        if (window == dialog) return true;
    return false;
}

class DialogHub : public ::testing::Test {
  protected:
    void SetUp() override {
        frames.start();
        frames.add_document("a.pdf");
        frames.add_document("b.pdf");
        app.documents.active_tab = 1;
    }
    void open(Dialog kind, std::uint8_t payload = 0) {
        app.requests.dialog = DialogKind{kind, payload};
        // Auto-sized windows take their size in their second frame.
        frames.frame();
        frames.frame();
    }
    // The states without which a window closes at once.
    void give_state(Dialog kind) {
        PropertyDialogStates& states = app.dialogs.property_dialogs;
        if (kind == Dialog::CommentProps) app.dialogs.comment_props = CommentPropsState{};
        if (kind == Dialog::ReplacePages)
            app.dialogs.tool_dialogs.replace_pages = ReplacePagesState{};
        if (kind == Dialog::DuplicateField) states.duplicate_field.name = "field";
        if (kind == Dialog::FieldProps) states.field_props = FieldPropertiesState{};
        if (kind == Dialog::BulkFieldProps) states.bulk_field_props = BulkFieldProperties{};
        if (kind == Dialog::Signature) app.fill_sign.capture = SignatureCaptureState{};
        if (kind == Dialog::Sign) app.sign.pending = PendingSignature{};
        if (kind == Dialog::LinkProps) states.link_props = LinkDialogState{};
        // Without a chain the Certificate Viewer closes at once.
        if (kind == Dialog::CertificateViewer) app.sign.certificate_viewer = CertificateViewerState{};
        // Without images the Create PDF from images dialog closes at once.
        if (kind == Dialog::CreateImages)
            app.dialogs.tool_dialogs.images_to_pdf.image_files.emplace();
        // Without a signing under way the Sign dialog closes at once.
        if (kind == Dialog::Sign) app.sign.pending = PendingSignature{};
    }
    // Every kind in turn with each of its payloads (Properties' five tabs,
    // the three marks and the three exports; with `modes` also Print in
    // each of its five page-handling modes and Sign on each of its three
    // pages), given its state and opened; `look` runs on it, then it closes.
    void for_each_dialog(const std::function<void(Dialog, std::uint8_t)>& look,
                         bool modes = false) {
        for (std::size_t i = 0; i < kDialogKinds; ++i) {
            const Dialog kind = static_cast<Dialog>(i);
            const bool print_modes = modes && kind == Dialog::Print;
            const bool sign_pages = modes && kind == Dialog::Sign;
            const std::uint8_t payloads = kind == Dialog::Properties ? 5
                                          : carries_payload(kind)    ? 3
                                          : print_modes              ? 5
                                          : sign_pages               ? 3
                                                                     : 1;
            for (std::uint8_t payload = 0; payload < payloads; ++payload) {
                give_state(kind);
                if (print_modes) app.print_dialog.sizing = static_cast<SizingMode>(payload);
                if (sign_pages) app.sign.pending->dialog_page = payload;
                open(kind, print_modes || sign_pages ? 0 : payload);
                look(kind, payload);
                app.requests.dialog.reset();
                frames.frame();
            }
        }
    }
    // Word Count's worker answered, then four frames, in which an auto-sized
    // window and a table's fitted columns take their sizes.
    void settle(Dialog kind) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (kind == Dialog::WordCount && app.word_count.request.worker &&
               std::chrono::steady_clock::now() < until) {
            frames.frame();
        }
        for (int n = 0; n < 4; ++n) frames.frame();
    }
    // In the pseudo-language, every kind with its payloads and modes (as
    // for_each_dialog), on blank documents and again on one with a page
    // (whose sheets Print's preview shows): the texts of one settled frame
    // of the dialog and the windows it opens, with the widget tree.
    void for_each_dialog_layout(
        const std::function<void(Dialog, std::uint8_t, const testing::FrameLayout&, bool)>& look) {
        const testing::ScopedPseudoLanguage language(true);
        for (const bool with_page : {false, true}) {
            if (with_page) testing::open_one_text_page(app);
            for_each_dialog(
                [&](Dialog kind, std::uint8_t payload) {
                    settle(kind);
                    const ImGuiWindow* dialog = modal_window(frames, "dialog");
                    ASSERT_NE(dialog, nullptr) << dialog_name(kind);
                    testing::FrameLayout layout = testing::recorded_layout(
                        frames.shell.context().imgui(), [&] { frames.frame(); });
                    std::erase_if(layout.texts, [&](const testing::DrawnText& t) {
                        const ImGuiWindow* window = ImGui::FindWindowByID(t.window);
                        return window == nullptr || !checked_area(window, dialog);
                    });
                    look(kind, payload, layout, with_page);
                },
                true);
        }
    }
    AppFrames frames;
    App& app = frames.app;
};

TEST_F(DialogHub, EveryKindHasItsFixedWidthAndLeavesItsCard) {
    const std::pair<Dialog, float> own_widths[] = {
        {Dialog::Properties, 640},        {Dialog::About, 780},        {Dialog::FieldProps, 600},
        {Dialog::BulkFieldProps, 600},    {Dialog::Print, 820},        {Dialog::JsConsole, 640},
        {Dialog::DocumentJs, 640},        {Dialog::Sanitize, 440},     {Dialog::RemoveHidden, 440},
        {Dialog::CertificateViewer, 700}, {Dialog::Marks, 720},        {Dialog::RedactSearch, 420},
        {Dialog::RedactApply, 420},       {Dialog::ActionWizard, 620}, {Dialog::RedactProps, 780}};
    for (std::size_t i = 0; i < kDialogKinds; ++i) {
        const Dialog kind = static_cast<Dialog>(i);
        float expected = 520.0f;
        for (const auto& [k, width] : own_widths)
            if (k == kind) expected = width;
        EXPECT_EQ(dialog_width(kind), expected) << dialog_name(kind);
        give_state(kind);
        open(kind);
        const ImGuiWindow* window = modal_window(frames, "dialog");
        ASSERT_NE(window, nullptr) << dialog_name(kind);
        EXPECT_FLOAT_EQ(window->Size.x, expected + 40.0f) << dialog_name(kind);
        const auto card = frames.shell.context().memory().find("card");
        ASSERT_NE(card, frames.shell.context().memory().end());
        const ViewportRect rect = std::get<ViewportRect>(card->second);
        EXPECT_FLOAT_EQ(rect.min.x, window->Pos.x) << dialog_name(kind);
        EXPECT_FLOAT_EQ(rect.max.x, window->Pos.x + window->Size.x) << dialog_name(kind);
        ASSERT_TRUE(app.requests.dialog) << dialog_name(kind) << " stays open while looked at";
        app.requests.dialog.reset();
        frames.frame();
    }
}

// The card asks for the next frame while its contents change size, so a
// card that never settled would draw frames without end.
TEST_F(DialogHub, EveryKindSettlesOnOneSize) {
    for (std::size_t i = 0; i < kDialogKinds; ++i) {
        const Dialog kind = static_cast<Dialog>(i);
        give_state(kind);
        open(kind);
        for (int n = 0; n < 4; ++n) frames.frame();
        settle(kind);  // Word Count changes size once its worker answers
        const ImGuiWindow* window = modal_window(frames, "dialog");
        ASSERT_NE(window, nullptr) << dialog_name(kind);
        const ImVec2 size = window->Size;
        frames.frame();
        window = modal_window(frames, "dialog");
        ASSERT_NE(window, nullptr) << dialog_name(kind);
        EXPECT_EQ(window->Size.x, size.x) << dialog_name(kind);
        EXPECT_EQ(window->Size.y, size.y) << dialog_name(kind);
        app.requests.dialog.reset();
        frames.frame();
    }
}

// Tab goes round a dialog's own controls, every kind with each of its
// payloads: it reaches one, and never one of the window behind the
// dialog's backdrop, which the keyboard could then press unseen.
TEST_F(DialogHub, TabGoesRoundTheDialogsOwnControls) {
    for_each_dialog([&](Dialog kind, std::uint8_t payload) {
        const ImGuiWindow* dialog = modal_window(frames, "dialog");
        ASSERT_NE(dialog, nullptr) << dialog_name(kind) << " " << int{payload};
        bool reached = false;
        for (int i = 0; i < 30; ++i) {
            frames.shell.press_shortcut(GLFW_KEY_TAB, 0);
            frames.frame();
            frames.frame();
            ImGuiWindow* focused = ImGui::GetCurrentContext()->NavWindow;
            ASSERT_NE(focused, nullptr) << dialog_name(kind) << " " << int{payload};
            ASSERT_TRUE(ImGui::IsWindowChildOf(focused, const_cast<ImGuiWindow*>(dialog), true))
                << dialog_name(kind) << " " << int{payload} << ": Tab " << i + 1 << " went to "
                << focused->Name;
            reached = reached || keyboard_focus_shown() || ImGui::GetIO().WantTextInput;
        }
        EXPECT_TRUE(reached) << dialog_name(kind) << " " << int{payload};
    });
}

// A dialog that opens (or changes its tab) is laid out in the frames the
// window shell draws before it sleeps, and stays as the last one showed it;
// and one that never settled would keep the window drawing without end
// (Preferences did, while its last section was scrolled out of view).
TEST_F(DialogHub, EveryDialogLetsTheWindowSleepOnItsPicture) {
    for (std::size_t i = 0; i < kDialogKinds; ++i) {
        const Dialog kind = static_cast<Dialog>(i);
        const std::uint8_t payloads = kind == Dialog::Properties ? 5
                                      : carries_payload(kind)    ? 3
                                                                 : 1;
        for (std::uint8_t payload = 0; payload < payloads; ++payload) {
            give_state(kind);
            app.requests.dialog = DialogKind{kind, payload};
            // Word Count's spinner draws while its worker counts, as long as
            // that takes on a busy machine; the picture it settles on is the
            // count's.
            if (kind == Dialog::WordCount) {
                frames.frame();  // the dialog opens and starts counting
                settle(kind);
            }
            EXPECT_EQ(frames.settled_picture_fault(), std::nullopt)
                << dialog_name(kind) << " " << int{payload};
            app.requests.dialog.reset();
            frames.frame();
        }
    }
}

// A control past the dialog's right edge is cut off there (the export
// dialogs' page row once was), and one past the edge of an area in it hides
// behind that area's edge or its sideways scroll (the header and footer
// rows' margins once did); every kind, with each of its payloads, again
// with file names longer than any dialog is wide, which every kind shows,
// and each of these again in the pseudo-language, whose texts are longer
// than the English ones by as much as a translation's may be.
TEST_F(DialogHub, NoControlPassesTheDialogsRightEdge) {
    for (const bool long_names : {false, true}) {
        if (long_names) {
            for (DocumentTab& tab : app.documents.tabs)
                session_of(app.documents, tab.document_id)->file_name.insert(
                    0, "A-report-whose-file-name-runs-on-well-past-the-width-of-any-dialog-");
        }
        for (const bool pseudo : {false, true}) {
            const testing::ScopedPseudoLanguage language(pseudo);
            for_each_dialog([&](Dialog kind, std::uint8_t payload) {
                const ImGuiWindow* dialog = modal_window(frames, "dialog");
                ASSERT_NE(dialog, nullptr) << dialog_name(kind);
                for (const ImGuiWindow* window : ImGui::GetCurrentContext()->Windows) {
                    if (!window->Active || !checked_area(window, dialog)) continue;
                    // An area that scrolls sideways has a work area as wide as
                    // its contents; what shows is its clip.
                    const float edge =
                        std::min(window->WorkRect.Max.x, window->InnerClipRect.Max.x);
                    EXPECT_LE(window->DC.CursorMaxPos.x, edge + 0.5f)
                        << dialog_name(kind) << " " << int{payload} << " " << window->Name
                        << (long_names ? " (long file names)" : "")
                        << (pseudo ? " (pseudo-language)" : "");
                }
            });
        }
    }
}

// In the pseudo-language, whose texts are longer than the English ones by
// as much as a translation's may be, no text of a dialog is cut by its
// widget's frame, runs over the edge of a widget (its own box or a
// neighbour's) or over another text: every kind, with each of its payloads
// and Print in each of its page-handling modes, on blank documents and
// again on one with a page.
TEST_F(DialogHub, NoTextPassesItsBoxOrRunsOverANeighbour) {
    std::size_t texts = 0;
    for_each_dialog_layout([&](Dialog kind, std::uint8_t payload,
                               const testing::FrameLayout& layout, bool with_page) {
        texts += layout.texts.size();
        for (const testing::TextLayoutFault& f :
             testing::text_layout_faults(layout.texts, layout.tree))
            ADD_FAILURE() << dialog_name(kind) << " " << int{payload} << " " << f.window << ": \""
                          << f.text << "\" " << f.what << (with_page ? " (a page open)" : "");
    });
    EXPECT_GT(texts, 500u) << "the dialogs' texts were recorded";
}

// What a dialog shows that is not the interface's own text, and so comes
// out of no lookup (a number before an entry is allowed, "*" ends a prefix).
constexpr std::string_view kNotLookedUp[] = {
    "a.pdf",
    "b.pdf",  // the documents' names
    // Units' symbols, the same in the interface's languages.
    "pt",
    "mm",
    "cm",
    "in",
    "ppi",
    "dpi",
    "DPI",
    "MB",
    // Names of formats, products, fonts and PDF keys.
    "Tessolan",
    "Tessolan Local",
    "PDF",
    "PDF/A",
    "PDF/A-*",
    "PNG",
    "JPEG",
    "JavaScript",
    "Helvetica",
    "CropBox",
    // Redaction codes of the FOIA's exemptions, and the code set's name.
    "(b)(*",
    "U.S. FOIA",
    // What the marks write into the page: a watermark's sample text and a
    // date pattern; a link's address.
    "CONFIDENTIAL",
    "<<m/d/yyyy>>",
    "https://",
};

// In the pseudo-language every text a dialog draws comes through the
// lookups, so that a translated interface shows no English in it.
TEST_F(DialogHub, EveryTextOfEveryDialogComesThroughTheLookups) {
    for_each_dialog_layout([&](Dialog kind, std::uint8_t payload,
                               const testing::FrameLayout& layout, bool with_page) {
        for (const std::string& text : testing::untranslated_texts(layout, kNotLookedUp))
            ADD_FAILURE() << dialog_name(kind) << " " << int{payload} << ": \"" << text << "\""
                          << (with_page ? " (a page open)" : "");
    });
}

// The middles of the enabled drop-downs a frame of the dialog draws where
// the pointer can reach them.
std::vector<ImVec2> drop_downs_in_view(AppFrames& frames) {
    ImGuiContext* context = frames.shell.context().imgui();
    start_widget_recording(context);
    frames.frame();
    const WidgetTree tree = take_widget_tree(context);
    stop_widget_recording(context);
    std::vector<ImVec2> middles;
    for (const auto& [id, node] : tree.nodes) {
        if (node.role != WidgetRole::ComboBox || node.disabled || !node.bounds) continue;
        const ImVec2 middle(static_cast<float>(node.bounds->x0 + node.bounds->x1) / 2.0f,
                            static_cast<float>(node.bounds->y0 + node.bounds->y1) / 2.0f);
        const ImGuiWindow* window = ImGui::FindWindowByID(static_cast<ImGuiID>(node.window));
        if (window != nullptr && window->InnerClipRect.Contains(middle)) middles.push_back(middle);
    }
    return middles;
}

// Every drop-down of every dialog opens its list, with the sections that
// hide some shown (Protect's advanced options, each of Print's page
// handling tabs): the id guard of the tests then sees every entry, which
// fails entries that share one id (the Protect and Print lists' once did).
TEST_F(DialogHub, EveryDropDownOfEveryDialogOpensItsList) {
    app.dialogs.tool_dialogs.protect.advanced_open = true;
    app.dialogs.tool_dialogs.protect.for_viewing = false;  // the permissions too
    std::size_t lists = 0;
    for_each_dialog(
        [&](Dialog kind, std::uint8_t payload) {
            for (const ImVec2 middle : drop_downs_in_view(frames)) {
                frames.shell.click(middle);
                frames.frame();
                frames.frame();
                EXPECT_TRUE(testing::any_popup_open(frames))
                    << dialog_name(kind) << " " << int{payload} << " at " << middle.x << ", "
                    << middle.y;
                ++lists;
                frames.shell.press_key(ImGuiKey_Escape);
                frames.frame();
                ASSERT_TRUE(app.requests.dialog) << dialog_name(kind) << ": Escape closed a list";
            }
        },
        true);
    EXPECT_GT(lists, 20u) << "the dialogs' drop-downs were found";
}

// No cell of a dialog's table runs past its column, where it is cut: the
// Keyboard shortcuts' key column, fitted to the rows in view, cut "Ctrl+Shift++
// / Ctrl+Shift+−" by 52 points before the list scrolled to it.
TEST_F(DialogHub, NoTableCellPassesItsColumn) {
    for_each_dialog([&](Dialog kind, std::uint8_t payload) {
        settle(kind);  // Word Count's table comes with its worker's answer
        const ImGuiWindow* dialog = modal_window(frames, "dialog");
        ASSERT_NE(dialog, nullptr) << dialog_name(kind);
        ImGuiContext& g = *ImGui::GetCurrentContext();
        for (int t = 0; t < g.Tables.GetMapSize(); ++t) {
            const ImGuiTable* table = g.Tables.TryGetMapData(t);
            if (table == nullptr || table->LastFrameActive < g.FrameCount - 1 ||
                table->OuterWindow == nullptr || !checked_area(table->OuterWindow, dialog))
                continue;
            for (int c = 0; c < table->ColumnsCount; ++c) {
                const ImGuiTableColumn& column = table->Columns[c];
                EXPECT_LE(column.ContentMaxXUnfrozen, column.WorkMaxX + 0.5f)
                    << dialog_name(kind) << " " << int{payload} << " " << table->OuterWindow->Name
                    << " column " << c;
            }
        }
    });
}

TEST_F(DialogHub, EscapeClosesOnlyWhileNoPopupIsOpen) {
    open(Dialog::Shortcuts);
    testing::frame_with_popup_in(frames, "dialog", true);
    testing::frame_with_popup_in(frames, "dialog", false);
    ASSERT_TRUE(testing::any_popup_open(frames)) << "the dialog leaves its own pop-up open";
    frames.shell.press_key(ImGuiKey_Escape);
    testing::frame_with_popup_in(frames, "dialog", false);
    EXPECT_TRUE(app.requests.dialog) << "the open pop-up takes Escape";
    EXPECT_FALSE(testing::any_popup_open(frames)) << "and closes, although it is still drawn";
    testing::frame_with_popup_in(frames, "dialog", false);
    frames.shell.press_key(ImGuiKey_Escape);
    frames.frame();
    EXPECT_FALSE(app.requests.dialog);
}

TEST_F(DialogHub, AClickOutsideClosesItAndReachesNothingBehind) {
    open(Dialog::Shortcuts);
    EXPECT_FALSE(app.documents.tabs[1].takes_input)
        << "the document takes no input behind a dialog";
    frames.shell.click(kFirstTab);
    frames.frame();
    const ImGuiWindow* hovered = ImGui::GetCurrentContext()->HoveredWindow;
    ASSERT_NE(hovered, nullptr);
    EXPECT_STREQ(hovered->Name, "##backdrop-dialog") << "the backdrop is under the pointer";
    EXPECT_FALSE(app.requests.dialog);
    frames.frame();
    EXPECT_EQ(app.documents.active_tab, 1u) << "the tab strip behind saw no click";
}

TEST_F(DialogHub, TheCloseButtonClosesAndTheTabIsRememberedForTheRun) {
    open(Dialog::About);
    EXPECT_EQ(about_tab(frames.shell.context().imgui()), 0) << "first opening: About";
    set_about_tab(frames.shell.context().imgui(), 1);
    frames.frame();
    frames.frame();
    const std::string close(tr("Close"));
    const RowButton row[] = {{close, true}};
    testing::click_at(frames, testing::row_button_centre(frames, "dialog", row, 0));
    EXPECT_FALSE(app.requests.dialog);
    frames.frame();
    open(Dialog::About);
    EXPECT_EQ(about_tab(frames.shell.context().imgui()), 1) << "reopens on Contributors";
}

// Every field of the record but kind_after at its default, and no answer
// left in the dialogs' own states.
void expect_defaults(const DialogOutcome& o, const App& app) {
    EXPECT_FALSE(o.close_requested);
    EXPECT_FALSE(o.confirmed_kind);
    EXPECT_FALSE(o.command_id);
    EXPECT_FALSE(app.recovery.choice);
    EXPECT_FALSE(app.files.confirmation.revert);
    EXPECT_FALSE(app.files.confirmation.save_over);
    EXPECT_FALSE(app.files.confirmation.save_as);
    EXPECT_FALSE(app.print_dialog.print_confirmed);
    EXPECT_FALSE(app.panels.accessibility.start_confirmed);
    EXPECT_FALSE(app.redaction.props_confirmed);
    EXPECT_FALSE(app.dialogs.property_dialogs.confirmed);
    EXPECT_FALSE(app.dialogs.property_dialogs.revision_to_open);
    EXPECT_FALSE(app.dialogs.dialog_states.split.request);
    EXPECT_FALSE(app.redaction.dialogs.word_list_import);
    EXPECT_FALSE(app.dialogs.dialog_states.number_pages.confirmed);
    EXPECT_FALSE(app.dialogs.dialog_states.number_pages.edit);
    EXPECT_FALSE(app.dialogs.dialog_states.page_boxes.confirmed);
    EXPECT_FALSE(app.dialogs.tool_dialogs.marks.confirmed);
    EXPECT_FALSE(app.dialogs.tool_dialogs.summary_confirmed);
    EXPECT_FALSE(app.dialogs.tool_dialogs.images_to_pdf.confirmed);
    EXPECT_FALSE(app.dialogs.dialog_states.extract.confirmed);
    EXPECT_FALSE(app.dialogs.dialog_states.rotate_pages.confirmed);
    EXPECT_FALSE(app.dialogs.dialog_states.export_settings.confirmed);
    EXPECT_FALSE(app.dialogs.property_dialogs.duplicate_field.confirmed_edit);
    EXPECT_FALSE(app.dialogs.tool_dialogs.replace_pages &&
                 app.dialogs.tool_dialogs.replace_pages->confirmed);
    EXPECT_FALSE(app.dialogs.property_dialogs.link_props &&
                 app.dialogs.property_dialogs.link_props->confirmed_edit);
}

TEST_F(DialogHub, AFrameOfLookingLeavesTheRecordAtItsDefaults) {
    for (const DialogKind kind : {DialogKind{Dialog::About, 0}, DialogKind{Dialog::Shortcuts, 0},
                                  DialogKind{Dialog::Properties, 3}}) {
        app.requests.dialog = kind;
        for (int i = 0; i < 3; ++i) {
            DialogOutcome outcome = fresh_outcome(kind);
            frames.shell.frame([&](ShellContext& context) {
                PromptWindow window = prompt_window(context.imgui(), "dialog");
                if (window.begin(dialog_width(kind.kind))) show_modal_dialog(app, outcome, context);
                window.end();
            });
            expect_defaults(outcome, app);
            EXPECT_EQ(outcome.kind_after, kind);
        }
    }
}

TEST_F(DialogHub, TheStepSeesAConfirmationAndACloseOfOneFrame) {
    app.requests.dialog = DialogKind{Dialog::About, 0};
    DialogOutcome outcome = fresh_outcome(*app.requests.dialog);
    outcome.close_requested = true;
    outcome.command_id = "help.shortcuts";
    apply_dialog_outcome(app, outcome, false);
    ASSERT_TRUE(app.requests.dialog) << "the command ran after the close";
    EXPECT_EQ(app.requests.dialog->kind, Dialog::Shortcuts);

    outcome = fresh_outcome(*app.requests.dialog);
    outcome.kind_after = DialogKind{Dialog::Properties, 4};
    apply_dialog_outcome(app, outcome, false);
    EXPECT_EQ(app.requests.dialog, (DialogKind{Dialog::Properties, 4}))
        << "a body turns into another kind";
    apply_dialog_outcome(app, outcome, true);
    EXPECT_FALSE(app.requests.dialog) << "the close test wins over kind_after";
}

}  // namespace
}  // namespace ts::ui
