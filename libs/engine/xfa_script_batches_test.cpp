#include "engine/xfa_script_batches.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/testing/xfa_forms.hpp"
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

std::string calculated_field(std::string_view name, std::string_view script) {
    return text_field(
        name, fmt::format("<calculate><script contentType=\"application/x-javascript\">{}</script>"
                          "</calculate>",
                          script));
}

std::vector<std::string> batch_values_of(const cos::Document& document, std::string_view name) {
    for (const forms::FormField& field : forms::read_form_fields(document).fields) {
        if (field.name == name) return field.value;
    }
    return {"(no such field)"};
}

js::ScriptSessionOptions answering(std::function<ScriptRunResult(const ScriptRunRequest&)> answer) {
    js::ScriptSessionOptions options;
    options.runner = [answer = std::move(answer)](
                         const ScriptRunRequest& request, const js::ScriptHostInfo&,
                         const js::SendStarted& started, const std::atomic<bool>*) {
        started();
        return answer(request);
    };
    return options;
}

ScriptRunResult answer_nothing(const ScriptRunRequest&) { return {}; }

// A form of `count` calculated fields, not laid out: the batch needs only
// its template and data.
struct CalculatedForm {
    explicit CalculatedForm(std::size_t count) {
        std::string fields;
        for (std::size_t i = 0; i < count; ++i) {
            fields += calculated_field(fmt::format("F{}", i), "1");
        }
        document =
            xfa::testing::open_objects(xfa::testing::dynamic_form_objects(fields, "<form1/>"));
        form_template = *xfa::read_xfa_template(document);
    }
    cos::Document document;
    xfa::XfaTemplate form_template;
    FormScriptState state;
};

TEST(ScriptBatches, ChangeSummaryNamesEachNonZeroCount) {
    const std::pair<ScriptChangeCounts, std::string> cases[] = {
        {{1, 0, 2}, "1 field value, 2 shown, hidden or locked objects"},
        {{0, 0, 0}, ""},
        {{2, 1, 1}, "2 field values, 1 added or removed row, 1 shown, hidden or locked object"},
        {{0, 3, 0}, "3 added or removed rows"},
    };
    for (const auto& [counts, text] : cases) EXPECT_EQ(change_summary(counts), text);
}

TEST(ScriptBatches, TheEndNotesSayWhyRunsWereStopped) {
    struct Case {
        std::size_t scripts;
        std::function<ScriptRunResult(const ScriptRunRequest&)> answer;
        bool late;
        std::string note;
    };
    bool first = true;
    const auto time_out_once = [&](const ScriptRunRequest&) {
        ScriptRunResult result;
        if (std::exchange(first, false)) {
            result.abandoned = true;
            result.error = "the script ran longer than 1 s and was abandoned";
        }
        return result;
    };
    const Case cases[] = {
        {2500, answer_nothing, false,
         "The form's scripts were stopped: more than 2000 scripts ran; 500 more were skipped"},
        {3, time_out_once, false,
         "The form's scripts were stopped: one ran too long; 2 more were skipped"},
        {3, answer_nothing, true,
         "The form's scripts were stopped: the scripts took more than 3 seconds; 3 more were "
         "skipped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        CalculatedForm form(c.scripts);
        form.state.session_options = answering(c.answer);
        ScriptRunContext context(form.document, form.form_template, form.state, kBatchTimeLimit);
        if (c.late) context.start -= kBatchTimeLimit;
        ASSERT_FALSE(run_calculate_scripts(context));
        ASSERT_TRUE(scripts_stopped_message(context));
        ASSERT_FALSE(form.state.output.errors.empty());
        EXPECT_EQ(form.state.output.errors.back(), c.note);
        EXPECT_FALSE(context.session.has_value());
    }
}

TEST(ScriptBatches, DroppedTextsAreNotedEvenWithAFullErrorList) {
    CalculatedForm form(1);
    form.state.session_options = answering([](const ScriptRunRequest&) {
        ScriptRunResult result;
        result.notes = std::vector<std::string>(kMaxScriptErrors + 5, "trouble");
        return result;
    });
    ScriptRunContext context(form.document, form.form_template, form.state, kBatchTimeLimit);
    ASSERT_FALSE(run_calculate_scripts(context));
    ASSERT_TRUE(scripts_stopped_message(context));
    ASSERT_EQ(form.state.output.errors.size(), kMaxScriptErrors + 1);
    EXPECT_EQ(form.state.output.errors.back(),
              "The form's scripts produced too much output; 5 more messages were left out");
}

TEST(ScriptBatches, ReLayoutsStopAtFiftyAndTheEndLaysOutOnceMore) {
    std::string fields;
    for (int i = 0; i < 52; ++i) fields += text_field(fmt::format("F{}", i));
    cos::Document document = laid_out_form(fields, "<form1/>");
    const xfa::XfaTemplate form_template = *xfa::read_xfa_template(document);
    FormScriptState state;
    state.session_options = answering([](const ScriptRunRequest&) {
        ScriptRunResult result;
        result.effects.push_back(ScriptEffect{EffectKind::Relayout, {}, {}, {}});
        return result;
    });
    ScriptRunContext context(document, form_template, state, std::chrono::seconds(60));
    for (int i = 0; i < 52; ++i) {
        xfa::ScriptEntry entry;
        entry.som = fmt::format("form1[0].F{}[0]", i);
        entry.activity = "click";
        entry.script = "xfa.layout.relayout()";
        ASSERT_TRUE(run_form_scripts(context, entry, ""));
    }
    EXPECT_EQ(context.relayouts, kMaxBatchRelayouts);
    const std::string note =
        "The form's scripts asked to lay it out again more than 50 times; the form is laid out "
        "once more when they finish";
    EXPECT_EQ(std::ranges::count(state.output.errors, note), 1);
    ASSERT_TRUE(scripts_stopped_message(context));
    EXPECT_EQ(context.relayouts, 1u);
    EXPECT_EQ(std::ranges::count(state.output.errors, note), 1);
    EXPECT_EQ(forms::read_form_fields(document).fields.size(), 52u);
}

TEST(ScriptBatches, OpeningRunsInitializeAndDocReadyInListOrderThenCalculations) {
    const std::string fields =
        text_field("Ready", js_event("docReady", "console.println('ready')")) +
        text_field("Init",
                   js_event("initialize", "console.println('init'); this.rawValue = 'set'")) +
        calculated_field("Returned", "'7'") + calculated_field("Own", "this.rawValue = '5'; '9'") +
        calculated_field("Same", "'x'");
    cos::Document document = laid_out_form(fields, "<form1><Same>x</Same></form1>");
    const xfa::XfaTemplate form_template = *xfa::read_xfa_template(document);
    FormScriptState state;
    const Guarded<ScriptChangeCounts> counts = run_open_scripts(document, form_template, state);
    ASSERT_TRUE(counts) << counts.error().text;
    EXPECT_EQ(*counts, (ScriptChangeCounts{3, 0, 0}));
    EXPECT_EQ(state.output.console_lines, (std::vector<std::string>{"ready", "init"}));
    EXPECT_TRUE(state.output.errors.empty()) << state.output.errors.front();
    EXPECT_EQ(batch_values_of(document, "Init"), std::vector<std::string>{"set"});
    EXPECT_EQ(batch_values_of(document, "Returned"), std::vector<std::string>{"7"});
    EXPECT_EQ(batch_values_of(document, "Own"), std::vector<std::string>{"5"});
    const std::optional<xfa::XfaDataNode> data = xfa::read_xfa_datasets(document);
    ASSERT_TRUE(data);
    EXPECT_EQ(xfa::data_text_at_path(*data, {{"form1", 0}, {"Own", 0}}), "5");
    EXPECT_FALSE(state.stopped);

    // Nothing left to change: the counts are all zero.
    const Guarded<ScriptChangeCounts> again = run_open_scripts(document, form_template, state);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, (ScriptChangeCounts{0, 0, 0}));
}

TEST(ScriptBatches, FieldChangesRunChangeExitAndValidateScripts) {
    const std::string fields =
        text_field("A", js_event("change",
                                 "xfa.form.form1.Log.rawValue = 'change:' + "
                                 "xfa.event.newText") +
                            js_event("exit", "console.println('exit')")) +
        text_field("V",
                   "<validate><script contentType=\"application/x-javascript\">false"
                   "</script></validate>") +
        text_field("M",
                   "<validate><message><text>M needs a number</text></message><script "
                   "contentType=\"application/x-javascript\">false</script></validate>") +
        text_field("Log");
    struct Case {
        std::vector<std::string> changed;
        std::string data;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {{"A"}, "<form1><A>typed</A></form1>", {}},
        {{"V", "M"},
         "<form1><V>x</V><M>y</M></form1>",
         {"V: the value is not valid", "M needs a number"}},
        {{"V", "M"}, "<form1><V> </V></form1>", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        cos::Document document = laid_out_form(fields, c.data);
        const xfa::XfaTemplate form_template = *xfa::read_xfa_template(document);
        FormScriptState state;
        const std::optional<std::string> failed =
            run_field_change_scripts(document, form_template, state, c.changed);
        ASSERT_FALSE(failed) << *failed;
        EXPECT_EQ(state.output.messages, c.messages);
        if (c.changed.front() == "A") {
            EXPECT_EQ(batch_values_of(document, "Log"), std::vector<std::string>{"change:typed"});
            EXPECT_EQ(state.output.console_lines, std::vector<std::string>{"exit"});
        }
    }
}

TEST(ScriptBatches, RunFormScriptRunsTheNamedScriptsOnly) {
    const std::string fields =
        text_field("B", js_event("click", "xfa.form.form1.Out.rawValue = 'clicked'")) +
        text_field("Out");
    cos::Document document = laid_out_form(fields, "<form1/>");
    const xfa::XfaTemplate form_template = *xfa::read_xfa_template(document);
    FormScriptState state;
    EXPECT_EQ(run_event_scripts(document, form_template, "form1[0].B[0]", "change", state),
              "form1[0].B[0] has no change script");
    EXPECT_EQ(batch_values_of(document, "Out"), std::vector<std::string>{});
    EXPECT_EQ(run_event_scripts(document, form_template, "form1[0].B[0]", "click", state),
              std::nullopt);
    EXPECT_EQ(batch_values_of(document, "Out"), std::vector<std::string>{"clicked"});
}

TEST(ScriptBatches, AFieldAScriptHidesIsLaidOutAgainWithoutIt) {
    const std::string fields =
        text_field("B", js_event("click", "xfa.form.form1.A.presence = 'hidden'")) +
        text_field("A");
    cos::Document document = laid_out_form(fields, "<form1/>");
    const xfa::XfaTemplate form_template = *xfa::read_xfa_template(document);
    const auto named = [&](std::string_view name) {
        const std::vector<forms::FormField> read = forms::read_form_fields(document).fields;
        return std::ranges::count(read, name, &forms::FormField::name);
    };
    ASSERT_EQ(named("A"), 1);
    FormScriptState state;
    ASSERT_EQ(run_event_scripts(document, form_template, "form1[0].B[0]", "click", state),
              std::nullopt);
    EXPECT_EQ(xfa::read_xfa_overrides(document).presence.at("form1[0].A[0]"), "hidden");
    EXPECT_EQ(named("A"), 0);
    EXPECT_EQ(named("B"), 1);
}

}  // namespace
}  // namespace ts::engine
