#include "engine/action_steps.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cos/testing/save_oracle.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "optimize/testing/many_pages.hpp"
#include "render/testing/mupdf_reference.hpp"

namespace ts::engine {
namespace {

using testing::open_in;

std::size_t count_of(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

double psnr(const render::fixtures::ReferenceRaster& a,
            const render::fixtures::ReferenceRaster& b) {
    EXPECT_EQ(a.rgb.size(), b.rgb.size());
    double squared = 0;
    for (std::size_t i = 0; i < a.rgb.size() && i < b.rgb.size(); ++i) {
        const double d = double(a.rgb[i]) - double(b.rgb[i]);
        squared += d * d;
    }
    const double mean = squared / double(std::max<std::size_t>(a.rgb.size(), 1));
    return mean == 0 ? INFINITY : 10 * std::log10(255.0 * 255.0 / mean);
}

TEST(ActionSteps, NamesParseExactlyAndOnlyTextStepsKeepTheirText) {
    struct Case {
        const char* name;
        std::optional<ActionStep> step;
    };
    for (const Case& c : std::vector<Case>{
             {"flatten_fields", ActionStep{ActionStepKind::FlattenFields, ""}},
             {"set_title", ActionStep{ActionStepKind::SetTitle, "T"}},
             {"run_javascript", ActionStep{ActionStepKind::RunJavascript, "T"}},
             {"Flatten_fields", std::nullopt},
             {"SET_TITLE", std::nullopt},
             {"set_title ", std::nullopt},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parse_action_step(c.name, "T"), c.step);
    }
    for (const ActionStep& step : all_action_steps()) {
        EXPECT_EQ(parse_action_step(action_step_name(step.kind), ""), step);
    }
}

TEST(ActionSteps, ThePickerListsEveryKindOnceWithTheHeaderFirst) {
    std::vector<std::string_view> names;
    for (const ActionStep& step : all_action_steps()) names.push_back(action_step_name(step.kind));
    EXPECT_EQ(names,
              (std::vector<std::string_view>{
                  "recognize_text", "reduce_file_size", "remove_hidden_information", "sanitize",
                  "flatten_comments", "flatten_fields", "add_watermark", "add_header", "add_footer",
                  "set_title", "detect_form_fields", "run_javascript"}));
}

TEST(ActionSteps, FiveBuiltInPresets) {
    const auto presets = action_presets();
    ASSERT_EQ(presets.size(), 5u);
    std::vector<std::string> names;
    for (const ActionPreset& preset : presets) {
        names.push_back(preset.name);
        EXPECT_TRUE(preset.built_in);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Prepare for Distribution",
                                               "Optimize Scanned Documents", "Add Page Numbers",
                                               "Mark as Confidential", "Sanitize Documents"}));
    EXPECT_EQ(presets[2].steps,
              (std::vector<ActionStep>{{ActionStepKind::AddFooter, "Page <<1>> of <<n>>"}}));
}

TEST(ActionSteps, PrepareForDistributionLogsEachStepAndReportsARefusal) {
    Engine engine;
    const DocumentId id = open_in(engine, testing::shared(testing::text_pages(2)));
    std::vector<std::string> log;
    const std::vector<ActionPreset> presets = action_presets();
    const std::vector<std::string> labels = {"Remove hidden information", "Flatten comments",
                                             "Flatten form fields"};
    ASSERT_EQ(presets[0].steps.size(), labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const auto outcome = run_action_step(engine, id, presets[0].steps[i], log);
        ASSERT_TRUE(outcome) << outcome.error().message();
        EXPECT_FALSE(outcome->replaced);
        ASSERT_EQ(log.size(), i + 1);
        // The label alone, or the label and the refusal the outcome carries.
        const std::string expected =
            outcome->refusal ? labels[i] + ": " + *outcome->refusal : labels[i];
        EXPECT_EQ(log[i], expected);
    }
}

TEST(ActionSteps, AnEditRefusedOnAViewOnlyDocumentComesBackAsTheRefusal) {
    Engine engine;
    const DocumentId id = open_in(engine, testing::shared(testing::text_pages(1)));
    Session& session = *find_session(engine, id);
    session.document.reset();
    session.edit_error = "the document is view-only";
    std::vector<std::string> log;
    const auto outcome = run_action_step(engine, id, {ActionStepKind::SetTitle, "Report"}, log);
    ASSERT_TRUE(outcome) << outcome.error().message();
    ASSERT_TRUE(outcome->refusal);
    EXPECT_FALSE(outcome->refusal->empty());
    EXPECT_EQ(log, std::vector<std::string>{"Set document title: " + *outcome->refusal});
}

TEST(ActionSteps, StepsThatCannotRunSayWhy) {
    Engine engine;
    const DocumentId id = open_in(engine, testing::shared(testing::text_pages(1)));
    std::vector<std::string> log;
    struct Case {
        ActionStepKind kind;
        const char* text;
    };
    for (const Case& c : std::vector<Case>{
             {ActionStepKind::RunJavascript, "JavaScript is turned off (Preferences ▸ JavaScript)"},
         }) {
        const auto outcome = run_action_step(engine, id, {c.kind, "app.alert(1)"}, log);
        ASSERT_FALSE(outcome);
        EXPECT_EQ(outcome.error().message(), c.text);
    }
    EXPECT_TRUE(log.empty());
}

TEST(ActionSteps, RecognizeTextSkipsPagesThatHaveText) {
    Engine engine;
    const DocumentId id = open_in(engine, testing::shared(testing::text_pages(2)));
    std::vector<std::string> log;
    ASSERT_TRUE(run_action_step(engine, id, {ActionStepKind::RecognizeText, {}}, log));
    EXPECT_EQ(log, (std::vector<std::string>{"Recognize text: 0 words"}));
    EXPECT_TRUE(find_session(engine, id)->undo.empty());
}

TEST(ActionSteps, SetTitleIsOneEdit) {
    Engine engine;
    const DocumentId id = open_in(engine, testing::shared(testing::text_pages(1)));
    std::vector<std::string> log;
    ASSERT_TRUE(run_action_step(engine, id, {ActionStepKind::SetTitle, "Report"}, log));
    EXPECT_EQ(log, std::vector<std::string>{"Set document title"});
    EXPECT_EQ(find_session(engine, id)->undo.size(), 1u);
}

TEST(ReduceFileSizeStep, FiftyPagesComeOutSmallerAndLookTheSame) {
    const cos::SharedBytes before = optimize::testing::many_page_pdf(50);
    Engine engine;
    const DocumentId id = open_in(engine, before, "report.pdf");
    std::vector<std::string> log;
    const auto outcome = run_action_step(engine, id, {ActionStepKind::ReduceFileSize, ""}, log);
    ASSERT_TRUE(outcome) << outcome.error().message();
    ASSERT_TRUE(outcome->replaced);
    EXPECT_NE(outcome->new_id, id);
    EXPECT_EQ(find_session(engine, id), nullptr);
    ASSERT_EQ(engine.sessions.size(), 1u);
    const Session& reopened = *find_session(engine, outcome->new_id);
    EXPECT_EQ(reopened.file_name, "report.pdf");
    EXPECT_FALSE(reopened.file_path);

    const cos::Bytes& after = *reopened.file_bytes;
    EXPECT_LT(after.size(), before->size());
    EXPECT_EQ(log, std::vector<std::string>{fmt::format("Reduce file size: {} → {} bytes",
                                                        before->size(), after.size())});
    ::testing::Test::RecordProperty("log", log.empty() ? "" : log.front());
    EXPECT_QPDF_ACCEPTS(after);

    const std::string json =
        cos::testing::run_command("qpdf --json=2 --json-key=qpdf --decode-level=none " +
                                  cos::testing::TempFile(after).path().string())
            .output;
    EXPECT_EQ(count_of(json, "\"/Thumb\""), 0u);
    EXPECT_EQ(count_of(json, "\"/Alternates\""), 0u);
    EXPECT_EQ(count_of(json, "\"/Im2\""), 0u);
    EXPECT_EQ(count_of(json, "\"/Im1\""), 50u);
    EXPECT_EQ(count_of(json, "\"/Link\""), 50u);
    EXPECT_EQ(count_of(json, "unused"), 0u);
    EXPECT_GE(count_of(json, "used"), 1u);

    render::fixtures::MupdfReference old_pages(*before);
    render::fixtures::MupdfReference new_pages(after);
    for (int page = 0; page < 50; ++page) {
        SCOPED_TRACE(page);
        EXPECT_GE(psnr(old_pages.render(page, 1), new_pages.render(page, 1)), 30.0);
    }
}

TEST(ReduceFileSizeStep, ADocumentOpenedWithAPasswordIsReopenedWithIt) {
    const cos::Bytes encrypted = cos::testing::qpdf_transform(*optimize::testing::many_page_pdf(3),
                                                              "--encrypt open full 256 --");
    Engine engine;
    const DocumentId id = open_in(engine, testing::shared(encrypted), "locked.pdf", "open");
    std::vector<std::string> log;
    const auto outcome = run_action_step(engine, id, {ActionStepKind::ReduceFileSize, ""}, log);
    ASSERT_TRUE(outcome) << outcome.error().message();
    ASSERT_TRUE(outcome->replaced);
    const Session* reopened = find_session(engine, outcome->new_id);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->password, "open");
    EXPECT_QPDF_ACCEPTS(*reopened->file_bytes, "open");
}

TEST(ReduceFileSizeStep, AFailedReopenKeepsTheOpenDocument) {
    Engine engine;
    const DocumentId id = open_in(engine, testing::shared(testing::text_pages(1)));
    find_session(engine, id)->dirty = true;
    const auto replaced = replace_with_reopened(engine, id, testing::shared("not a pdf"));
    ASSERT_FALSE(replaced);
    EXPECT_TRUE(replaced.error().message().starts_with(
        "the edited document could not be reopened: the file is not a readable PDF"))
        << replaced.error().message();
    ASSERT_EQ(engine.sessions.size(), 1u);
    ASSERT_NE(find_session(engine, id), nullptr);
    EXPECT_TRUE(find_session(engine, id)->dirty);
}

}  // namespace
}  // namespace ts::engine
