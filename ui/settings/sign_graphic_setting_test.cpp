// Saved signature graphics as settings values: what is refused, with which
// text, and the 4 MiB picture limit measured on the Base64 text.
#include "ui/settings/sign_graphic_setting.hpp"

#include <gtest/gtest.h>

#include "ui/settings/base64.hpp"
#include "ui/settings/testing/signature_pictures.hpp"

namespace ts::ui {
namespace {

// The text goes between the quotes unescaped, so it must hold no quote, backslash or control
// character; Base64 text meets that.
JsonValue json_string(const std::string& text) {
    return parse_json_tree("\"" + text + "\"").value();
}

// Each text must be well-formed JSON: the expectation only records a failure and goes on, and the
// return line needs a parsed tree to dereference.
std::expected<SignGraphic, std::string> read(const std::string& text) {
    const auto tree = parse_json_tree(text);
    EXPECT_TRUE(tree) << text;
    return read_signature_graphic(*tree);
}

TEST(SignGraphicSetting, RefusalsSayWhatIsWrong) {
    // "AQID" is correct Base64 for the bytes 1, 2 and 3, so it gets as far as the picture check.
    // 1e39 is finite as a double but above the largest 32-bit float, about 3.4e38.
    const struct {
        std::string value;
        const char* error;
    } cases[] = {
        {R"("Typed")", "a signature graphic must be an object"},
        {R"({})", "a signature graphic must have exactly one member"},
        {R"({"Drawn":[],"Typed":"A"})", "a signature graphic must have exactly one member"},
        {R"({"Drawnn":[]})", R"(unknown signature graphic; expected "Drawn", "Typed" or "Image")"},
        {R"({"drawn":[]})", R"(unknown signature graphic; expected "Drawn", "Typed" or "Image")"},
        {R"({"Typed":1})", "a typed signature must be a string"},
        {R"({"Drawn":[[[0]]]})", "a drawn signature must be strokes of finite points"},
        {R"({"Drawn":[[[1e39,0]]]})", "a drawn signature must be strokes of finite points"},
        {R"({"Image":"AQID"})", "Choose a PNG or JPEG image."},
        {R"({"Image":"not base64!"})", "a signature image is not valid Base64"},
    };
    for (const auto& c : cases) {
        const auto graphic = read(c.value);
        ASSERT_FALSE(graphic) << c.value;
        EXPECT_EQ(graphic.error(), c.error) << c.value;
    }
    const auto empty = read(R"({"Drawn":[]})");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(std::get<DrawnGraphic>(*empty).strokes.empty()) << "no strokes is a graphic";
}

// The member name is the variant's, byte for byte.
TEST(SignGraphicSetting, OnlyTheThreeVariantNamesAreRead) {
    // The picture has to be a real one, since the row that uses it expects the read to succeed.
    const std::string picture = base64_encode(testing::ink_on_white_png(8, 4));
    // The refused names come with content that is read under the right name, so the name alone
    // causes the refusal. "Draw" and "Type" catch a comparison by prefix, "drawn" one that ignores
    // case.
    const struct {
        const char* name;
        std::string content;
        bool read;
    } cases[] = {
        {"Drawn", "[[[0.5,0.25]]]", true},
        {"Typed", R"("Ada")", true},
        {"Image", "\"" + picture + "\"", true},
        {"Draw", "[[[0.5,0.25]]]", false},
        {"Type", R"("Ada")", false},
        {"drawn", "[[[0.5,0.25]]]", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto graphic = read("{\"" + std::string(c.name) + "\":" + c.content + "}");
        ASSERT_EQ(graphic.has_value(), c.read);
        if (!graphic) {
            EXPECT_EQ(graphic.error(),
                      R"(unknown signature graphic; expected "Drawn", "Typed" or "Image")");
        }
    }
}

TEST(SignGraphicSetting, PicturesAreLimitedBeforeDecoding) {
    // Exactly 4 MiB in Base64 is decoded (and refused only as no picture);
    // one character more is refused unread.
    std::string limit = base64_encode(std::vector<std::uint8_t>(engine::kMaxSignatureFileBytes, 7));
    // 4,194,304 bytes make 1,398,102 groups of three, the last one padded, and at four characters
    // a group that is 5,592,408. The checks below rely on this text sitting exactly on the limit.
    ASSERT_EQ(limit.size(), kMaxSignatureImageText);
    const auto decoded = load_signature_image(json_string(limit));
    ASSERT_FALSE(decoded);
    EXPECT_EQ(decoded.error(), "Choose a PNG or JPEG image.");
    // With 5,592,409 characters the length is no multiple of four either; the size message shows
    // that the limit is checked first.
    const auto over = load_signature_image(json_string(limit + "A"));
    ASSERT_FALSE(over);
    EXPECT_EQ(over.error(), "signature image exceeds 4 MiB");

    const auto picture =
        load_signature_image(json_string(base64_encode(testing::ink_on_white_png(64, 32))));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 64u);
    EXPECT_EQ(picture->rgba->size(), 64u * 32 * 4);
}

}  // namespace
}  // namespace ts::ui
