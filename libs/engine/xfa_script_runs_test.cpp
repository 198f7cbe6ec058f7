/*
 * Drives run_form_scripts on small forms and checks what a run leaves in the batch context, the
 * shared state and the document. Some tests swap in a runner that records each request and returns
 * prepared effects, so limits, budgets and row counts can be checked without evaluating a script;
 * the others let the script session evaluate real script text. Each test builds a form, then a
 * context on its document, template and state, so contexts made on one form share output and the
 * stop flag but not their counters. Effects that change data or overrides are read from the
 * context while queued, or from the document once a re-layout or flush has written them.
 */
#include "engine/xfa_script_runs.hpp"

#include <gtest/gtest.h>

#include <mutex>

#include "engine/testing/xfa_forms.hpp"
#include "engine/xfa_script_changes.hpp"
#include "forms/field_tree.hpp"
#include "xfa/form_access.hpp"

namespace ts::engine {
namespace {

using js::EffectKind;
using js::ScriptEffect;
using js::ScriptRunRequest;
using js::ScriptRunResult;
using testing::js_event;
using testing::laid_out_form;
using testing::text_field;

// Time budget of a whole batch, handed to the contexts made here. The limit a single run carries
// in its request is separate and depends on the activity.
constexpr std::chrono::milliseconds kRunsLimit{3000};

// A form and what its batches share; the context is made by each test.
struct ScriptedForm {
    // The template is read back from the finished document, so the inner text must give a form
    // whose template can be read; the result is dereferenced at once.
    ScriptedForm(std::string_view template_inner, std::string_view data)
        : document(laid_out_form(template_inner, data)),
          form_template(*xfa::read_xfa_template(document)) {}
    // Must stay declared before form_template: members are initialised in declaration order, and
    // the template is read from this document.
    cos::Document document;
    xfa::XfaTemplate form_template;
    // Outlives the contexts a test makes on this form, which is how a stop or collected output
    // carries from one batch to the next.
    FormScriptState state;
};

// Requests the session thread saw, answered by `answer` instead of a script.
struct FakeRunner {
    // Held while a request is recorded and answered. The tests look at `seen` after
    // run_form_scripts has returned.
    std::mutex lock;
    std::vector<ScriptRunRequest> seen;
    // Looked up anew for each request, so a test may replace it between runs even though the
    // session options were handed out earlier. The default answers with no effects and no error.
    std::function<ScriptRunResult(const ScriptRunRequest&)> answer = [](const ScriptRunRequest&) {
        return ScriptRunResult{};
    };
    js::ScriptSessionOptions options() {
        js::ScriptSessionOptions options;
        // Captures this object by pointer, so the FakeRunner has to outlive any context whose
        // session uses these options. The tests get this by declaring the runner before the
        // context.
        options.runner = [this](const ScriptRunRequest& request, const js::ScriptHostInfo&,
                                const js::SendStarted& started, const std::atomic<bool>*) {
            started();
            const std::lock_guard held(lock);
            seen.push_back(request);
            return answer(request);
        };
        return options;
    }
};

// Marks the entry as not FormCalc; a test that wants the other language sets the flag afterwards.
xfa::ScriptEntry entry(std::string som, std::string activity, std::string script = "1") {
    xfa::ScriptEntry made;
    made.som = std::move(som);
    made.activity = std::move(activity);
    made.script = std::move(script);
    made.formcalc = false;
    return made;
}

// Reads the fields from the document afresh, so it shows what was really written and not what a
// context still holds in its queues. An unknown name gives a marker text, which can't be confused
// with a cleared field, whose value is an empty list.
std::vector<std::string> field_value(const cos::Document& document, std::string_view name) {
    for (const forms::FormField& field : forms::read_form_fields(document).fields) {
        if (field.name == name) return field.value;
    }
    return {"(no such field)"};
}

// The four activities a user sets off get 3 s, 1,000,000 loops and depth 256, while initialize and
// calculate get 1 s, 100,000 loops and depth 64. All six runs share one context, so the limits
// must not depend on what ran before.
TEST(FormScriptRuns, RequestsCarryTheActivitysLimitsAndACopyOfTheTree) {
    ScriptedForm form(text_field("A"), "<form1><A>1</A></form1>");
    FakeRunner runner;
    form.state.session_options = runner.options();
    ScriptRunContext context(form.document, form.form_template, form.state, kRunsLimit);
    struct Case {
        std::string activity;
        std::uint64_t seconds, loops, depth;
    };
    const Case cases[] = {{"change", 3, 1'000'000, 256},  {"exit", 3, 1'000'000, 256},
                          {"click", 3, 1'000'000, 256},   {"enter", 3, 1'000'000, 256},
                          {"initialize", 1, 100'000, 64}, {"calculate", 1, 100'000, 64}};
    for (const Case& c : cases) {
        xfa::ScriptEntry script = entry("form1[0].A[0]", c.activity, "x = 1");
        // Only one activity sets the flag, so a request that ignored the entry's language would
        // fail in one case or the other.
        script.formcalc = c.activity == "calculate";
        ASSERT_TRUE(run_form_scripts(context, script, "typed"));
    }
    ASSERT_EQ(runner.seen.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const ScriptRunRequest& request = runner.seen[i];
        SCOPED_TRACE(cases[i].activity);
        EXPECT_EQ(request.time_limit, (js::ScriptDuration{cases[i].seconds, 0}));
        EXPECT_EQ(request.loop_limit, cases[i].loops);
        EXPECT_EQ(request.depth_limit, cases[i].depth);
        EXPECT_EQ(request.event_name, cases[i].activity);
        EXPECT_EQ(request.this_path, "form1[0].A[0]");
        EXPECT_EQ(request.source, "x = 1");
        EXPECT_EQ(request.new_text, "typed");
        EXPECT_EQ(request.formcalc, cases[i].activity == "calculate");
        // The root is the form1 subform itself, not a node above it, so field A is its direct and
        // only child.
        ASSERT_EQ(request.root.children.size(), 1u);
        EXPECT_EQ(request.root.kind, xfa::script_kind::kSubform);
        EXPECT_EQ(request.root.children[0].kind, xfa::script_kind::kField);
        // The value comes from the form's data. The text passed to the run, "typed", travels apart
        // in new_text and doesn't alter the tree.
        EXPECT_EQ(request.root.children[0].value, "1");
    }
    EXPECT_EQ(context.runs, std::size(cases));
}

// A refusal is a successful result with `skipped` set, not an error, so each check first asserts
// that the result holds a value. The blocks use fresh contexts so that one limit at a time can be
// the cause.
TEST(FormScriptRuns, AdmissionStopsAtTheRunBudgetTheTimeBudgetAndAStop) {
    ScriptedForm form(text_field("A"), "<form1/>");
    FakeRunner runner;
    form.state.session_options = runner.options();
    {
        ScriptRunContext context(form.document, form.form_template, form.state, kRunsLimit);
        // One below the budget: the next run brings the count from 1999 to 2000 and is still
        // admitted, and the one after it is refused.
        context.runs = kMaxBatchRuns - 1;
        const auto last = run_form_scripts(context, entry("form1[0].A[0]", "calculate"), "");
        ASSERT_TRUE(last);
        EXPECT_FALSE(last->skipped);
        const auto refused = run_form_scripts(context, entry("form1[0].A[0]", "calculate"), "");
        ASSERT_TRUE(refused);
        EXPECT_TRUE(refused->skipped);
        // The refused run leaves `runs` at the budget and is counted in `skipped` instead.
        EXPECT_EQ(context.runs, kMaxBatchRuns);
        EXPECT_EQ(context.skipped, 1u);
    }
    {
        ScriptRunContext context(form.document, form.form_template, form.state, kRunsLimit);
        // Moving the start back by the full limit uses up the time budget without waiting.
        context.start -= kRunsLimit;
        const auto late = run_form_scripts(context, entry("form1[0].A[0]", "calculate"), "");
        ASSERT_TRUE(late);
        EXPECT_TRUE(late->skipped);
    }
    {
        // A run that overran stops every later one that shares the state.
        runner.answer = [](const ScriptRunRequest&) {
            ScriptRunResult result;
            result.abandoned = true;
            result.error = "the script ran longer than 1 s and was abandoned";
            // Comes with an abandoned result, so it must not reach the output; the check on
            // `messages` below relies on it.
            result.effects.push_back(ScriptEffect{EffectKind::Message, {}, "shown?", {}});
            return result;
        };
        ScriptRunContext context(form.document, form.form_template, form.state, kRunsLimit);
        const auto overran = run_form_scripts(context, entry("form1[0].A[0]", "calculate"), "");
        ASSERT_TRUE(overran);
        EXPECT_TRUE(overran->timed_out);
        EXPECT_TRUE(form.state.stopped);
        // The session is dropped after a time-out, while the stop flag in the shared state is what
        // refuses the next run.
        EXPECT_FALSE(context.session.has_value());
        EXPECT_TRUE(run_form_scripts(context, entry("form1[0].A[0]", "calculate"), "")->skipped);
        EXPECT_TRUE(form.state.output.messages.empty());
        // A filed error starts with the entry's SOM path and its activity in brackets, followed by
        // the text of the result.
        EXPECT_EQ(form.state.output.errors,
                  std::vector<std::string>{"form1[0].A[0] (calculate): the script ran longer than "
                                           "1 s and was abandoned"});
    }
    const std::size_t seen = runner.seen.size();
    // This context has its own zero counters and a new start time, so only the shared stop flag
    // can refuse it. The unchanged request count shows that the refusal comes before the runner is
    // reached.
    ScriptRunContext later(form.document, form.form_template, form.state, kRunsLimit);
    EXPECT_TRUE(run_form_scripts(later, entry("form1[0].A[0]", "calculate"), "")->skipped);
    EXPECT_EQ(runner.seen.size(), seen);
}

// No runner is swapped in, so the script text is really evaluated. Print, save, opening a link and
// moving the focus are dropped with a console line outside a click, whereas a beep passes from
// calculate too. A click that sets the focus to a name matching nothing leaves neither a request
// nor a console line.
TEST(FormScriptRuns, HostActionsRunOnlyFromAClick) {
    ScriptedForm form(text_field("A"), "<form1/>");
    struct Case {
        std::string activity;
        std::string script;
        std::vector<ScriptRequest> requests;
        std::vector<std::string> log;
    };
    const std::string refused =
        "form1[0].A[0] (calculate): a script may only {} when a button is "
        "clicked; ignored";
    const auto ignored = [&](std::string_view word) {
        // The pattern is a string built at run time, which fmt accepts only through fmt::runtime
        // because it otherwise checks formats while compiling.
        return fmt::format(fmt::runtime(refused), word);
    };
    const Case cases[] = {
        {"calculate", "xfa.host.print()", {}, {ignored("print")}},
        {"click", "xfa.host.print()", {ScriptRequest{ScriptRequest::Print{}}}, {}},
        {"calculate", "app.execMenuItem('SaveAs')", {}, {ignored("save")}},
        {"click", "app.execMenuItem('SaveAs')", {ScriptRequest{ScriptRequest::Save{}}}, {}},
        {"calculate", "xfa.host.gotoURL('https://a.test/')", {}, {ignored("open a link")}},
        {"click",
         "xfa.host.gotoURL('https://a.test/')",
         {ScriptRequest{ScriptRequest::OpenAddress{"https://a.test/"}}},
         {}},
        {"calculate", "xfa.host.setFocus('A')", {}, {ignored("move the focus")}},
        {"click", "xfa.host.setFocus('A')", {ScriptRequest{ScriptRequest::SetFocus{"A"}}}, {}},
        {"click", "xfa.host.setFocus('nowhere')", {}, {}},
        {"calculate", "xfa.host.beep()", {ScriptRequest{ScriptRequest::Beep{}}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.activity + ": " + c.script);
        // The state is shared by all cases, and requests and console lines pile up in it, so each
        // case has to start from an empty output.
        form.state.output = {};
        ScriptRunContext context(form.document, form.form_template, form.state, kRunsLimit);
        const auto run =
            run_form_scripts(context, entry("form1[0].A[0]", c.activity, c.script), "");
        ASSERT_TRUE(run);
        // The streamed dereference is evaluated only when the expectation fails, which is when
        // run_error holds a text.
        EXPECT_FALSE(run->run_error) << *run->run_error;
        EXPECT_EQ(form.state.output.requests, c.requests);
        EXPECT_EQ(form.state.output.console_lines, c.log);
    }
}

// The script changes a value, logs a line and then throws. The console line survives the error,
// but the value change is dropped before it reaches a queue or a counter.
TEST(FormScriptRuns, ARunErrorIsFiledAndDiscardsTheRunsEffects) {
    ScriptedForm form(text_field("A"), "<form1><A>1</A></form1>");
    ScriptRunContext context(form.document, form.form_template, form.state, kRunsLimit);
    const auto run = run_form_scripts(
        context,
        entry("form1[0].A[0]", "initialize",
              "this.rawValue = 'changed'; console.println('before'); throw new Error('boom')"),
        "");
    ASSERT_TRUE(run);
    ASSERT_TRUE(run->run_error);
    EXPECT_EQ(form.state.output.console_lines, std::vector<std::string>{"before"});
    ASSERT_EQ(form.state.output.errors.size(), 1u);
    // Only the prefix is compared, since the rest is the script engine's own wording.
    EXPECT_TRUE(form.state.output.errors[0].starts_with("form1[0].A[0] (initialize): "))
        << form.state.output.errors[0];
    EXPECT_TRUE(context.pending_values.empty());
    EXPECT_TRUE(context.pending_data.empty());
    EXPECT_EQ(context.counts, ScriptChangeCounts{});
}

TEST(FormScriptRuns, OverridesCountOnlyWhenTheStoredWordChanges) {
    ScriptedForm form(text_field("A"), "<form1/>");
    ScriptRunContext context(form.document, form.form_template, form.state, kRunsLimit);
    const xfa::ScriptEntry show = entry("form1[0].A[0]", "click", "this.presence = 'visible'");
    // No override yet: a change even though the template shows the field.
    ASSERT_TRUE(run_form_scripts(context, show, ""));
    EXPECT_EQ(context.counts.presence_or_access, 1u);
    EXPECT_EQ(context.relayouts, 1u);
    // The stored word is already "visible", so the same script now counts nothing and asks for no
    // second re-layout.
    ASSERT_TRUE(run_form_scripts(context, show, ""));
    EXPECT_EQ(context.counts.presence_or_access, 1u);
    EXPECT_EQ(context.relayouts, 1u);
    ASSERT_TRUE(
        run_form_scripts(context, entry("form1[0].A[0]", "click", "this.access = 'readOnly'"), ""));
    // Presence and access share one counter but are stored in separate maps, so the access word
    // adds to the count and leaves the presence entry as it was.
    EXPECT_EQ(context.counts.presence_or_access, 2u);
    EXPECT_EQ(context.overrides.presence.at("form1[0].A[0]"), "visible");
    EXPECT_EQ(context.overrides.access.at("form1[0].A[0]"), "readOnly");
    // The re-layout wrote them into the document.
    EXPECT_EQ(xfa::read_xfa_overrides(form.document), context.overrides);
}

TEST(FormScriptRuns, AddedAndRemovedRowsCountFromTheTree) {
    // A minimum of 0 and a maximum of 20 leave room both to remove every row and to add more.
    const std::string row = "<subform name=\"row\" layout=\"tb\"><occur min=\"0\" max=\"20\"/>" +
                            text_field("C") + "</subform>";
    ScriptedForm form(row + text_field("A"),
                      "<form1><row><C>a</C></row><row><C>b</C></row><A/></form1>");
    FakeRunner runner;
    runner.answer = [](const ScriptRunRequest& request) {
        ScriptRunResult result;
        // One runner can serve both kinds of effect because the script text is used here as a
        // plain command word.
        const EffectKind kind =
            request.source == "add" ? EffectKind::InstanceAdded : EffectKind::InstanceRemoved;
        for (const char* path : {"form1[0].row[2]", "form1[0].row[3]"}) {
            result.effects.push_back(ScriptEffect{kind, path, {}, {}});
        }
        return result;
    };
    form.state.session_options = runner.options();
    ScriptRunContext context(form.document, form.form_template, form.state, kRunsLimit);
    ensure_script_nodes(context);
    ASSERT_TRUE(run_form_scripts(context, entry("form1[0].A[0]", "click", "add"), ""));
    // Written back by the re-layout the rows asked for.
    EXPECT_TRUE(context.pending_data.empty());
    EXPECT_EQ(context.counts.rows, 2u);
    const std::optional<xfa::XfaDataNode> data = xfa::read_xfa_datasets(form.document);
    ASSERT_TRUE(data);
    // Two rows from the data plus the two added ones. The re-layout has already written them, so
    // the count is taken from the document and not from the context.
    EXPECT_EQ(xfa::count_nodes_at_path(*data, {{"form1", 0}}, "row"), 4u);

    // Removals count down from the tree's two rows and stay at 0.
    ScriptedForm rows(row + text_field("A"),
                      "<form1><row><C>a</C></row><row><C>b</C></row><A/></form1>");
    runner.answer = [](const ScriptRunRequest&) {
        ScriptRunResult result;
        for (int i = 0; i < 4; ++i) {
            result.effects.push_back(
                ScriptEffect{EffectKind::InstanceRemoved, "form1[0].row[0]", {}, {}});
        }
        return result;
    };
    rows.state.session_options = runner.options();
    ScriptRunContext removing(rows.document, rows.form_template, rows.state, kRunsLimit);
    removing.relayouts = kMaxBatchRelayouts;  // keeps the queued changes in view
    ASSERT_TRUE(run_form_scripts(removing, entry("form1[0].A[0]", "click", "remove"), ""));
    // Each of the four removals queues a pair: first a change that ensures a number of rows, then
    // the removal itself.
    ASSERT_EQ(removing.pending_data.size(), 8u);
    std::vector<std::uint64_t> ensured;
    // Steps over the pairs. std::get throws when a change is of another kind, so a changed order
    // inside a pair fails the test.
    for (std::size_t i = 0; i < removing.pending_data.size(); i += 2) {
        ensured.push_back(std::get<xfa::DataEnsureInstances>(removing.pending_data[i]).count);
        const auto& removed = std::get<xfa::DataRemoveNode>(removing.pending_data[i + 1]);
        EXPECT_EQ(removed.path, (std::vector<xfa::SomSegment>{{"form1", 0}, {"row", 0}}));
    }
    // Each ensured count is the number of rows standing before its removal: 2 from the tree, then
    // 1, then 0. The fourth stays at 0, as the count is unsigned and must not wrap below it.
    EXPECT_EQ(ensured, (std::vector<std::uint64_t>{2, 1, 0, 0}));
    // Counts the removals asked for, so it reaches 4 although the tree had only two rows.
    EXPECT_EQ(removing.counts.rows, 4u);
}

// Two additions in one run must build on each other, although the tree isn't rebuilt between them.
TEST(FormScriptRuns, QueuedRowCountsGrowFromTheTreesCount) {
    const std::string row = "<subform name=\"row\" layout=\"tb\"><occur min=\"0\" max=\"20\"/>" +
                            text_field("C") + "</subform>";
    ScriptedForm form(row + text_field("A"),
                      "<form1><row><C>a</C></row><row><C>b</C></row><A/></form1>");
    FakeRunner runner;
    runner.answer = [](const ScriptRunRequest&) {
        ScriptRunResult result;
        result.effects = {ScriptEffect{EffectKind::InstanceAdded, "form1[0].row[0]", {}, {}},
                          ScriptEffect{EffectKind::InstanceAdded, "form1[0].row[0]", {}, {}}};
        return result;
    };
    form.state.session_options = runner.options();
    ScriptRunContext context(form.document, form.form_template, form.state, kRunsLimit);
    // With the re-layout budget used up, the changes stay queued where the test can read them.
    context.relayouts = kMaxBatchRelayouts;
    ASSERT_TRUE(run_form_scripts(context, entry("form1[0].A[0]", "click", "add"), ""));
    std::vector<std::uint64_t> counts;
    for (const xfa::XfaDataChange& change : context.pending_data) {
        counts.push_back(std::get<xfa::DataEnsureInstances>(change).count);
    }
    // The tree holds 2 rows, so the first addition asks for 3. The second starts from that queued
    // 3 and asks for 4; counting from the tree again would give 3 twice and lose a row. Both
    // effects name row[0], so the index in the path doesn't set the count.
    EXPECT_EQ(counts, (std::vector<std::uint64_t>{3, 4}));
}

TEST(FormScriptRuns, ResetReferencesMatchRunsOfSegments) {
    struct Case {
        std::string reference;
        std::string som;
        bool matches;
    };
    // A reference matches when its segments appear as an unbroken run in the field's path:
    // form1.name fails against form1.page1.name because page1 lies between, and page1.form1 fails
    // on order. A leading xfa.form or $form doesn't prevent a match, nor do outer spaces or a
    // doubled dot. Names must match whole, so "nam" isn't "name". The run may end above the field,
    // so form1.page1 covers the fields inside it. A reference without any name matches nothing.
    const Case cases[] = {
        {"xfa.form.form1.name[0]", "form1[0].page1[0].name[0]", false},
        {"xfa.form.form1.name[0]", "form1[0].name[0]", true},
        {"$form.page1.name", "form1[0].page1[0].name[0]", true},
        {"name", "form1[0].page1[0].name[0]", true},
        {"  form1.page1  ", "form1[0].page1[0].name[0]", true},
        {"page1.form1", "form1[0].page1[0].name[0]", false},
        {"nam", "form1[0].page1[0].name[0]", false},
        {"   ", "form1[0].page1[0].name[0]", false},
        {"[0]", "form1[0].page1[0].name[0]", false},
        {"form1..name", "form1[0].name[0]", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(reset_reference_matches(c.reference, c.som), c.matches)
            << c.reference << " / " << c.som;
    }
}

TEST(FormScriptRuns, AResetSetsTheMatchedFieldsAndTheirData) {
    const std::string fields = "<subform name=\"page1\" layout=\"tb\">" + text_field("name") +
                               text_field("city") + "</subform>";
    struct Case {
        std::string call;
        std::vector<std::string> name, city;
    };
    // A reference clears just the field it names, so city keeps "Oslo"; a call without arguments
    // clears both.
    const Case cases[] = {
        {"xfa.host.resetData('xfa.form.form1.page1.name[0]')", {""}, {"Oslo"}},
        {"xfa.host.resetData()", {""}, {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        ScriptedForm form(fields,
                          "<form1><page1><name>Ada</name><city>Oslo</city></page1></form1>");
        ScriptRunContext context(form.document, form.form_template, form.state, kRunsLimit);
        const auto run =
            run_form_scripts(context, entry("form1[0].page1[0].name[0]", "click", c.call), "");
        ASSERT_TRUE(run);
        ASSERT_FALSE(run->run_error) << *run->run_error;
        // Writes out whatever is still queued, so that the reads below see the finished document.
        // A returned text would mean that the write failed.
        ASSERT_TRUE(flush_script_changes(context) == std::nullopt);
        // A cleared field reads back as a list without values, not as a list holding one empty
        // text, so the expected value is translated here.
        EXPECT_EQ(field_value(form.document, "name"),
                  c.name.front().empty() ? std::vector<std::string>{} : c.name);
        EXPECT_EQ(field_value(form.document, "city"),
                  c.city.front().empty() ? std::vector<std::string>{} : c.city);
        const std::optional<xfa::XfaDataNode> data = xfa::read_xfa_datasets(form.document);
        ASSERT_TRUE(data);
        // The data side keeps an empty text where the field has no value. The "?" stands for a
        // missing node, so a reset that deleted the node instead of emptying it would fail.
        EXPECT_EQ(
            xfa::data_text_at_path(*data, {{"form1", 0}, {"page1", 0}, {"name", 0}}).value_or("?"),
            c.name.front());
        EXPECT_EQ(
            xfa::data_text_at_path(*data, {{"form1", 0}, {"page1", 0}, {"city", 0}}).value_or("?"),
            c.city.front());
    }
}

TEST(FormScriptRuns, MessagesBeyondTheCapAreCounted) {
    ScriptedForm form(text_field("A"), "<form1/>");
    ScriptRunContext context(form.document, form.form_template, form.state, kRunsLimit);
    const xfa::ScriptEntry talk = entry(
        "form1[0].A[0]", "click", "for (var i = 0; i < 40; ++i) xfa.host.messageBox('m' + i)");
    // Three runs of 40 messages make 120. The first two fill 80 places and the third adds m0 to
    // m19, which reaches the cap of 100; its other 20 are dropped and counted. The oldest messages
    // are the ones kept.
    for (int run = 0; run < 3; ++run) ASSERT_TRUE(run_form_scripts(context, talk, ""));
    EXPECT_EQ(form.state.output.messages.size(), kMaxScriptMessages);
    EXPECT_EQ(form.state.output.messages.back(), "m19");
    EXPECT_EQ(context.left_out, 20u);
}

TEST(FormScriptRuns, FindsNodesAndSplitsParents) {
    const std::string row = "<subform name=\"row\" layout=\"tb\"><occur min=\"0\" max=\"20\"/>" +
                            text_field("C") + "</subform>";
    ScriptedForm form(row, "<form1><row><C>a</C></row><row><C>b</C></row></form1>");
    ScriptRunContext context(form.document, form.form_template, form.state, kRunsLimit);
    // The context starts without a tree, so this has to run before the dereference below.
    ensure_script_nodes(context);
    const js::ScriptNode& root = context.tree->root;
    const js::ScriptNode* second = find_script_node(root, "form1[0].row[1]");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->name, "row");
    // Fields are never the answer.
    EXPECT_EQ(find_script_node(root, "form1[0].row[1].C[0]"), nullptr);
    // The search covers nodes below the root, so the root's own path finds nothing.
    EXPECT_EQ(find_script_node(root, "form1[0]"), nullptr);

    // The parent comes back in two forms: the text before the last dot, and the resolved data
    // segments without the last step. The last step keeps its index, here 1 for the second row.
    const std::optional<SomParent> parent = split_som_parent(form.form_template, "form1[0].row[1]");
    ASSERT_TRUE(parent);
    EXPECT_EQ(parent->parent_text, "form1[0]");
    EXPECT_EQ(parent->last, (xfa::SomSegment{"row", 1}));
    EXPECT_EQ(parent->data_path, (std::vector<xfa::SomSegment>{{"form1", 0}}));
    EXPECT_FALSE(split_som_parent(form.form_template, ""));
}

}  // namespace
}  // namespace ts::engine
