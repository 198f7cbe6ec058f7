// The usage text of --help lists the options the program knows, and every
// launch option it names is one that apply_launch_option knows.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "ui/app/app.hpp"
#include "ui/app/command_line.hpp"
#include "ui/app/launch_options.hpp"
#include "ui/testing/app_frames.hpp"

namespace ts::ui {
namespace {

TEST(UsageText, NamesOnlyKnownLaunchOptionsAndTheStartUpFlags) {
    const auto exit = std::get<EarlyExit>(read_command_line({"--help"}, "1"));
    EXPECT_TRUE(exit.out.starts_with(
        "Tessolan Local\nUsage: TessolanLocal [FILE.pdf]\nPDF scripts, external links, updates "
        "and automation listeners are disabled.\n"));
    const std::regex option("^  (?:-h, )?--([a-z_-]+)");
    std::size_t launch_options = 0;
    std::size_t start_flags = 0;
    std::istringstream lines(exit.out);
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (!std::regex_search(line, match, option)) continue;
        const std::string name = match[1];
        if (name == "help" || name == "version" || name == "new-window" ||
            name == "create-images") {
            ++start_flags;
            continue;
        }
        ++launch_options;
        AppFrames frames;
        const auto answer = apply_launch_option(area_scope(frames.app),
                                                launch_option_records(frames.app), name, "");
        EXPECT_NE(answer, "unknown option " + name) << line;
    }
    EXPECT_EQ(start_flags, 4u);
    EXPECT_EQ(launch_options, 41u) << exit.out;
}

}  // namespace
}  // namespace ts::ui
