/*
 * Runs small scripts against a sample form and checks two things: the value the script returns,
 * and what the run left in the ScriptHost. The fixture builds a fresh JsRun for each test, while
 * the scripts inside one test share its context and its growing effect list. Expected values are
 * compared as text, so numbers, booleans and null appear as strings.
 */
#include "js/host_objects.hpp"

#include <gtest/gtest.h>

#include "js/testing/script_tree.hpp"

namespace ts::js {
namespace {

using testing::JsRun;
using testing::sample_form;

// The this node of the runs; it is also the expected path wherever a script names no target.
constexpr const char* kF = "form1.page1[0].sub[0].f[0]";

class HostObjects : public ::testing::Test {
  protected:
    // The last group gives the title, the zero-based current page 0 and the page count 3 that the
    // first test reads back.
    JsRun run{sample_form(2), kF, {}, {"Order form", 0, 3}};
    // A failed installation stops the test here, before script results could mislead.
    void SetUp() override { ASSERT_EQ(run.setup_error(), ""); }
    const std::vector<ScriptEffect>& effects() { return run.host().effects; }
};

// The cases run in order in one context, so an assignment made by one is still there for the next.
// Members are joined into one string, in which 0 and 3 are currentPage and numPages.
TEST_F(HostObjects, FixedMembersAndLengths) {
    const struct {
        const char* script;
        const char* expected;
    } cases[] = {
        {"var h = xfa.host; [h.name, h.appType, h.version, h.variation, h.language, h.platform,"
         " h.calculationsEnabled, h.validationsEnabled, h.title, h.currentPage, h.numPages].join()",
         "Tessolan,Exchange-Pro,11,Full,en,WIN,true,true,Order form,0,3"},
        {"[app.viewerType, app.viewerVariation, app.viewerVersion, app.platform, "
         "app.language].join()",
         "Exchange-Pro,Full,24,WIN,ENU"},
        {"[xfa.host.messageBox.length, xfa.host.print.length, xfa.host.gotoURL.length,"
         " xfa.host.response.length, xfa.host.pageUp.length, app.alert.length,"
         " app.setTimeOut.length, xfa.recalculate.length, xfa.remerge.length,"
         " util.printf.length, util.printd.length, util.printx.length,"
         " xfa.layout.h.length, xfa.layout.pageSpan.length].join()",
         "4,8,2,4,0,4,2,1,0,1,2,2,2,1"},
        {"xfa.host.title = 'changed'; xfa.host.title", "Order form"},
        {"[xfa.layout.page(xfa.form), xfa.layout.absPage(), xfa.layout.pageCount(),"
         " xfa.layout.absPageCount(), xfa.layout.h(), xfa.layout.pageSpan(), "
         "xfa.layout.ready].join()",
         "1,0,3,3,0,0,true"},
        {"xfa.host.response('q')", "null"},
        {"typeof app.setTimeOut('x()', 10)", "undefined"},
        {"[event.name, event.newText, event.fullText, event.prevText, event.change,"
         " event.selStart, event.cancelAction, event.target.somExpression].join()",
         "click,new,new,,,0,false,form1.page1[0].sub[0].f[0]"},
        {"xfa.event === event", "true"},
        {"event.cancelAction = true; event.cancelAction", "true"},
        {"xfa.datasets.data.form1.total.rawValue + xfa.record.form1.sub2.total.rawValue", "1020"},
        {"xfa.template.anything.value", ""},
        {"__xfa_this.somExpression", kF},
        {"Object.keys(this).indexOf('xfa')", "-1"},
        {"xfa = 1; typeof xfa", "object"},
    };
    for (const auto& c : cases) EXPECT_EQ(run.value(c.script), c.expected) << c.script;
    // Reading members and calling the methods that answer with fixed values must leave no effect
    // behind.
    EXPECT_TRUE(effects().empty());
}

// Covers both limits on messages: the length of one text and the number kept in a run. The script
// sees 1 in either case.
TEST_F(HostObjects, MessagesReturnOneAndAreCutAndCounted) {
    EXPECT_EQ(run.value("xfa.host.messageBox()"), "1");
    EXPECT_EQ(run.value("app.alert('hello', 'title')"), "1");
    EXPECT_EQ(run.value("xfa.host.messageBox(new Array(5001).join('m'))"), "1");
    ASSERT_EQ(effects().size(), 3u);
    EXPECT_EQ(effects()[0], (ScriptEffect{EffectKind::Message, {}, "", {}}));
    EXPECT_EQ(effects()[1].text, "hello");
    // Joining 5001 empty slots gives 5000 letters; 4096 are kept and the ellipsis is added after
    // them.
    EXPECT_EQ(effects()[2].text, std::string(4096, 'm') + "…");
    // Three messages exist already, so the 97 of the loop bring the total to 100 and the last one,
    // 'y', is dropped.
    EXPECT_EQ(
        run.value(
            "for (var i = 0; i < 97; ++i) xfa.host.messageBox('x'); xfa.host.messageBox('y')"),
        "1");
    EXPECT_EQ(run.host().messages_dropped, 1u);
}

// Fourteen calls give thirteen effects, because the lower-case 'save' matches no menu item. Order
// is kept and repeats are not merged: two beeps and three relayouts stay separate.
TEST_F(HostObjects, ActionsAreRecordedAsEffects) {
    EXPECT_EQ(run.value("xfa.host.resetData(' a,, b ,,'); xfa.host.resetData();"
                        "xfa.host.print(); app.execMenuItem('save'); app.execMenuItem('SaveAs');"
                        "app.execMenuItem('Print'); xfa.host.gotoURL('http://x.test/ a');"
                        "app.launchURL('mailto:a@b'); xfa.host.beep(); app.beep();"
                        "xfa.layout.relayout(); xfa.layout.relayoutPageArea(); xfa.remerge();"
                        "xfa.recalculate(); 'done'"),
              "done");
    const std::vector<ScriptEffect> expected = {
        {EffectKind::ResetData, {}, {}, {"a", "b"}},
        {EffectKind::ResetData, {}, {}, {}},
        {EffectKind::Print, {}, {}, {}},
        {EffectKind::Save, {}, {}, {}},
        {EffectKind::Print, {}, {}, {}},
        {EffectKind::OpenLink, {}, "http://x.test/ a", {}},
        {EffectKind::OpenLink, {}, "mailto:a@b", {}},
        {EffectKind::Beep, {}, {}, {}},
        {EffectKind::Beep, {}, {}, {}},
        {EffectKind::Relayout, {}, {}, {}},
        {EffectKind::Relayout, {}, {}, {}},
        {EffectKind::Relayout, {}, {}, {}},
        {EffectKind::Recalculate, {}, {}, {}},
    };
    EXPECT_EQ(effects(), expected);
}

// Takes the target through its different routes: no argument, a wrapped node, a name that
// resolves, a name that does not, and two plain objects read as text.
TEST_F(HostObjects, SetFocusRecordsTheTargetsPath) {
    EXPECT_EQ(run.value("xfa.host.setFocus(); xfa.host.setFocus(xfa.form.form1.total);"
                        "xfa.host.setFocus('total'); xfa.host.setFocus('no.such');"
                        "xfa.host.setFocus({toString: function () { return 'sub2'; }});"
                        "xfa.host.setFocus({}); 1"),
              "1");
    std::vector<std::string> targets;
    for (const ScriptEffect& e : effects()) {
        EXPECT_EQ(e.kind, EffectKind::SetFocus);
        targets.push_back(e.path);
    }
    // 'total' and the wrapped node end at the same path. 'no.such' and '[object Object]' match
    // nothing and are passed on as given.
    EXPECT_EQ(targets, (std::vector<std::string>{kF, "form1.total[0]", "form1.total[0]", "no.such",
                                                 "form1.page1[0].sub2[0]", "[object Object]"}));
}

TEST_F(HostObjects, ConsoleLinesAreKeptWithoutEffects) {
    EXPECT_EQ(run.value("for (var i = 0; i < 1001; ++i) console.println('line ' + i); 1"), "1");
    EXPECT_EQ(run.host().console_lines.size(), 1000u);
    EXPECT_EQ(run.host().console_lines.front(), "line 0");
    EXPECT_EQ(run.host().console_lines_dropped, 1u);
    EXPECT_TRUE(effects().empty());
}

// Arguments are converted before recording. A symbol has no implicit text form, hence the
// TypeError, and an error thrown by the script's own toString reaches its catch unchanged.
TEST_F(HostObjects, AConversionThatThrowsRecordsNothing) {
    EXPECT_EQ(run.value("try { xfa.host.messageBox(Symbol('s')) } catch (e) { e.name }"),
              "TypeError");
    EXPECT_EQ(run.value("try { app.alert({toString: function () { throw new Error('no'); }}) }"
                        " catch (e) { e.message }"),
              "no");
    EXPECT_TRUE(effects().empty());
}

}  // namespace
}  // namespace ts::js
