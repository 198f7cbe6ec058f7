#include "ui/shell/shell_context.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "ui/shell/fake_shell.hpp"
#include "ui/shell/system_settings.hpp"

namespace ts::ui {
namespace {

TEST(ShellContext, TexturesAreCountedInBytesUntilReleased) {
    FakeShell shell;
    ShellContext& context = shell.context();
    const std::vector<std::uint8_t> pixels(10 * 20 * 4);
    const auto a = context.upload_texture(pixels.data(), 10, 20);
    const auto b = context.upload_texture(pixels.data(), 1, 1);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(context.texture_bytes(), 804u);
    context.release_texture(*a);
    context.release_texture(*a);  // twice: the second does nothing
    EXPECT_EQ(context.texture_bytes(), 4u);
    EXPECT_EQ(shell.releases(), 1u);
    EXPECT_FALSE(context.upload_texture(pixels.data(), 0, 5)) << "an empty image is refused";
    EXPECT_EQ(shell.uploads(), 2u);
}

TEST(ShellContext, RepaintRequestsFromAnyThread) {
    FakeShell shell;
    const auto before = shell.context().repaint_requests();
    std::vector<std::jthread> threads;
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([&] {
            for (int j = 0; j < 100; ++j) shell.context().request_repaint();
        });
    }
    threads.clear();
    EXPECT_EQ(shell.context().repaint_requests(), before + 400);
}

TEST(ShellContext, TimedRepaintsKeepTheEarliestAndFireOnce) {
    FakeShell shell;
    ShellContext& context = shell.context();
    using namespace std::chrono_literals;
    const auto now = ShellContext::RepaintClock::now();
    context.request_repaint_after(30.0);
    context.request_repaint_after(0.1);
    context.request_repaint_after(60.0);
    ASSERT_TRUE(context.repaint_deadline());
    EXPECT_LT(*context.repaint_deadline(), now + 10s) << "the earliest request counts";
    EXPECT_FALSE(context.take_due_repaint(now - 1s));
    EXPECT_TRUE(context.take_due_repaint(now + 10s));
    EXPECT_FALSE(context.take_due_repaint(now + 10s)) << "a due request fires once";

    const std::uint64_t before = context.repaint_requests();
    context.request_repaint_after(0.0);
    context.request_repaint_after(std::nan(""));
    EXPECT_EQ(context.repaint_requests(), before + 2) << "not positive: at once";
    EXPECT_FALSE(context.repaint_deadline());
    context.request_repaint_after(1e300);
    EXPECT_TRUE(context.repaint_deadline()) << "a huge wait stays within the clock's range";
}

TEST(SystemSettings, MissingSchemaIsAnErrorNotAnAbort) {
    const auto value = read_system_bool("local.community.tessolan.missing", "enable-animations");
    ASSERT_FALSE(value);
    EXPECT_NE(value.error().find("not installed"), std::string::npos);
    const SystemTheme theme = read_system_theme();
    EXPECT_TRUE(theme == SystemTheme::Unknown || theme == SystemTheme::Dark);
}

}  // namespace
}  // namespace ts::ui
