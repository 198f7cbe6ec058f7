/*
 * Checks how a verdict is rendered in English when it is built and again through a translator,
 * with a small catalogue standing for another language. The catalogue's templates deliberately
 * differ from the English ones in their number of placeholders, which shows what happens to data
 * that finds no place.
 */
#include "sign/validation_message.hpp"

#include <gtest/gtest.h>

#include <map>

namespace ts::sign {
namespace {

constexpr std::string_view kPermitted =
    "The document has been modified since this signature was applied, but the changes are "
    "permitted ({}).";
constexpr std::string_view kCouldNotRead = "The signature could not be read ({}).";
constexpr std::string_view kChain =
    "The certificate of {} is not a CA certificate, so it is not used to vouch for {}.";

// A catalogue of a few German texts; unknown texts fall back to English.
std::string german(std::string_view english) {
    // The text for kCouldNotRead has two placeholders where the English has one, and the text for
    // kChain has one where the English has two.
    static const std::map<std::string_view, std::string> catalogue = {
        {kPermitted, "Erlaubte Änderungen ({})."},  {"comments", "Kommentare"},
        {"form fill", "Formularausfüllung"},        {kCouldNotRead, "Nicht lesbar: {} und {}."},
        {kChain, "Zertifikat von {} bürgt nicht."},
    };
    const auto found = catalogue.find(english);
    return found == catalogue.end() ? std::string(english) : found->second;
}

// A translation with no place for the argument at all.
std::string without_placeholder(std::string_view) { return "Nicht lesbar."; }

TEST(ValidationMessage, RenderingAndTranslation) {
    const ValidationMessage items =
        message_with_argument(kPermitted, argument::Items{{"comments", "form fill"}});
    EXPECT_EQ(
        items.text,
        "The document has been modified since this signature was applied, but the changes are "
        "permitted (comments, form fill).");
    EXPECT_EQ(translate_sign_message(items, german),
              "Erlaubte Änderungen (Kommentare, Formularausfüllung).");
    EXPECT_EQ(translate_sign_message(items, german), translate_sign_message(items, german));

    // An empty list still fills the placeholder, with an empty string, so the parentheses remain.
    const ValidationMessage none = message_with_argument(kPermitted, argument::Items{});
    EXPECT_EQ(
        none.text,
        "The document has been modified since this signature was applied, but the changes are "
        "permitted ().");

    // Data is inserted unchanged and never filled again.
    const ValidationMessage detail =
        message_with_argument(kCouldNotRead, argument::Detail{"CMS: {} sid"});
    EXPECT_EQ(detail.text, "The signature could not be read (CMS: {} sid).");
    // The template's first "{}" takes the detail; the braces within the detail and the template's
    // second "{}" both stay.
    EXPECT_EQ(translate_sign_message(detail, german), "Nicht lesbar: CMS: {} sid und {}.");
    EXPECT_EQ(translate_sign_message(detail, without_placeholder), "Nicht lesbar.");

    const ValidationMessage pair =
        message_with_argument(kChain, argument::Pair{"Root CA", "Alice"});
    EXPECT_EQ(pair.text,
              "The certificate of Root CA is not a CA certificate, so it is not used to vouch for "
              "Alice.");
    // A pair needs two places. With one, neither name is inserted and the braces remain visible.
    EXPECT_EQ(translate_sign_message(pair, german), "Zertifikat von {} bürgt nicht.");

    const ValidationMessage plain = plain_message("The signer's identity is valid.");
    EXPECT_EQ(plain.text, "The signer's identity is valid.");
    // The comparison covers the kind of argument as well as its content.
    EXPECT_EQ(plain.argument, MessageArgument(argument::Empty{}));
    EXPECT_EQ(plain.template_text, "The signer's identity is valid.");
}

TEST(ValidationMessage, ReplaceFirstPlaceholder) {
    EXPECT_EQ(replace_first_placeholder("a {} b {}", "x"), "a x b {}");
    EXPECT_EQ(replace_first_placeholder("none", "x"), "none");
    // The value is longer than the 32 characters reserved at least, and the template has no text
    // around the placeholder.
    EXPECT_EQ(replace_first_placeholder("{}", std::string(100, 'y')), std::string(100, 'y'));
    // A lone brace is no placeholder.
    EXPECT_EQ(replace_first_placeholder("{", "x"), "{");
}

}  // namespace
}  // namespace ts::sign
