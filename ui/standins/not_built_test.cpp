#include "ui/standins/not_built.hpp"

#include <gtest/gtest.h>

#include "ui/app/app.hpp"
#include "ui/testing/log_lines.hpp"

namespace ts::ui {
namespace {

// The log keeps the default filter's info lines: it shows where a user met
// a feature that is not built.
TEST(NotBuilt, TheNoticeAndAnInfoLineSayWhereTheUserStopped) {
    testing::LogLines log(base::LogLevel::info);
    App app = default_app();
    not_built(app.notice, "Printing");
    EXPECT_EQ(log.with("not built yet"),
              (std::vector<std::string>{"info tessolan::commands: not built yet: Printing"}));
    EXPECT_EQ(app.notice.notice, "Printing isn't available in this build yet");
}

}  // namespace
}  // namespace ts::ui
