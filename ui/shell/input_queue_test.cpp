#include "ui/shell/input_queue.hpp"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <imgui_stdlib.h>

#include <string>
#include <vector>

namespace ts::ui {
namespace {

// An ImGui context with the GLFW key map, as the window shell sets it up.
class InputQueueTest : public ::testing::Test {
  protected:
    void SetUp() override {
        context_ = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(800, 600);
        io.KeyMap[ImGuiKey_Enter] = GLFW_KEY_ENTER;
        io.KeyMap[ImGuiKey_A] = GLFW_KEY_A;
        unsigned char* pixels = nullptr;
        int width = 0, height = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    }
    void TearDown() override { ImGui::DestroyContext(context_); }

    struct Seen {
        bool enter_pressed = false;
        bool enter_down = false;
        bool clicked = false;
        bool released = false;
        bool double_clicked = false;
        bool dragging = false;
        bool ctrl = false;
        std::string text;
        std::vector<int> presses;
        ImVec2 pointer;
    };

    // One frame as the shell runs it: feed, then the toolkit's frame.
    Seen frame(float seconds = 1.0f / 60.0f, bool keys_wait = false) {
        ImGuiIO& io = ImGui::GetIO();
        io.DeltaTime = seconds;
        if (const auto at = queue_.feed(io, keys_, keys_wait)) io.MousePos = *at;
        queue_.apply_buttons(io);
        keys_.begin_frame();
        ImGui::NewFrame();
        Seen seen;
        seen.enter_pressed = ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter), false);
        seen.enter_down = ImGui::IsKeyDown(ImGui::GetKeyIndex(ImGuiKey_Enter));
        seen.clicked = ImGui::IsMouseClicked(0);
        seen.released = ImGui::IsMouseReleased(0);
        queue_.apply_double_clicks(io);
        seen.double_clicked = ImGui::IsMouseDoubleClicked(0);
        seen.dragging = ImGui::IsMouseDragging(0);
        seen.ctrl = io.KeyCtrl;
        for (ImWchar c : io.InputQueueCharacters) seen.text += static_cast<char>(c);
        for (const KeyEvent& event : keys_.events()) seen.presses.push_back(event.key);
        seen.pointer = io.MousePos;
        ImGui::Render();
        return seen;
    }

    // What one frame showed the toolkit, in a few words: the button's press
    // or release, the keys pressed (with Ctrl), the text typed.
    static std::string shown(const Seen& seen) {
        std::string words;
        const auto add = [&](const std::string& word) {
            words += (words.empty() ? "" : " ") + word;
        };
        if (seen.clicked) add("click");
        if (seen.released) add("release");
        for (const int key : seen.presses) {
            const std::string name =
                key == GLFW_KEY_ENTER ? "Enter"
                : key == GLFW_KEY_LEFT_CONTROL
                    ? "Ctrl"
                    : std::string(1, static_cast<char>('A' + key - GLFW_KEY_A));
            add(seen.ctrl && key != GLFW_KEY_LEFT_CONTROL ? "Ctrl+" + name : name);
        }
        if (!seen.text.empty()) add("'" + seen.text + "'");
        return words;
    }

    ImGuiContext* context_ = nullptr;
    InputQueue queue_;
    FrameKeys keys_;
};

TEST_F(InputQueueTest, APressAndReleaseWithinOneFrameAreSeenInTwo) {
    queue_.push(QueuedKey{GLFW_KEY_ENTER, GLFW_PRESS, 0});
    queue_.push(QueuedKey{GLFW_KEY_ENTER, GLFW_RELEASE, 0});
    const Seen first = frame();
    EXPECT_TRUE(first.enter_pressed);
    EXPECT_TRUE(first.enter_down);
    EXPECT_EQ(first.presses, std::vector<int>{GLFW_KEY_ENTER});
    EXPECT_FALSE(queue_.empty());
    const Seen second = frame();
    EXPECT_FALSE(second.enter_down);
    EXPECT_TRUE(second.presses.empty());
    EXPECT_TRUE(queue_.empty());
}

// A batch of events reported between two frames, and what the frames after
// it show: nothing lost, nothing out of order, and keys never in the frame
// of a button change (the press may open the input they are for).
TEST_F(InputQueueTest, EachBatchIsShownWholeAndInOrder) {
    const ImVec2 at(40, 50);
    const QueuedInput press = QueuedButton{GLFW_MOUSE_BUTTON_LEFT, true, at};
    const QueuedInput release = QueuedButton{GLFW_MOUSE_BUTTON_LEFT, false, at};
    const QueuedInput ctrl_down = QueuedKey{GLFW_KEY_LEFT_CONTROL, GLFW_PRESS, 0};
    const QueuedInput ctrl_up = QueuedKey{GLFW_KEY_LEFT_CONTROL, GLFW_RELEASE, GLFW_MOD_CONTROL};
    const QueuedInput a_down = QueuedKey{GLFW_KEY_A, GLFW_PRESS, GLFW_MOD_CONTROL};
    const QueuedInput a_up = QueuedKey{GLFW_KEY_A, GLFW_RELEASE, GLFW_MOD_CONTROL};
    const QueuedInput enter_down = QueuedKey{GLFW_KEY_ENTER, GLFW_PRESS, 0};
    const QueuedInput enter_up = QueuedKey{GLFW_KEY_ENTER, GLFW_RELEASE, 0};
    const struct {
        const char* what;
        std::vector<QueuedInput> batch;
        std::vector<std::string> frames;  // what each frame shows, until the queue is empty
    } cases[] = {
        {"a click, Ctrl+A and two characters",
         {press, release, ctrl_down, a_down, a_up, ctrl_up, QueuedCharacter{'B'},
          QueuedCharacter{'o'}},
         {"click", "release", "Ctrl Ctrl+A", "", "'Bo'"}},
        {"typing with its key presses",
         {QueuedKey{GLFW_KEY_A, GLFW_PRESS, 0}, QueuedCharacter{'a'},
          QueuedKey{GLFW_KEY_A, GLFW_RELEASE, 0}, QueuedKey{GLFW_KEY_B, GLFW_PRESS, 0},
          QueuedCharacter{'b'}, QueuedKey{GLFW_KEY_B, GLFW_RELEASE, 0}},
         {"A B 'ab'"}},
        {"Return between typed characters",
         {QueuedKey{GLFW_KEY_A, GLFW_PRESS, 0}, QueuedCharacter{'a'},
          QueuedKey{GLFW_KEY_A, GLFW_RELEASE, 0}, enter_down, enter_up,
          QueuedKey{GLFW_KEY_B, GLFW_PRESS, 0}, QueuedCharacter{'b'},
          QueuedKey{GLFW_KEY_B, GLFW_RELEASE, 0}},
         {"A 'a'", "Enter", "B 'b'"}},
        {"a key down and up", {enter_down, enter_up}, {"Enter", ""}},
        {"characters only", {QueuedCharacter{'a'}, QueuedCharacter{'b'}}, {"'ab'"}},
        {"a click only", {press, release}, {"click", "release"}},
        {"Return after a click", {press, enter_down, enter_up}, {"click", "Enter", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QueuedInput& event : c.batch) queue_.push(event);
        std::vector<std::string> frames;
        for (int i = 0; i < 10 && !queue_.empty(); ++i) frames.push_back(shown(frame()));
        EXPECT_EQ(frames, c.frames);
        EXPECT_TRUE(queue_.empty());
        frame();
    }
}

// While an input waits for the keyboard the keys wait too, the buttons
// before them do not; and they wait a few frames at most.
TEST_F(InputQueueTest, KeysWaitForAnInputTakingTheKeyboard) {
    queue_.push(QueuedButton{GLFW_MOUSE_BUTTON_LEFT, true, ImVec2(40, 50)});
    queue_.push(QueuedCharacter{'x'});
    queue_.push(QueuedButton{GLFW_MOUSE_BUTTON_LEFT, false, ImVec2(40, 50)});
    EXPECT_EQ(shown(frame(1.0f / 60.0f, true)), "click");
    EXPECT_EQ(shown(frame(1.0f / 60.0f, true)), "");
    EXPECT_EQ(shown(frame(1.0f / 60.0f, false)), "release 'x'");
    EXPECT_TRUE(queue_.empty());

    queue_.push(QueuedCharacter{'y'});
    std::string text;
    int frames = 0;
    for (; frames < 20 && text.empty(); ++frames) text = frame(1.0f / 60.0f, true).text;
    EXPECT_EQ(text, "y") << "an input that never takes the keyboard keeps the keys";
    EXPECT_GT(frames, 2);
}

TEST_F(InputQueueTest, RepeatedPressesOfAScrollingKeyComeInOneFrame) {
    // Ninety PageDowns between two frames: all ninety presses are this
    // frame's, the last release the next frame's, and nothing after it.
    for (int i = 0; i < 90; ++i) {
        queue_.push(QueuedKey{GLFW_KEY_PAGE_DOWN, GLFW_PRESS, 0});
        queue_.push(QueuedKey{GLFW_KEY_PAGE_DOWN, GLFW_RELEASE, 0});
    }
    const Seen first = frame();
    EXPECT_EQ(first.presses, std::vector<int>(90, GLFW_KEY_PAGE_DOWN));
    EXPECT_TRUE(ImGui::GetIO().KeysDown[GLFW_KEY_PAGE_DOWN]);
    const Seen second = frame();
    EXPECT_TRUE(second.presses.empty());
    EXPECT_FALSE(ImGui::GetIO().KeysDown[GLFW_KEY_PAGE_DOWN]);
    EXPECT_TRUE(queue_.empty());

    // Other keys that the toolkit acts on still come one press a frame (the
    // keys that only type go together), and a run of PageDowns ends at a
    // press of another key.
    queue_.push(QueuedKey{GLFW_KEY_ENTER, GLFW_PRESS, 0});
    queue_.push(QueuedKey{GLFW_KEY_ENTER, GLFW_RELEASE, 0});
    queue_.push(QueuedKey{GLFW_KEY_ENTER, GLFW_PRESS, 0});
    queue_.push(QueuedKey{GLFW_KEY_ENTER, GLFW_RELEASE, 0});
    EXPECT_EQ(frame().presses, std::vector<int>{GLFW_KEY_ENTER});
    EXPECT_TRUE(frame().presses.empty());
    EXPECT_EQ(frame().presses, std::vector<int>{GLFW_KEY_ENTER});
    frame();
    queue_.push(QueuedKey{GLFW_KEY_PAGE_DOWN, GLFW_PRESS, 0});
    queue_.push(QueuedKey{GLFW_KEY_PAGE_DOWN, GLFW_RELEASE, 0});
    queue_.push(QueuedKey{GLFW_KEY_PAGE_UP, GLFW_PRESS, 0});
    queue_.push(QueuedKey{GLFW_KEY_PAGE_UP, GLFW_RELEASE, 0});
    queue_.push(QueuedKey{GLFW_KEY_PAGE_DOWN, GLFW_PRESS, 0});
    queue_.push(QueuedKey{GLFW_KEY_PAGE_DOWN, GLFW_RELEASE, 0});
    EXPECT_EQ(frame().presses, std::vector<int>{GLFW_KEY_PAGE_DOWN});
}

TEST_F(InputQueueTest, TypedTextThenEnterKeepTheirOrder) {
    // "ab" typed and Return pressed, all between two frames: the text comes
    // first, Return in a frame of its own, never before the text.
    for (const int key : {GLFW_KEY_A, GLFW_KEY_B}) {
        queue_.push(QueuedKey{key, GLFW_PRESS, 0});
        queue_.push(QueuedCharacter{static_cast<unsigned>('a' + key - GLFW_KEY_A)});
        queue_.push(QueuedKey{key, GLFW_RELEASE, 0});
    }
    queue_.push(QueuedKey{GLFW_KEY_ENTER, GLFW_PRESS, 0});
    queue_.push(QueuedKey{GLFW_KEY_ENTER, GLFW_RELEASE, 0});
    std::string text;
    int enter_frame = -1, text_done = -1;
    for (int at = 0; at < 20 && !queue_.empty(); ++at) {
        const Seen seen = frame();
        text += seen.text;
        if (text == "ab" && text_done < 0) text_done = at;
        if (seen.enter_pressed) enter_frame = at;
    }
    EXPECT_TRUE(queue_.empty());
    EXPECT_EQ(text, "ab");
    ASSERT_GE(enter_frame, 0);
    EXPECT_GT(enter_frame, text_done);
}

// Fast typing shows at once: keys that differ come in one frame with their
// characters, a key typed twice in a row in the next; nothing is lost or
// out of order.
TEST_F(InputQueueTest, FastTypingShowsWithinAFrameOrTwo) {
    const struct {
        std::string typed;
        int most_frames;
    } cases[] = {{"abcdefghijklmnopqrstuvwxyz0123456789", 1},
                 {"abba", 1},
                 {"test@example.com", 1},
                 {"test example com", 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        for (const char ch : c.typed) {
            // '@' is Shift+2, and Space a key the view holds (the hand) when
            // no input has the keyboard: one press a frame.
            const int key = ch == ' '   ? GLFW_KEY_SPACE
                            : ch == '@' ? GLFW_KEY_2
                            : ch == '.' ? GLFW_KEY_PERIOD
                            : ch <= '9' ? GLFW_KEY_0 + (ch - '0')
                                        : GLFW_KEY_A + (ch - 'a');
            const int mods = ch == '@' ? GLFW_MOD_SHIFT : 0;
            queue_.push(QueuedKey{key, GLFW_PRESS, mods});
            queue_.push(QueuedCharacter{static_cast<unsigned>(ch)});
            queue_.push(QueuedKey{key, GLFW_RELEASE, mods});
        }
        std::string text;
        int frames = 0;
        for (; frames < 100 && !queue_.empty(); ++frames) text += frame().text;
        EXPECT_EQ(text, c.typed);
        EXPECT_LE(frames, c.most_frames);
        frame();
    }
}

TEST_F(InputQueueTest, AZeroLengthClickIsPressedThenReleasedAtItsPlace) {
    queue_.push(QueuedButton{GLFW_MOUSE_BUTTON_LEFT, true, ImVec2(40, 50)});
    queue_.push(QueuedButton{GLFW_MOUSE_BUTTON_LEFT, false, ImVec2(40, 50)});
    const Seen first = frame();
    EXPECT_TRUE(first.clicked);
    EXPECT_EQ(first.pointer.x, 40);
    EXPECT_EQ(first.pointer.y, 50);
    const Seen second = frame();
    EXPECT_TRUE(second.released);

    // Twelve quick clicks are twelve clicks.
    for (int i = 0; i < 12; ++i) {
        queue_.push(QueuedButton{GLFW_MOUSE_BUTTON_LEFT, true, ImVec2(40, 50)});
        queue_.push(QueuedButton{GLFW_MOUSE_BUTTON_LEFT, false, ImVec2(40, 50)});
    }
    int clicks = 0;
    for (int at = 0; at < 40 && !queue_.empty(); ++at) clicks += frame().clicked ? 1 : 0;
    EXPECT_EQ(clicks, 12);
}

// Frames a second apart, as on a machine falling behind: the presses' own
// times decide a double click, not the frames'.
TEST_F(InputQueueTest, DoubleClicksGoByTheEventsTimesAndPlaces) {
    struct Case {
        const char* what;
        double second_press_at;
        ImVec2 second_place;
        bool doubled;
    };
    const Case cases[] = {
        {"close in time and place", 0.2, ImVec2(41, 50), true},
        {"too late", 0.5, ImVec2(40, 50), false},
        {"too far", 0.2, ImVec2(80, 50), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        queue_ = InputQueue{};
        const double start = 10.0 * (&c - cases);
        queue_.push(QueuedButton{GLFW_MOUSE_BUTTON_LEFT, true, ImVec2(40, 50), start});
        queue_.push(QueuedButton{GLFW_MOUSE_BUTTON_LEFT, false, ImVec2(40, 50), start + 0.05});
        queue_.push(
            QueuedButton{GLFW_MOUSE_BUTTON_LEFT, true, c.second_place, start + c.second_press_at});
        queue_.push(QueuedButton{GLFW_MOUSE_BUTTON_LEFT, false, c.second_place,
                                 start + c.second_press_at + 0.05});
        bool doubled = false;
        for (int at = 0; at < 6 && !queue_.empty(); ++at)
            doubled = frame(1.0f).double_clicked || doubled;
        EXPECT_EQ(doubled, c.doubled);
    }
    // A third quick press starts a new pair rather than making another double.
    for (double at : {100.0, 100.1, 100.2}) {
        queue_.push(QueuedButton{GLFW_MOUSE_BUTTON_LEFT, true, ImVec2(40, 50), at});
        queue_.push(QueuedButton{GLFW_MOUSE_BUTTON_LEFT, false, ImVec2(40, 50), at + 0.01});
    }
    std::vector<bool> doubles;
    while (!queue_.empty()) {
        const Seen seen = frame(1.0f);
        if (seen.clicked) doubles.push_back(seen.double_clicked);
    }
    EXPECT_EQ(doubles, (std::vector<bool>{false, true, false}));
}

TEST_F(InputQueueTest, ModifiersFollowTheirKeysAndLosingFocusReleasesButtons) {
    queue_.push(QueuedKey{GLFW_KEY_LEFT_CONTROL, GLFW_PRESS, 0});
    queue_.push(QueuedKey{GLFW_KEY_A, GLFW_PRESS, GLFW_MOD_CONTROL});
    queue_.push(QueuedButton{GLFW_MOUSE_BUTTON_MIDDLE, true, ImVec2(1, 1)});
    frame();
    EXPECT_TRUE(ImGui::GetIO().KeyCtrl);
    EXPECT_TRUE(ImGui::GetIO().MouseDown[2]);
    queue_.push(QueuedKey{GLFW_KEY_LEFT_CONTROL, GLFW_RELEASE, 0});
    queue_.release_buttons();
    frame();
    EXPECT_FALSE(ImGui::GetIO().KeyCtrl);
    EXPECT_FALSE(ImGui::GetIO().MouseDown[2]);
}

TEST_F(InputQueueTest, AModifierLetGoBeforeItsKeyStillHoldsForThatKey) {
    // xdotool's ctrl+Return, all between two frames: Ctrl is released
    // before Return, so the frame of Return must still see Ctrl down.
    queue_.push(QueuedKey{GLFW_KEY_LEFT_CONTROL, GLFW_PRESS, 0});
    queue_.push(QueuedKey{GLFW_KEY_ENTER, GLFW_PRESS, GLFW_MOD_CONTROL});
    queue_.push(QueuedKey{GLFW_KEY_LEFT_CONTROL, GLFW_RELEASE, GLFW_MOD_CONTROL});
    queue_.push(QueuedKey{GLFW_KEY_ENTER, GLFW_RELEASE, 0});
    const Seen first = frame();
    EXPECT_TRUE(first.enter_pressed);
    EXPECT_TRUE(first.ctrl) << "Return was seen without Ctrl";
    const Seen second = frame();
    EXPECT_FALSE(second.ctrl);
    EXPECT_FALSE(second.enter_down);
    EXPECT_TRUE(queue_.empty());
}

// A whole drag between two frames, as when the machine falls behind: the
// toolkit must see the button held at the release's place before the
// release, or the drag would be a click there. A click that barely moved
// stays a click of two frames.
TEST_F(InputQueueTest, ADragBetweenTwoFramesIsSeenHeldWhereItEnds) {
    struct Case {
        const char* what;
        ImVec2 release_at;
        std::vector<bool> down_frames;  // the button held, frame by frame
        bool dragged;
    };
    const Case cases[] = {
        {"a drag", ImVec2(240, 150), {true, true, false}, true},
        {"a click that moved a pixel", ImVec2(41, 50), {true, false}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        queue_.push(QueuedButton{GLFW_MOUSE_BUTTON_LEFT, true, ImVec2(40, 50)});
        queue_.push(QueuedButton{GLFW_MOUSE_BUTTON_LEFT, false, c.release_at});
        std::vector<bool> down;
        bool dragged = false;
        Seen last;
        for (int at = 0; at < 6 && !queue_.empty(); ++at) {
            last = frame(1.0f);
            down.push_back(ImGui::GetIO().MouseDown[0]);
            dragged = dragged || last.dragging;
        }
        EXPECT_EQ(down, c.down_frames);
        EXPECT_EQ(dragged, c.dragged);
        EXPECT_TRUE(last.released);
        EXPECT_EQ(last.pointer.x, c.release_at.x);
        EXPECT_EQ(last.pointer.y, c.release_at.y);
        frame();
    }
    // A quick press where a drag ended is a new click, not a double click.
    queue_.push(QueuedButton{GLFW_MOUSE_BUTTON_LEFT, true, ImVec2(40, 50), 50.0});
    queue_.push(QueuedButton{GLFW_MOUSE_BUTTON_LEFT, false, ImVec2(240, 150), 50.1});
    queue_.push(QueuedButton{GLFW_MOUSE_BUTTON_LEFT, true, ImVec2(240, 150), 50.2});
    queue_.push(QueuedButton{GLFW_MOUSE_BUTTON_LEFT, false, ImVec2(240, 150), 50.25});
    bool doubled = false;
    while (!queue_.empty()) doubled = frame(1.0f).double_clicked || doubled;
    EXPECT_FALSE(doubled);
}

TEST_F(InputQueueTest, ACtrlClickLetGoWithCtrlBetweenTwoFramesStillHoldsCtrl) {
    // xdotool's keydown ctrl, a click and keyup ctrl, all between two
    // frames: the click's press and its release (where a selectable row
    // takes the click) must both see Ctrl down.
    queue_.push(QueuedKey{GLFW_KEY_LEFT_CONTROL, GLFW_PRESS, 0});
    queue_.push(QueuedButton{GLFW_MOUSE_BUTTON_LEFT, true, ImVec2(40, 50)});
    queue_.push(QueuedButton{GLFW_MOUSE_BUTTON_LEFT, false, ImVec2(40, 50)});
    queue_.push(QueuedKey{GLFW_KEY_LEFT_CONTROL, GLFW_RELEASE, GLFW_MOD_CONTROL});
    const Seen pressed = frame();
    EXPECT_TRUE(pressed.clicked);
    EXPECT_TRUE(pressed.ctrl);
    const Seen released = frame();
    EXPECT_TRUE(released.released);
    EXPECT_TRUE(released.ctrl) << "the click's release was seen without Ctrl";
    const Seen after = frame();
    EXPECT_FALSE(after.ctrl);
    EXPECT_TRUE(queue_.empty());
}

// The last key typed into an input and a click on the page outside it, all
// between two frames, as when a slow frame falls behind the typing: the
// input keeps the key before the page's press takes it away.
TEST_F(InputQueueTest, AClickRightAfterTypingKeepsTheLastKeyInTheInput) {
    const ImVec2 in_input(60, 20);
    const ImVec2 outside(400, 400);
    std::string text;
    bool active = false;
    const auto frame_with_input = [&] {
        ImGuiIO& io = ImGui::GetIO();
        io.DeltaTime = 1.0f / 60.0f;
        if (const auto at = queue_.feed(io, keys_, false)) io.MousePos = *at;
        queue_.apply_buttons(io);
        keys_.begin_frame();
        ImGui::NewFrame();
        // The page under the form, drawn first, takes a press on it.
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(800, 600));
        ImGui::Begin("page", nullptr, ImGuiWindowFlags_NoDecoration);
        ImGui::InvisibleButton("##page", ImVec2(780, 580));
        ImGui::End();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(200, 60));
        ImGui::Begin("form", nullptr, ImGuiWindowFlags_NoDecoration);
        ImGui::InputText("##field", &text);
        active = ImGui::IsItemActive();
        ImGui::End();
        ImGui::Render();
    };
    const auto type = [&](char ch) {
        const int key = GLFW_KEY_A + (ch - 'a');
        queue_.push(QueuedKey{key, GLFW_PRESS, 0});
        queue_.push(QueuedCharacter{static_cast<unsigned>(ch)});
        queue_.push(QueuedKey{key, GLFW_RELEASE, 0});
    };
    const auto click = [&](ImVec2 at) {
        queue_.push(QueuedButton{GLFW_MOUSE_BUTTON_LEFT, true, at});
        queue_.push(QueuedButton{GLFW_MOUSE_BUTTON_LEFT, false, at});
    };
    frame_with_input();
    click(in_input);
    for (int i = 0; i < 10 && !queue_.empty(); ++i) frame_with_input();
    frame_with_input();
    ASSERT_TRUE(active) << "the click did not give the input the keyboard";
    type('b');
    for (int i = 0; i < 10 && !queue_.empty(); ++i) frame_with_input();
    ASSERT_EQ(text, "b");
    type('o');
    click(outside);
    for (int i = 0; i < 10 && !queue_.empty(); ++i) frame_with_input();
    frame_with_input();
    EXPECT_FALSE(active) << "the click outside left the input active";
    EXPECT_EQ(text, "bo");
}

}  // namespace
}  // namespace ts::ui
