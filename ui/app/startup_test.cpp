/*
 * Runs run_tessolan against a scripted window shell and checks which renderers it asks for, in
 * what order, and with what exit code and error text it ends. start() builds the environment,
 * passes in the shell's runner and returns the outcome, while the shell keeps the list of
 * renderers. Two later tests watch the log as well: they install a sink function that appends to a
 * file-level vector, and take it out again before checking what was recorded. The last of them
 * calls create_app directly, without going through run_tessolan.
 */
#include "ui/app/startup.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "base/log.hpp"
#include "ui/app/app.hpp"
#include "ui/app/create_app.hpp"
#include "ui/shell/fake_shell.hpp"

namespace ts::ui {
namespace {

// A window shell that fails on demand and records each run's renderer.
struct ScriptedShell {
    struct Run {
        bool fail_before_create = false;
        bool fail_after_create = false;
        // Passed on as the first value of ShellError. It defaults to true, so a run written {true}
        // is a GPU failure before create, and {true, false, false} is a failure of another kind.
        bool gpu_failure = true;
    };
    explicit ScriptedShell(std::vector<Run> runs = {}) : script(std::move(runs)) {}

    std::vector<Run> script;
    std::vector<Renderer> renderers;

    // The returned function captures this, so the ScriptedShell must stay alive and in place for
    // as long as the runner is used.
    ShellRunner runner() {
        return [this](std::string_view app_name, const NativeOptions& options,
                      const CreateApp& create) -> std::expected<void, ShellError> {
            EXPECT_EQ(app_name, "Tessolan Local");
            // The number of renderers recorded so far is the index of this run, so it has to be
            // read before the push_back below. at() throws when the script has no entry left, so
            // an attempt the test did not plan for cannot pass unnoticed.
            const Run run = script.at(renderers.size());
            renderers.push_back(options.renderer);
            if (run.fail_before_create)
                return std::unexpected(ShellError{run.gpu_failure, "no GPU"});
            FakeShell shell;
            // The shared_ptr has a deleter that does nothing, because the context belongs to the
            // local FakeShell. The shell is declared first and so is destroyed last, after the app
            // and the context that point into it.
            CreationContext context{std::shared_ptr<ShellContext>(&shell.context(), [](auto*) {}),
                                    nullptr, false, "fake", nullptr};
            auto app = create(context);
            if (run.fail_after_create) return std::unexpected(ShellError{run.gpu_failure, "lost"});
            return {};
        };
    }
};

struct Outcome {
    int code;
    std::string err;
};

Outcome start(ScriptedShell& shell, std::optional<std::string> renderer,
              std::vector<std::string> args = {}) {
    StartupEnvironment environment;
    environment.args = std::move(args);
    environment.renderer_variable = std::move(renderer);
    environment.current_folder = "/work";
    std::ostringstream out, err;
    const int code = run_tessolan(environment, shell.runner(), out, err);
    return {code, err.str()};
}

TEST(OpenGlRetry, AutomaticRetriesOnceWithOpenGl) {
    ScriptedShell shell({{true}, {}});
    const Outcome outcome = start(shell, std::nullopt);
    EXPECT_EQ(outcome.code, 0);
    EXPECT_EQ(shell.renderers, (std::vector<Renderer>{Renderer::Gpu, Renderer::OpenGl}));
}

// The second entry fails too, and a third attempt would ask for script.at(2) and throw.
TEST(OpenGlRetry, NeverAThirdAttempt) {
    ScriptedShell shell({{true}, {true}});
    const Outcome outcome = start(shell, "");
    EXPECT_EQ(outcome.code, 1);
    EXPECT_EQ(outcome.err, "Error: no GPU\n");
    EXPECT_EQ(shell.renderers.size(), 2u);
}

TEST(OpenGlRetry, ForcedGpuFailsWithoutRetry) {
    ScriptedShell shell(std::vector<ScriptedShell::Run>{{true}});
    const Outcome outcome = start(shell, "gpu");
    EXPECT_EQ(outcome.code, 1);
    EXPECT_EQ(outcome.err, "Error: no GPU\n");
    EXPECT_EQ(shell.renderers, std::vector<Renderer>{Renderer::Gpu});
}

// Here create has already run when the shell reports the GPU failure, and that alone must rule out
// the second attempt.
TEST(OpenGlRetry, FailureAfterCreateAppIsNotRetried) {
    ScriptedShell shell({{false, true}});
    const Outcome outcome = start(shell, std::nullopt);
    EXPECT_EQ(outcome.code, 1);
    EXPECT_EQ(outcome.err, "Error: lost\n");
    EXPECT_EQ(shell.renderers.size(), 1u);
}

TEST(OpenGlRetry, OtherFailuresAreNotRetried) {
    ScriptedShell shell({{true, false, false}});
    EXPECT_EQ(start(shell, std::nullopt).code, 1);
    EXPECT_EQ(shell.renderers.size(), 1u);
}

TEST(OpenGlRetry, ChosenOpenGlStartsWithOpenGl) {
    // One default run, which succeeds.
    ScriptedShell shell(std::vector<ScriptedShell::Run>(1));
    EXPECT_EQ(start(shell, "gl").code, 0);
    EXPECT_EQ(shell.renderers, std::vector<Renderer>{Renderer::OpenGl});
}

// The script is empty, so opening a window even once would throw at script.at(0). Both calls share
// the shell, and the final check covers the two together.
TEST(Startup, EarlyExitsNeverOpenAWindow) {
    ScriptedShell shell;
    EXPECT_EQ(start(shell, std::nullopt, {"a.pdf", "--help"}).code, 0);
    EXPECT_EQ(start(shell, std::nullopt, {"--control"}).code, 2);
    EXPECT_TRUE(shell.renderers.empty());
}

}  // namespace
}  // namespace ts::ui

namespace ts::ui {
namespace {

std::vector<std::pair<base::LogLevel, std::string>> g_retry_records;
void record_retry(const base::LogRecord& record) {
    // Other records also reach the sink at this level; filtering by text lets the test count
    // exactly one retry.
    if (record.message.find("Starting with OpenGL instead") != std::string_view::npos)
        g_retry_records.emplace_back(record.level, std::string(record.message));
}

TEST(OpenGlRetry, TheRetryIsAnErrorRecordWithTheFailure) {
    // Listening from info upwards means a retry logged at too low a level, such as info, is still
    // caught and then fails the level check.
    base::set_log_sink(record_retry, base::LogLevel::info);
    g_retry_records.clear();
    ScriptedShell failed({{true}, {}});
    EXPECT_EQ(start(failed, std::nullopt).code, 0);
    // Taken out before the assertions, since a failing ASSERT_EQ returns from the test at once and
    // would leave the sink installed.
    base::set_log_sink(nullptr, base::LogLevel::warn);
    ASSERT_EQ(g_retry_records.size(), 1u);
    EXPECT_EQ(g_retry_records[0].first, base::LogLevel::error);
    EXPECT_EQ(g_retry_records[0].second,
              "the GPU renderer didn't start: no GPU. Starting with OpenGL instead; set "
              "TESSOLAN_RENDERER=gl to skip the GPU renderer");
}

}  // namespace
}  // namespace ts::ui

namespace ts::ui {
namespace {

std::vector<std::string> g_renderer_records;
void record_renderer(const base::LogRecord& record) {
    if (record.message.starts_with("renderer: ")) g_renderer_records.emplace_back(record.message);
}

// What the application records of its renderer, and the notice a CPU device
// brings.
TEST(RendererRecord, NamesTheAdapterAndWarnsOfDrawingOnTheProcessor) {
    struct Case {
        bool gpu;
        std::string name;
        bool cpu;
        std::string record;
        std::optional<std::string> notice;
    };
    const std::string adapter =
        "llvmpipe (CPU, Vulkan 1.3.230), largest texture 8192 x 8192 pixels";
    // The first case is a GPU renderer on a CPU device and is the one that expects a notice. The
    // last has gpu false, so its record is the bare name without "GPU on".
    const Case cases[] = {
        {true, adapter, true, "renderer: GPU on " + adapter,
         "Tessolan is drawing without a graphics processor, so it may be slow. Updating the "
         "graphics driver may help."},
        {true, "GeForce (discrete GPU, Vulkan 1.3.277), largest texture 16384 x 16384 pixels",
         false,
         "renderer: GPU on GeForce (discrete GPU, Vulkan 1.3.277), largest texture 16384 x 16384 "
         "pixels",
         std::nullopt},
        {false, "OpenGL", false, "renderer: OpenGL", std::nullopt},
    };
    for (const Case& c : cases) {
        // Installed anew for every case, because the pass before ended by removing it.
        base::set_log_sink(record_renderer, base::LogLevel::info);
        g_renderer_records.clear();
        FakeShell shell;
        CreationContext context{std::shared_ptr<ShellContext>(&shell.context(), [](auto*) {}),
                                nullptr,
                                c.gpu,
                                c.name,
                                nullptr,
                                c.cpu};
        const std::unique_ptr<App> app = create_app(context, StartupRequest{}).value();
        base::set_log_sink(nullptr, base::LogLevel::warn);
        EXPECT_EQ(g_renderer_records, std::vector<std::string>{c.record}) << c.name;
        EXPECT_EQ(app->notice.notice, c.notice) << c.name;
    }
}

}  // namespace
}  // namespace ts::ui
