/*
 * Fixes the results of command line reading, URL conversion, path rejoining, absolute paths and
 * the renderer choice. Most tests compare literal input with literal output. One rejoining test
 * creates real files, because the regular file test asks the disk, while the test of the join
 * limit replaces that test with a name comparison.
 */
#include "ui/app/command_line.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

namespace fs = std::filesystem;

// The pairs are argument and expected path. They separate two kinds of bad input: a malformed
// escape such as "%ZZ" stays as text within a converted path, whereas undecodable bytes bring back
// the whole URL.
TEST(FileUrl, Conversions) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"file:///C:/My%20Files/a.pdf", "C:/My Files/a.pdf"},
        {"file://localhost/C:/a.pdf", "C:/a.pdf"},
        {"file:///home/a.pdf", "/home/a.pdf"},
        {"file://server/share/a.pdf", "file://server/share/a.pdf"},
        {"file://", "file://"},
        {"file://localhost", "file://localhost"},
        {"file:///a%ZZ.pdf", "/a%ZZ.pdf"},
        {"file:///a%4", "/a%4"},
        {"file:///a%", "/a%"},
        {"file:///a%2fb%2Fc", "/a/b/c"},
        {"file:///caf%C3%A9.pdf", "/café.pdf"},
        // Bytes that are not UTF-8 leave the argument unchanged.
        {"file:///bad%FF.pdf", "file:///bad%FF.pdf"},
        // A NUL would make C calls open another file than the one named.
        {"file:///etc/passwd%00.pdf", "file:///etc/passwd%00.pdf"},
        {"FILE:///a.pdf", "FILE:///a.pdf"},
        {"plain.pdf", "plain.pdf"},
    };
    for (const auto& [argument, path] : cases) {
        // The argument is printed on failure, since the line number is the same for every case.
        EXPECT_EQ(file_url_to_path(argument), path) << argument;
    }
}

// Uses EXPECT because ASSERT needs a function that returns void. If an early exit came back,
// std::get would throw, so the calling test fails either way.
CommandLine parsed(const std::vector<std::string>& args) {
    auto result = read_command_line(args, "1.0");
    EXPECT_TRUE(std::holds_alternative<CommandLine>(result));
    return std::get<CommandLine>(result);
}

TEST(CommandLineRead, OptionsAndFiles) {
    CommandLine line = parsed({"--zoom", "150", "a.pdf"});
    // Stops the test here if the option is missing, before it is indexed.
    ASSERT_EQ(line.launch_options.size(), 1u);
    EXPECT_EQ(line.launch_options[0].name, "zoom");
    EXPECT_EQ(line.launch_options[0].value, "150");
    EXPECT_EQ(line.files, std::vector<std::string>{"a.pdf"});

    // An option at the very end gets an empty value; nothing past the last argument is read.
    line = parsed({"a.pdf", "--zoom"});
    EXPECT_EQ(line.files, std::vector<std::string>{"a.pdf"});
    ASSERT_EQ(line.launch_options.size(), 1u);
    EXPECT_EQ(line.launch_options[0].value, "");

    // A bare "--" does not end the options: it is an option with an empty name and takes "a.pdf"
    // as its value, so no file is left.
    line = parsed({"--", "a.pdf"});
    EXPECT_TRUE(line.files.empty());
    ASSERT_EQ(line.launch_options.size(), 1u);
    EXPECT_EQ(line.launch_options[0].name, "");
    EXPECT_EQ(line.launch_options[0].value, "a.pdf");

    line = parsed({"----zoom", "2"});
    EXPECT_EQ(line.launch_options.at(0).name, "zoom");

    // The option takes no value, so the argument after it is still a file.
    line = parsed({"--new-window", "a.pdf"});
    EXPECT_EQ(line.files, std::vector<std::string>{"a.pdf"});
    EXPECT_TRUE(line.launch_options.empty());

    // Single dashes count as file names, and the URL has already become a path in the result.
    line = parsed({"-", "-x", "--create-images", "file:///tmp/b.pdf"});
    EXPECT_EQ(line.files, (std::vector<std::string>{"-", "-x", "/tmp/b.pdf"}));
    EXPECT_TRUE(line.create_images);
}

// Checks that the first deciding argument wins, and that "--control" is found even in the place of
// a value.
TEST(CommandLineRead, EarlyExitsInOrder) {
    struct Case {
        std::vector<std::string> args;
        int code;
        bool usage;
    };
    // In the case with "--page", "--control" is not taken as the page number: the reading ends
    // with code 2 and "x.json" is never reached.
    const std::vector<Case> cases = {
        {{"a.pdf", "--help"}, 0, true},
        {{"-h", "--control"}, 0, true},
        {{"--control", "-h"}, 2, false},
        {{"--page", "--control", "x.json"}, 2, false},
        {{"a.pdf", "--find", "--control"}, 2, false},
        {{"--version"}, 0, false},
    };
    for (const Case& c : cases) {
        auto result = read_command_line(c.args, "1.2.3");
        // Ends the test before std::get could throw on the wrong alternative.
        ASSERT_TRUE(std::holds_alternative<EarlyExit>(result));
        const EarlyExit& exit = std::get<EarlyExit>(result);
        EXPECT_EQ(exit.code, c.code);
        // Compared with the flag in both directions, so the version and the refusal must also not
        // begin with the usage text.
        EXPECT_EQ(exit.out.starts_with("Tessolan Local\nUsage: TessolanLocal [FILE.pdf]\n"),
                  c.usage);
    }
    const auto version = std::get<EarlyExit>(read_command_line({"--version"}, "1.2.3"));
    EXPECT_EQ(version.out, "Tessolan Local 1.2.3\n");
    const auto control = std::get<EarlyExit>(read_command_line({"--control"}, "1"));
    EXPECT_EQ(control.err, "Automation listeners are disabled in Tessolan Local\n");
    EXPECT_EQ(control.out, "");
    // A value consumed by an option is not an option itself.
    EXPECT_TRUE(std::holds_alternative<CommandLine>(read_command_line({"--page", "--help"}, "1")));
}

// Needs real files, since a join is accepted only when the disk has a regular file of exactly that
// name.
TEST(RejoinSplitPaths, RealFilesWithSpaces) {
    TestFolder folder;
    const fs::path docs = folder.path() / "My Documents";
    fs::create_directories(docs);
    std::ofstream(docs / "report.pdf") << "x";
    // The pieces of this name are given as three arguments, followed by "a.pdf". The join of all
    // four names no file, the join of three does, and the last argument is then taken alone.
    std::ofstream(folder.path() / "a b c.pdf") << "x";
    std::ofstream(folder.path() / "a.pdf") << "x";
    const std::string root = folder.path().string();

    // "…/My" and "Documents/report.pdf" become one existing file.
    EXPECT_EQ(rejoin_split_paths({root + "/My", "Documents/report.pdf"}, is_existing_regular_file),
              std::vector<std::string>{(docs / "report.pdf").string()});
    // The longest join wins; a regular file alone is taken alone.
    EXPECT_EQ(
        rejoin_split_paths({root + "/a", "b", "c.pdf", root + "/a.pdf"}, is_existing_regular_file),
        (std::vector<std::string>{root + "/a b c.pdf", root + "/a.pdf"}));
    // Nothing joins into a file: every argument passes alone, a folder too.
    EXPECT_EQ(rejoin_split_paths({root + "/My", "Missing.pdf"}, is_existing_regular_file),
              (std::vector<std::string>{root + "/My", "Missing.pdf"}));
    // The root exists but is a folder, so it does not count as a file and both arguments pass
    // through.
    EXPECT_EQ(rejoin_split_paths({root, "x"}, is_existing_regular_file),
              (std::vector<std::string>{root, "x"}));
}

// Tests the limit from both sides with 40 equal arguments.
TEST(RejoinSplitPaths, JoinsAtMost32Arguments) {
    std::vector<std::string> args(40, "w");
    std::string joined_33 = "w";
    for (int i = 1; i < 33; ++i) joined_33 += " w";
    std::string joined_32 = "w";
    for (int i = 1; i < 32; ++i) joined_32 += " w";
    // Builds a file test that accepts a single name, so no files have to be created.
    const auto only = [&](const std::string& name) {
        return [name](const std::string& path) { return path == name; };
    };
    // A name of 33 words is one too long to be tried, so all 40 arguments come back separately.
    EXPECT_EQ(rejoin_split_paths(args, only(joined_33)).size(), 40u);
    // The first 32 arguments become one path and the other 8 pass alone, which makes 9.
    EXPECT_EQ(rejoin_split_paths(args, only(joined_32)).size(), 9u);
}

// The last case shows that a byte that is not valid UTF-8 is replaced by the three bytes of
// U+FFFD.
TEST(MakeAbsolute, ByNameOnly) {
    EXPECT_EQ(make_absolute("a/../b.pdf", "/work"), "/work/a/../b.pdf");
    EXPECT_EQ(make_absolute("/x/y.pdf", "/work"), "/x/y.pdf");
    EXPECT_EQ(make_absolute("", "/work"), "");
    EXPECT_EQ(make_absolute("bad\xff.pdf", "/w"), "/w/bad\xEF\xBF\xBD.pdf");
}

TEST(RendererChoiceTest, FromTheVariable) {
    EXPECT_EQ(renderer_choice(std::nullopt), RendererChoice::Automatic);
    EXPECT_EQ(renderer_choice(" GL "), RendererChoice::OpenGl);
    EXPECT_EQ(renderer_choice("opengl"), RendererChoice::OpenGl);
    EXPECT_EQ(renderer_choice("Vulkan"), RendererChoice::Gpu);
    EXPECT_EQ(renderer_choice(""), RendererChoice::Automatic);
    EXPECT_EQ(renderer_choice("metal"), RendererChoice::Automatic);
    // The value starts with a known name, but the invalid byte rules it out before names are
    // compared.
    EXPECT_EQ(renderer_choice("gl\xff"), RendererChoice::Automatic);
}

}  // namespace
}  // namespace ts::ui
