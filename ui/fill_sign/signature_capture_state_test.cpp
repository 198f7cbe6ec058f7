// The capture state's rules: the name a new capture starts from, when
// "Apply" may save, what it saves, and "Undo" on the pad.
#include "ui/fill_sign/signature_capture_state.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ui/settings/testing/signature_pictures.hpp"

namespace ts::ui {
namespace {

TEST(SignatureCapture, NewCapturesStartFromTheName) {
    // The wide space U+3000 takes three bytes in UTF-8, so the last case passes only if the name
    // is read by code points. The double space in the first case must not add an empty initial.
    const struct {
        bool initials;
        const char* name;
        const char* text;
    } cases[] = {
        {true, "ada  lovelace byron", "alb"},
        {false, "  Ann Lee ", "Ann Lee"},
        {false, "   ", ""},
        {true, "\u00e9mile\u3000zola", "\u00e9z"},  // a wide space parts words too
    };
    for (const auto& c : cases) {
        const SignatureCaptureState state = typed_signature_from_name(c.initials, c.name);
        EXPECT_EQ(state.text, c.text) << c.name;
        EXPECT_EQ(state.tab, SignatureCaptureTab::Type);
        EXPECT_FALSE(state.changing);
    }
    // A blank name trims to empty text, so a dialog opened without a name starts with Apply off.
    EXPECT_FALSE(signature_capture_usable(typed_signature_from_name(false, "   ")));
}

TEST(SignatureCapture, ApplyNeedsAGraphicOnTheShownTab) {
    // value() throws when the decoding fails, which fails the test here rather than in a case
    // further down.
    const auto picture = engine::decode_signature_image(testing::ink_on_white_png(20, 10)).value();
    // Starts each case from a default state, so it differs by its tab and its own change and
    // nothing else.
    const auto with = [](SignatureCaptureTab tab, auto change) {
        SignatureCaptureState state;
        state.tab = tab;
        change(state);
        return state;
    };
    // The least that makes a scan usable: a final result, with running, queued and drag left at
    // their defaults. The Scan cases below call this and then spoil one condition each, so each
    // condition is tested by itself.
    const auto photo = [&](SignatureCaptureState& s) {
        s.scan.emplace();
        s.scan->result_final = true;
        s.scan->result = picture;
    };
    // The text cases sit on both sides of the limit, and 256 two-byte characters (512 bytes) show
    // that it counts characters. Several cases fill a field of another tab, to show that it
    // doesn't help the one shown.
    const struct {
        const char* name;
        SignatureCaptureState state;
        bool usable;
    } cases[] = {
        {"256 characters",
         with(SignatureCaptureTab::Type, [](auto& s) { s.text = std::string(256, 'a'); }), true},
        {"257 characters",
         with(SignatureCaptureTab::Type, [](auto& s) { s.text = std::string(257, 'a'); }), false},
        {"256 two-byte characters",
         with(SignatureCaptureTab::Type,
              [](auto& s) {
                  for (int i = 0; i < 256; ++i) s.text += "\u00e9";
              }),
         true},
        {"blank text", with(SignatureCaptureTab::Type, [](auto& s) { s.text = " \t "; }), false},
        {"single points",
         with(SignatureCaptureTab::Draw,
              [](auto& s) {
                  s.strokes = {{{0, 0}}, {{1, 1}}};
              }),
         false},
        {"a line",
         with(SignatureCaptureTab::Draw,
              [](auto& s) {
                  s.strokes = {{{0, 0}}, {{0, 0}, {1, 1}}};
              }),
         true},
        {"text on the Draw tab", with(SignatureCaptureTab::Draw, [](auto& s) { s.text = "Ann"; }),
         false},
        {"no picture", with(SignatureCaptureTab::Image, [](auto&) {}), false},
        {"a picture", with(SignatureCaptureTab::Image, [&](auto& s) { s.picture = picture; }),
         true},
        {"a picture but no photo",
         with(SignatureCaptureTab::Scan, [&](auto& s) { s.picture = picture; }), false},
        {"a chosen picture but no scan result",
         with(SignatureCaptureTab::Scan,
              [&](auto& s) {
                  photo(s);
                  s.scan->result.reset();
                  s.picture = picture;
              }),
         false},
        {"a scan result but no chosen picture", with(SignatureCaptureTab::Image, photo), false},
        {"a final scan", with(SignatureCaptureTab::Scan, photo), true},
        {"a quick scan",
         with(SignatureCaptureTab::Scan,
              [&](auto& s) {
                  photo(s);
                  s.scan->result_final = false;
              }),
         false},
        {"a queued scan",
         with(SignatureCaptureTab::Scan,
              [&](auto& s) {
                  photo(s);
                  s.scan->queued = ScanSettings{};
              }),
         false},
        {"a frame drag",
         with(SignatureCaptureTab::Scan,
              [&](auto& s) {
                  photo(s);
                  s.scan->drag = FrameDrag::Move;
              }),
         false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(signature_capture_usable(c.state), c.usable) << c.name;
        const auto graphic = captured_signature_graphic(c.state);
        // Checked in one direction. A state that isn't usable may still give a graphic, as 257
        // characters or single points do, so the reverse would fail.
        if (c.usable) {
            EXPECT_TRUE(graphic) << c.name;
        }
    }
}

TEST(SignatureCapture, ApplySavesTheShownTabsGraphic) {
    SignatureCaptureState state;
    state.text = "  Ann  ";
    // A line and a single point. The point can't make Apply usable by itself, but next to a line
    // it is part of the drawing and must be saved.
    state.strokes = {{{0.1f, 0.2f}, {0.3f, 0.4f}}, {{0.5f, 0.5f}}};
    EXPECT_TRUE(sign_graphic_eq(*captured_signature_graphic(state), TypedGraphic{"Ann"}))
        << "typed text is saved trimmed";
    state.tab = SignatureCaptureTab::Draw;
    EXPECT_TRUE(sign_graphic_eq(*captured_signature_graphic(state), DrawnGraphic{state.strokes}))
        << "single-point strokes are kept";
    state.tab = SignatureCaptureTab::Image;
    // Text and strokes are still set, yet the Image tab looks at the picture alone, and there is
    // none.
    EXPECT_FALSE(captured_signature_graphic(state));

    const auto picture = engine::decode_signature_image(testing::ink_on_white_png(20, 10)).value();
    // Saved graphic to state and back to graphic: opening the dialog for a change and applying at
    // once must lose nothing.
    const SignatureCaptureState changing = capture_from_saved_graphic(false, ImageGraphic{picture});
    EXPECT_TRUE(changing.changing);
    EXPECT_EQ(changing.tab, SignatureCaptureTab::Image);
    EXPECT_TRUE(sign_graphic_eq(*captured_signature_graphic(changing), ImageGraphic{picture}))
        << "Apply without changes saves the same picture";
    const SignatureCaptureState drawn =
        capture_from_saved_graphic(true, DrawnGraphic{state.strokes});
    EXPECT_EQ(drawn.tab, SignatureCaptureTab::Draw);
    EXPECT_EQ(drawn.strokes, state.strokes);
    // Just the saved kind's own field is filled, so the Type tab starts empty here.
    EXPECT_TRUE(drawn.text.empty());
}

TEST(SignatureCapture, UndoRemovesUpToTheLastLine) {
    // Two lines followed by two single points. The first undo takes off both points and the
    // three-point line, leaving one stroke. Without this, a press on Undo could remove a mere dot
    // and leave Apply as it was.
    Strokes strokes = {{{0, 0}, {1, 1}}, {{0, 0}, {0.5f, 0.5f}, {1, 0}}, {{2, 2}}, {{3, 3}}};
    undo_signature_stroke(strokes);
    EXPECT_EQ(strokes.size(), 1u) << "C, B and A go together; the first line stays";
    undo_signature_stroke(strokes);
    EXPECT_TRUE(strokes.empty());
    // Undo on an empty pad has to do nothing, since pop_back on an empty vector is undefined.
    undo_signature_stroke(strokes);
    EXPECT_TRUE(strokes.empty());
}

TEST(SignatureCapture, GraphicsCompareByValue) {
    const auto a = engine::decode_signature_image(testing::ink_on_white_png(20, 10)).value();
    const auto b = engine::decode_signature_image(testing::ink_on_white_png(20, 10)).value();
    const auto other = engine::decode_signature_image(testing::ink_on_white_png(21, 10)).value();
    // The pixels sit behind a pointer, so comparing the pointers would call equal pictures
    // different. The next check shows that the contents are compared.
    EXPECT_NE(a.rgba, b.rgba) << "two decodings, two buffers";
    EXPECT_TRUE(sign_graphic_eq(ImageGraphic{a}, ImageGraphic{b})) << "equal bytes";
    EXPECT_FALSE(sign_graphic_eq(ImageGraphic{a}, ImageGraphic{other}));
    EXPECT_FALSE(sign_graphic_eq(TypedGraphic{"a"}, TypedGraphic{"A"}));
    // Different kinds are unequal even when both are empty.
    EXPECT_FALSE(sign_graphic_eq(DrawnGraphic{}, TypedGraphic{}));
    // Points compare as floats, where NaN differs from itself, so a drawing containing one isn't
    // equal even to its copy.
    const float nan = std::nanf("");
    EXPECT_FALSE(sign_graphic_eq(DrawnGraphic{{{{nan, 0}}}}, DrawnGraphic{{{{nan, 0}}}}))
        << "a NaN equals nothing";
    // The same shape with an ordinary number is equal, so the NaN caused the result above.
    EXPECT_TRUE(sign_graphic_eq(DrawnGraphic{{{{0.5f, 0}}}}, DrawnGraphic{{{{0.5f, 0}}}}));
}

}  // namespace
}  // namespace ts::ui
