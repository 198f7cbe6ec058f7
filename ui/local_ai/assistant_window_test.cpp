/*
 * Tests the assistant window by running real frames over a fake shell, with its own documents,
 * state and requests. A test sets up the record or a menu request, sends pointer or keyboard
 * input, runs frames until the worker's reply is taken, and checks the record. Items are found by
 * their toolkit identity and by hovering, so the clicks take the same route as a user's. Network
 * cases talk to scripted servers, one for each step of the exchange.
 */
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "engine/testing/session_fixtures.hpp"
#include "local_ai/testing/scripted_server.hpp"
#include "ui/canvas/tab_state.hpp"
#include "ui/editing/editing_tab_record.hpp"
#include "ui/local_ai/assistant_actions.hpp"
#include "ui/local_ai/assistant_host.hpp"
#include "ui/local_ai/assistant_look.hpp"
#include "ui/local_ai/assistant_panel.hpp"
#include "ui/local_ai/model_settings.hpp"
#include "ui/shell/fake_shell.hpp"

namespace ts::ui {
namespace {

using local_ai::testing::http_reply;
using local_ai::testing::ScriptedServer;

// The assistant host alone over its own documents, as the frame calls it.
struct AssistantFrames {
    // The shell and the documents are declared before the state, so they are destroyed after it,
    // when its workers have been joined.
    FakeShell shell;
    Documents documents;
    AssistantState state;
    AssistantRequests requests;

    // One call is one complete frame: input queued before it is handled, and a worker's result can
    // be taken during it.
    void frame() {
        shell.frame([&](ShellContext& context) {
            show_local_ai_panel(documents, state, requests, context);
        });
    }
    // Adds a tab with the given number of text pages and makes it the active one, so after two
    // calls the active index is 1.
    DocumentId open_pages(int count) {
        const DocumentId id = engine::testing::open_in(
            documents.engine, engine::testing::shared(engine::testing::text_pages(count)));
        documents.tabs.push_back(new_tab(id, session_pages(*session_of(documents, id)), {}));
        documents.active_tab = documents.tabs.size() - 1;
        return id;
    }
    // Makes the shell's context current, which the tests' direct toolkit calls rely on. A closed
    // window stays known to the toolkit, so one that is not active counts as absent.
    ImGuiWindow* window() {
        ImGui::SetCurrentContext(shell.context().imgui());
        ImGuiWindow* found = ImGui::FindWindowByName(kAssistantWindowId);
        return found && found->Active ? found : nullptr;
    }
    // Moves the pointer down the column at `x` (from the window's content
    // start) until the toolkit reports the item hovered; its middle.
    std::optional<ImVec2> find(ImGuiWindow* in, ImGuiID id, float x) {
        if (!in) return std::nullopt;
        std::optional<float> top;
        const ImVec2 start = in->DC.CursorStartPos;
        // Each step of 2 pixels runs a whole frame, so the state moves on during the search. If
        // the item is first hovered at 100 and no longer at 130, the result is 115. An item still
        // hovered at the window's lower edge is not reported.
        for (float y = in->Pos.y; y < in->Pos.y + in->Size.y; y += 2.0f) {
            shell.move_pointer(ImVec2(start.x + x, y));
            frame();
            const bool over = ImGui::GetCurrentContext()->HoveredId == id;
            if (over && !top) top = y;
            if (!over && top) return ImVec2(start.x + x, (*top + y) / 2.0f);
        }
        return std::nullopt;
    }
    // Gives false when the window is closed or the item is not met at this x. The two frames after
    // the click let the toolkit see both the press and the release.
    bool click(ImGuiID id, float x) {
        const auto at = find(window(), id, x);
        if (!at) return false;
        shell.click(*at);
        frame();
        frame();
        return true;
    }
    // Frames until `done` holds, for at most ten seconds.
    template <typename Done>
    bool frames_until(Done done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The condition is tested before a frame is run, so one that already holds returns at
        // once. A test that waits for pending to end must therefore make sure the request has
        // started.
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            frame();
        }
        return true;
    }
    // Works out the middle of the close box from the title bar's right edge, the style's spacing
    // and the font size, as the toolkit places it. The window must be open when this is called.
    ImVec2 close_button() {
        ImGuiWindow* w = window();
        const ImGuiStyle& style = ImGui::GetStyle();
        const float size = ImGui::GetFontSize();
        const ImRect bar = w->TitleBarRect();
        const ImVec2 pos(bar.Max.x - style.FramePadding.x - style.ItemInnerSpacing.x - size,
                         bar.Min.y);
        return ImVec2(pos.x + size * 0.5f + style.FramePadding.x,
                      pos.y + size * 0.5f + style.FramePadding.y);
    }
};

// Closes the window in two ways and compares what is left. The close box empties the question and
// keeps the notice; the toggle keeps the question and drops the prepared request.
TEST(AssistantWindow, ClosingFromTheButtonKeepsTheQuestionAndTheCloseBoxEmptiesIt) {
    AssistantFrames f;
    f.open_pages(1);
    f.state.open = true;
    f.frame();  // the document's key taken: a new key resets and clears the notice
    f.state.status = "Shown before closing.";
    f.frame();
    ASSERT_NE(f.window(), nullptr);
    f.shell.click(f.close_button());
    f.frame();
    f.frame();
    EXPECT_FALSE(f.state.open);
    EXPECT_TRUE(f.state.question.empty());
    EXPECT_FALSE(f.state.settings_open);
    EXPECT_EQ(f.state.status, "Shown before closing.");

    // The mode bar's toggle, drawn in a window of its own.
    f.state.question = "Kept?";
    // An empty request is enough here, as just its presence is checked after closing.
    f.state.prepared = local_ai::PreparedRequest{};
    ImVec2 button{};
    // These frames draw the bar without the assistant panel, so a change in the state comes from
    // the toggle alone.
    const auto toggle_frame = [&] {
        f.shell.frame([&](ShellContext&) {
            ImGui::SetNextWindowPos(ImVec2(700, 10));
            ImGui::Begin("bar");
            toggle_local_ai_window(f.state, "Ask local AI");
            button = ImGui::GetItemRectMin();
            // Moves the point from the button's corner to its inside, 10 pixels right and 5 down.
            button.x += 10;
            button.y += 5;
            ImGui::End();
        });
    };
    toggle_frame();
    toggle_frame();  // a new window takes input from its second frame
    f.shell.click(button);
    toggle_frame();
    toggle_frame();
    EXPECT_TRUE(f.state.open);
    // The same position is clicked again: the first click opened the window and this one closes
    // it.
    f.shell.click(button);
    toggle_frame();
    toggle_frame();
    EXPECT_FALSE(f.state.open);
    EXPECT_EQ(f.state.question, "Kept?");
    EXPECT_FALSE(f.state.prepared.has_value()) << "closing resets the conversation";
}

// No document is open, so the key is none on both sides and no reset interferes. The reply has to
// be taken although the window is never opened.
TEST(AssistantWindow, ModelListIsTakenWhileClosed) {
    AssistantFrames f;
    start_assistant_worker(
        f.state,
        [](local_ai::WorkerSender sender, local_ai::CancelFlag) {
            sender.send(local_ai::ModelsListed{local_ai::ModelList{"qwen", "llama"}});
        },
        nullptr);
    // Set after the worker was started, so that its absence at the end shows that taking the list
    // cleared it.
    f.state.status = "before";
    ASSERT_TRUE(f.frames_until([&] { return !f.state.pending; }));
    EXPECT_FALSE(f.state.open);
    EXPECT_EQ(f.state.models, (std::vector<std::string>{"qwen", "llama"}));
    // The record had no model chosen, and the first of the list is taken.
    EXPECT_EQ(f.state.model, "qwen");
    EXPECT_FALSE(f.state.status.has_value());
}

// Two documents are opened, so the second is active when the record is filled. Going to the first
// must drop the preview, answer and notice, and returning must not restore them.
TEST(AssistantWindow, SwitchingToAnotherDocumentResetsAndSwitchingBackBringsNothingBack) {
    AssistantFrames f;
    f.open_pages(1);
    f.open_pages(2);
    f.frame();
    f.state.models = {"m"};
    f.state.model = "m";
    f.state.prepared = local_ai::PreparedRequest{};
    f.state.answer = local_ai::ChatAnswer{};
    f.state.status = "shown";
    f.documents.active_tab = 0;
    f.frame();
    EXPECT_FALSE(f.state.prepared || f.state.answer || f.state.status);
    // The model choice belongs to the session and not to the document, so it survives the switch.
    EXPECT_EQ(f.state.model, "m");
    f.documents.active_tab = 1;
    f.frame();
    EXPECT_FALSE(f.state.prepared.has_value());
    // Without an active tab the key is none, which differs from the stored key of the second
    // document.
    f.documents.active_tab.reset();
    f.state.prepared = local_ai::PreparedRequest{};
    f.frame();
    EXPECT_FALSE(f.state.prepared.has_value()) << "some key against none resets as well";
}

// Leaves a selection request with the key from before an edit, then raises the edit count. The key
// must change with the count, and the frame must discard the request because the keys differ.
TEST(AssistantWindow, AnEditGivesAnotherKeyAndDropsAPendingSelection) {
    AssistantFrames f;
    const DocumentId id = f.open_pages(1);
    const std::string before = *active_document_key(f.documents);
    f.requests.selection = PendingSelection{before, local_ai::ContentSnapshot{}};
    session_of(f.documents, id)->edit_count += 1;
    EXPECT_NE(*active_document_key(f.documents), before);
    f.frame();
    EXPECT_FALSE(f.state.open) << "a selection taken before an edit is not asked about";
    EXPECT_FALSE(f.requests.selection.has_value()) << "the host takes it whether used or not";
}

// Follows a selection from the page menu to the finished preview. No Preview press is involved:
// the host starts the worker as soon as it takes the request.
TEST(AssistantWindow, PageMenuSelectionOpensTheWindowWithItsPreview) {
    AssistantFrames f;
    f.open_pages(1);
    DocumentTab& tab = f.documents.tabs.back();
    // An open text edit supplies the selected content, so the expected excerpt is known exactly
    // and does not depend on the page's own text.
    tool_record<EditingTabRecord>(tab).text_edit = TextEditSession{};
    tool_record<EditingTabRecord>(tab).text_edit->text = "The edited paragraph.";
    ask_local_ai_about_selection(f.documents, f.requests, 0);
    ASSERT_TRUE(f.requests.selection.has_value());
    // The first frame takes the request and starts the worker, and a later one takes the prepared
    // result.
    ASSERT_TRUE(f.frames_until([&] { return f.state.prepared.has_value(); }));
    EXPECT_TRUE(f.state.open);
    EXPECT_EQ(f.state.scope, 0u);
    EXPECT_FALSE(f.state.show_answer);
    ASSERT_TRUE(f.state.snapshot.has_value()) << "kept for the next Preview";
    EXPECT_EQ(f.state.prepared->excerpts.at(0).text, "The edited paragraph.");
    EXPECT_EQ(f.state.prepared->excerpts.at(0).location, "Page 1 / selected text object");
}

// The document is open and may be copied, so the job carries no refusal of its own and the
// worker's sentence for images is expected as the notice.
TEST(AssistantWindow, ImageMenuRefusesWithItsSentence) {
    AssistantFrames f;
    const DocumentId id = f.open_pages(1);
    f.requests.image = id;
    // This frame takes the request and starts the worker. Without it the wait below would end at
    // once, since nothing is pending yet.
    f.frame();
    ASSERT_TRUE(f.frames_until([&] { return !f.state.pending; }));
    EXPECT_TRUE(f.state.open);
    EXPECT_EQ(f.state.status, std::string(kNoImageText));
    // No open tab has this number, so neither a request nor a notice may result.
    f.requests.image = id + 1;  // another tab's document: dropped
    f.state.status.reset();
    f.frame();
    EXPECT_FALSE(f.state.pending.has_value());
    EXPECT_FALSE(f.state.status.has_value());
}

// Starts a second worker while the first is held in a loop, and checks that the first remains the
// pending one.
TEST(AssistantWindow, ContentRequestWhileBusyKeepsTheOneRequestInFlight) {
    std::atomic<bool> release{false};  // outlives the worker, which the frames join
    AssistantFrames f;
    f.open_pages(1);
    // Lets the record take the document's key first, so that a later frame does not see a changed
    // key and reset the running request.
    f.frame();
    start_assistant_worker(
        f.state,
        [&release](local_ai::WorkerSender, local_ai::CancelFlag cancel) {
            while (!release && !cancel->load())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        },
        nullptr);
    f.state.open = true;
    f.frame();
    // As Preview would ask, with a request already in flight.
    ContentJob job = content_job(f.documents, 1);
    ASSERT_TRUE(std::get<PageTextJob>(job).has_value());
    const local_ai::CancelFlag first = f.state.pending->cancel;
    // Calls the start function directly, past the host's own check for a pending request, so the
    // refusal has to come from the start itself.
    start_content_worker(f.state, std::move(job), nullptr);
    // The flag is a shared pointer, so equality means the very same request and not just an equal
    // value.
    EXPECT_EQ(f.state.pending->cancel, first) << "the running request stays the only one";
    release = true;
}

// Runs the whole path against local servers: list the models, preview the page, send and cancel,
// then preview again and send to a server that answers. Changing the port between the steps
// selects the server.
TEST(AssistantWindow, PreviewSendCancelAndAnswerAgainstALocalServer) {
    ScriptedServer models(
        {local_ai::testing::send_bytes(http_reply(200, R"({"data":[{"id":"local-model"}]})"))});
    ScriptedServer stalling({local_ai::testing::stall()});
    ScriptedServer answering({local_ai::testing::send_bytes(
        http_reply(200, R"({"choices":[{"message":{"content":"It says **Page 1** [S1]."}}]})"))});
    AssistantFrames f;
    f.open_pages(1);
    f.state.open = true;
    f.state.enabled = true;
    f.state.on_device = true;
    f.state.port = models.port();
    // Scope 1 is the current page, so the preview needs no selection and its location reads "Page
    // 1".
    f.state.scope = 1;
    f.state.question = "What does the page say?";
    f.frame();
    start_model_list(f.state, nullptr);
    ASSERT_TRUE(f.frames_until([&] { return !f.state.pending; }));
    ASSERT_EQ(f.state.model, "local-model") << f.state.status.value_or("");

    ImGuiWindow* window = f.window();
    ASSERT_NE(window, nullptr);
    // Preview is 90 pixels wide from the start of the row, so an x of 20 lies inside it.
    ASSERT_TRUE(f.click(window->GetID("Preview"), 20.0f));
    ASSERT_TRUE(f.frames_until([&] { return f.state.prepared.has_value() && !f.state.pending; }));
    EXPECT_EQ(f.state.prepared->excerpts.at(0).location, "Page 1");
    EXPECT_EQ(preview_hint(f.state), "Ready to send. Only this preview will be sent.");

    f.state.port = stalling.port();
    // Send begins after Preview's 90 pixels and the 10 of spacing. Another 40 gives 140, inside
    // its range from 100 to 245.
    const float send_x = 90.0f + 10.0f + 40.0f;
    ASSERT_TRUE(f.click(window->GetID("Send to local AI"), send_x));
    ASSERT_TRUE(f.state.pending.has_value());
    EXPECT_TRUE(f.state.show_answer);
    // Waits until the request has reached the server, so that the cancel meets an open connection
    // and not one still being made.
    ASSERT_TRUE(stalling.wait_for_request());
    // This x is 305. Send ends at 245, and then come the spacing, the turning arc and the spacing
    // again before Cancel begins.
    const auto cancel_at = f.find(window, window->GetID("Cancel"), send_x + 165.0f);
    ASSERT_TRUE(cancel_at.has_value()) << "Cancel shows while the request is in flight";
    f.shell.click(*cancel_at);
    f.frame();
    f.frame();
    EXPECT_EQ(f.state.status, "Cancelled.");
    EXPECT_FALSE(f.state.pending.has_value());
    EXPECT_TRUE(stalling.wait_for_client_close()) << "the worker let the connection go";

    f.state.port = answering.port();
    ASSERT_TRUE(f.click(window->GetID("Preview"), 20.0f));
    // The Preview press drops the old prepared request before its worker starts, so this wait
    // cannot be met by the first preview.
    ASSERT_TRUE(f.frames_until([&] { return f.state.prepared.has_value() && !f.state.pending; }));
    ASSERT_TRUE(f.click(window->GetID("Send to local AI"), send_x));
    ASSERT_TRUE(f.frames_until([&] { return !f.state.pending; }));
    ASSERT_TRUE(f.state.answer.has_value()) << f.state.status.value_or("");
    EXPECT_EQ(f.state.answer->text, "It says **Page 1** [S1].");
    EXPECT_EQ(f.state.sent_model, "local-model");
    const std::string request = answering.request();
    EXPECT_NE(request.find("What does the page say?"), std::string::npos);
    EXPECT_NE(request.find("Page 1"), std::string::npos);
    // The payload travels as a string inside the request's JSON, so its quotation marks arrive
    // with a backslash before them. The searched text is therefore \"S1\" with the backslashes.
    EXPECT_NE(request.find("\\\"S1\\\""), std::string::npos) << request;
}

// Types one character more than the token field takes, then switches the assistant off and looks
// for remains of the token in the record and in the toolkit's own buffers.
TEST(AssistantWindow, TokenFieldTakes4096CharactersAndSwitchingOffLeavesZeros) {
    AssistantFrames f;
    f.open_pages(1);
    f.state.open = true;
    f.state.enabled = true;
    f.state.settings_open = true;
    f.frame();
    f.frame();
    ImGuiContext& g = *ImGui::GetCurrentContext();
    ASSERT_FALSE(g.OpenPopupStack.empty());
    ImGuiWindow* popup = g.OpenPopupStack.back().Window;
    ASSERT_NE(popup, nullptr);
    // Stores the open state of the folded section directly. While it is folded its field is not
    // drawn and could not be activated.
    popup->StateStorage.SetInt(popup->GetID("API token (optional)"), 1);
    f.frame();
    const ImGuiID token = popup->GetID("##tessolan-local-ai-token");
    ImGui::ActivateItem(token);
    // Set after ActivateItem, which resets these flags; it asks for the field to be activated for
    // text input.
    g.NavNextActivateFlags = ImGuiActivateFlags_PreferInput;
    f.frame();
    f.frame();
    ASSERT_EQ(g.ActiveId, token);
    // This is 4097 characters of one byte each, so characters and bytes count the same here.
    const std::string typed(kMaxTokenCharacters + 1, 'k');
    ImGui::GetIO().AddInputCharactersUTF8(typed.c_str());
    f.frame();
    EXPECT_EQ(token_text(f.state).size(), kMaxTokenCharacters) << "the 4097th is not taken";

    ImGui::ActivateItem(popup->GetID("Enable local AI for this session"));
    f.frame();
    f.frame();
    EXPECT_FALSE(f.state.enabled);
    EXPECT_TRUE(std::ranges::all_of(f.state.api_token.bytes, [](char c) { return c == 0; }));
    const ImGuiInputTextState& edit = g.InputTextState;
    // Goes through the capacity and not the size, because shortening a vector leaves the old
    // characters in its storage.
    const auto zeros = [](const auto& vector) {
        return std::all_of(vector.Data, vector.Data + vector.Capacity,
                           [](auto c) { return c == 0; });
    };
    EXPECT_TRUE(zeros(edit.TextW));
    EXPECT_TRUE(zeros(edit.TextA));
    EXPECT_TRUE(zeros(edit.InitialTextA));
    const ImVector<ImWchar>& queue = ImGui::GetIO().InputQueueCharacters;
    EXPECT_TRUE(std::all_of(queue.Data, queue.Data + queue.Capacity, [](ImWchar c) {
        return c == 0;
    })) << "no typed character left in the input queue's storage";
}

// Types numbers below, above and inside the valid range. 0 becomes 1, 70000 becomes 65535, the
// largest value of the 16-bit port, and 8080 stays. No document is needed for the settings.
TEST(AssistantWindow, PortFieldClampsTypedNumbers) {
    AssistantFrames f;
    f.state.open = true;
    f.state.enabled = true;
    f.state.settings_open = true;
    f.frame();
    f.frame();
    ImGuiContext& g = *ImGui::GetCurrentContext();
    ASSERT_FALSE(g.OpenPopupStack.empty());
    ImGuiWindow* popup = g.OpenPopupStack.back().Window;
    struct Case {
        const char* typed;
        std::uint16_t port;
    };
    for (const Case c : {Case{"0", 1}, Case{"70000", 65535}, Case{"8080", 8080}}) {
        // Filled again for each case, as the case before has emptied them. The port starts at 1234
        // and each case gives a different one, so there is a real change each time.
        f.state.models = {"m"};
        f.state.model = "m";
        ImGui::ActivateItem(popup->GetID("##tessolan-local-ai-port"));
        g.NavNextActivateFlags = ImGuiActivateFlags_PreferInput;
        f.frame();
        f.frame();
        ImGui::GetIO().AddInputCharactersUTF8(c.typed);
        f.frame();
        // The typed number is confirmed with Enter before the port is checked.
        f.shell.press_key(ImGuiKey_Enter);
        f.frame();
        f.frame();
        EXPECT_EQ(f.state.port, c.port) << c.typed;
        EXPECT_TRUE(f.state.models.empty()) << "a new port empties the model list";
        EXPECT_TRUE(f.state.model.empty());
    }
}

// Shows that the box limits characters while question_ok is stricter about bytes, and that one
// further edit drops the preview, the answer and the notice.
TEST(AssistantWindow, QuestionBoxTakes2000CharactersAndEditingDropsThePreview) {
    AssistantFrames f;
    f.open_pages(1);
    f.state.open = true;
    f.state.question.clear();
    f.frame();
    ImGuiWindow* window = f.window();
    ASSERT_NE(window, nullptr);
    ImGui::ActivateItem(window->GetID("##tessolan-local-ai-question"));
    ImGui::GetCurrentContext()->NavNextActivateFlags = ImGuiActivateFlags_PreferInput;
    f.frame();
    f.frame();
    std::string typed;
    // The condition includes the limit itself, so 2001 characters are typed and the last must be
    // refused.
    for (std::size_t i = 0; i <= kMaxQuestionCharacters; ++i) typed += "\xc3\xa9";  // é
    ImGui::GetIO().AddInputCharactersUTF8(typed.c_str());
    f.frame();
    EXPECT_EQ(count_characters(f.state.question), kMaxQuestionCharacters);
    EXPECT_FALSE(question_ok(f.state.question)) << "2000 two-byte characters are 4000 bytes";

    // Filled after the typing, because that edit would have dropped these values already.
    f.state.prepared = local_ai::PreparedRequest{};
    f.state.answer = local_ai::ChatAnswer{};
    f.state.status = "shown";
    f.shell.press_key(ImGuiKey_Backspace);
    f.frame();
    // Backspace removes one whole character, both of its bytes, so 1999 characters remain.
    EXPECT_EQ(count_characters(f.state.question), kMaxQuestionCharacters - 1);
    EXPECT_FALSE(f.state.prepared || f.state.answer || f.state.status);
}

}  // namespace
}  // namespace ts::ui
