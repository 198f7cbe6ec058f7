/*
 * Compares parse_button_script with a table of scripts, recognised ones as well as near misses
 * that have to stay JavaScript.
 */
#include "forms/button_script.hpp"

#include <gtest/gtest.h>

namespace ts::forms {
namespace {

TEST(ParseButtonScript, RecognisesSimpleButtonScripts) {
    using B = ButtonAction;
    struct Case {
        std::string script;
        ButtonAction action;
    };
    // Rows with a variable as argument, fieldList and msg, stay JavaScript because its value is
    // not known from the text, whereas resetForm(true) has a literal of an unused kind and resets
    // with no names. An empty script still gives an action, JavaScript with empty text.
    const Case cases[] = {
        {"this.print({bUI: true});", B{B::Named{"Print"}}},
        {"  print();", B{B::Named{"Print"}}},
        {"app.alert('x'); this.print(true);", B{B::Named{"Print"}}},
        {"this.resetForm();", B{B::ResetForm{{}, false}}},
        {"this.resetForm(['a', 'b', 3]);", B{B::ResetForm{{"a", "b", "3"}, false}}},
        {"resetForm(\"one\")", B{B::ResetForm{{"one"}, false}}},
        {"this.resetForm(true)", B{B::ResetForm{{}, false}}},
        {"this.resetForm(fieldList)", B{B::JavaScript{"this.resetForm(fieldList)"}}},
        {"app.alert(\"Hello\")", B{B::Alert{"Hello"}}},
        {"app.alert(msg)", B{B::JavaScript{"app.alert(msg)"}}},
        {"app.launchURL('https://example.org', true);", B{B::Uri{"https://example.org"}}},
        {" this . pageNum ++ ; ", B{B::Named{"NextPage"}}},
        {"pageNum--;;", B{B::Named{"PrevPage"}}},
        {"this.pageNum = 0;", B{B::Named{"FirstPage"}}},
        {"event.target.buttonImportIcon();", B{B::ImportImage{}}},
        {"  var x = 1;  ", B{B::JavaScript{"var x = 1;"}}},
        {"", B{B::JavaScript{""}}},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_button_script(c.script), c.action) << c.script;
}

}  // namespace
}  // namespace ts::forms
