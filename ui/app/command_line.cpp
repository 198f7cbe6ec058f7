/*
 * Turns raw arguments into files and launch options, or into an early exit that carries an exit
 * code and text; nothing here prints or ends the process. Reading the arguments already converts
 * file URLs, while rejoining split paths and making them absolute are separate steps for the
 * caller. The disk is touched only by the regular file test, which rejoining receives as a
 * parameter, so it can run against made-up names.
 */
#include "ui/app/command_line.hpp"

#include <fmt/format.h>
#include <sys/stat.h>

#include <algorithm>

#include "base/hex.hpp"
#include "base/utf8.hpp"
#include "ui/automation/automation_refusal.hpp"
#include "ui/shell/text_util.hpp"

namespace ts::ui {

namespace {

// The first three lines, then every option the command line takes.
constexpr std::string_view kUsage =
    "Tessolan Local\n"
    "Usage: TessolanLocal [FILE.pdf]\n"
    "PDF scripts, external links, updates and automation listeners are disabled.\n"
    "\n"
    "Files are paths or file:// URLs; each opens in a tab of its own.\n"
    "\n"
    "  -h, --help               show this text and end\n"
    "  --version                show the version and end\n"
    "  --new-window             accepted; every start opens its own window\n"
    "  --create-images          make PDFs of the named files instead of opening them\n"
    "\n"
    "Launch options, each followed by its value, applied to the last file opened:\n"
    "  --page N                 go to page N (counted from 1)\n"
    "  --zoom PERCENT           zoom, from 8 to 6400\n"
    "  --find TEXT              search the document\n"
    "  --layout NAME            single, continuous, two-up or two-page\n"
    "  --continuous on|off      continuous scrolling\n"
    "  --cover on|off           cover page in two-page view\n"
    "  --rotate DEGREES         view rotation: 0, 90, 180 or 270\n"
    "  --select PAGES           select pages, such as 1-3,7\n"
    "  --comment PAGE:INDEX     select a comment\n"
    "  --organize on|off        the page grid\n"
    "  --grid-zoom PERCENT      page grid zoom, from 50 to 300\n"
    "  --fields on|off          form field highlighting\n"
    "  --notice on|off          the document's notice\n"
    "  --layer NAME=on|off      show or hide a layer\n"
    "Options of the window and the preferences:\n"
    "  --mode NAME              all, read, edit, convert or sign\n"
    "  --default-mode NAME      the mode new tabs start in\n"
    "  --tool ID                open a tool pane (organize, comment, protect, ...)\n"
    "  --left closed|open       the tools panel\n"
    "  --tools collapsed|full   the tool lists' length\n"
    "  --panel NAME             side panel: comments, bookmarks, pages, fields, layers,\n"
    "                           attachments, signatures, accessibility, tags, search,\n"
    "                           compare or none\n"
    "  --quick TOOL             page tool: select, hand, snapshot, highlight, ...\n"
    "  --dialog NAME            open a dialog (properties, shortcuts, preferences, ...)\n"
    "  --palette QUERY          open the command palette with a query\n"
    "  --home any               show the Home page\n"
    "  --author NAME            the comment author\n"
    "  --language CODE          auto, en, de, fr, ja, ...\n"
    "  --theme NAME             light, dark or system\n"
    "  --scroll_speed NAME      slow, normal or fast\n"
    "  --animation_effects NAME system, on or off\n"
    "  --ui-scale PERCENT       auto, or from 50 to 300\n"
    "  --tools-side left|right  the side of the tools panel\n"
    "  --default-zoom VALUE     fit-width, fit-page or a percentage\n"
    "  --default-layout NAME    the layout of new tabs\n"
    "  --default-continuous on|off\n"
    "  --date-format FORMAT     the date format\n"
    "  --date-language CODE     auto or a language code\n"
    "  --combine-view grid|list\n"
    "  --combine-zoom PERCENT   from 60 to 200\n"
    "  --flatten-fill-sign true|false\n"
    "  --system-title-bar true|false\n"
    "  --hide-empty-highlight-hover true|false\n"
    "\n"
    "Environment: TESSOLAN_LOCAL_PROFILE_DIR (profile folder), TESSOLAN_LOG (log\n"
    "filter, default warn,tessolan*=info), TESSOLAN_RENDERER (gl).\n";
// Bounds the work for a long command line: from one starting argument at most 31 joins are tested,
// those of 32 down to 2 arguments.
constexpr std::size_t kMaxJoinedArguments = 32;

using base::hex_value;

// Malformed escapes are copied as they stand, and the result may hold any byte, including NUL, so
// the caller has to check it before using it as a path.
std::string percent_decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie inside the text: in "/a%4" the percent sign is at 2 and 2 + 2 is
        // not below the size 4, so it is copied literally.
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = hex_value(text[i + 1]);
            const int low = hex_value(text[i + 2]);
            if (high >= 0 && low >= 0) {
                // For "%2F" this is 2 * 16 + 15 = 47, the slash.
                out.push_back(static_cast<char>(high * 16 + low));
                // Skips the two digits, and the loop's own step passes the percent sign. Decoded
                // characters are not looked at again, so "%2541" becomes "%41" and not "A".
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

// Dashes go in pairs: "----zoom" gives "zoom", "---x" gives "-x" and "--" gives an empty name.
std::string strip_option_dashes(std::string_view argument) {
    while (argument.starts_with("--")) argument.remove_prefix(2);
    return std::string(argument);
}

// Joins the half-open range from `from` up to but not including `to`, with one space between
// neighbours. `from` must be a valid index, since its argument is read without a check.
std::string join(const std::vector<std::string>& args, std::size_t from, std::size_t to) {
    std::string joined = args[from];
    for (std::size_t k = from + 1; k < to; ++k) joined += ' ' + args[k];
    return joined;
}

}  // namespace

// Works from left to right, and the first early exit discards whatever was read before it. Option
// names are not checked here, so an unknown one is collected like any other.
std::variant<CommandLine, EarlyExit> read_command_line(const std::vector<std::string>& args,
                                                       std::string_view version) {
    CommandLine line;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // The order decides the outcome: "-h --control" ends with code 0, "--control -h" with code
        // 2.
        if (arg == "-h" || arg == "--help") return EarlyExit{0, std::string(kUsage), {}};
        if (arg == "--version")
            return EarlyExit{0, fmt::format("Tessolan Local {}\n", version), {}};
        if (arg == "--control") {
            return EarlyExit{2, {}, fmt::format("{}\n", kAutomationRefusal)};
        }
        // This and the next option take no value, so they must be handled before the general case,
        // which would swallow the following argument.
        if (arg == "--new-window") continue;
        if (arg == "--create-images") {
            line.create_images = true;
            continue;
        }
        // Arguments with a single dash, such as "-x" or "-", do not match and end up as files.
        if (arg.size() >= 2 && arg.starts_with("--")) {
            LaunchOption option{strip_option_dashes(arg), {}};
            // "--control" is refused wherever it stands, also where a value goes.
            if (i + 1 < args.size() && args[i + 1] != "--control") option.value = args[++i];
            line.launch_options.push_back(std::move(option));
            continue;
        }
        line.files.push_back(file_url_to_path(arg));
    }
    return line;
}

std::string file_url_to_path(std::string_view argument) {
    const std::string unchanged(argument);
    if (!argument.starts_with("file://")) return unchanged;
    std::string_view rest = argument.substr(7);
    if (rest.starts_with("localhost")) {
        rest.remove_prefix(9);
        if (rest.empty()) return unchanged;
    }
    if (rest.empty() || rest.front() != '/') return unchanged;
    // A drive letter loses the slash before it: "/C:/a.pdf" becomes "C:/a.pdf". The size test
    // keeps the index within range for short paths such as "/a".
    if (rest.size() > 2 && rest[2] == ':') rest.remove_prefix(1);
    const std::string decoded = percent_decode(rest);
    // A NUL would cut the path short in every C call and open another file.
    if (!base::is_valid_utf8(decoded) || decoded.find('\0') != std::string::npos) return unchanged;
    return decoded;
}

// Goes through the arguments once, greedily and in order; those that form no file are passed on
// unchanged, so none is lost.
std::vector<std::string> rejoin_split_paths(const std::vector<std::string>& args,
                                            const RegularFileTest& is_regular_file) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < args.size()) {
        // Tested before any join, so an argument that is a file by itself is never merged with its
        // successors.
        if (is_regular_file(args[i])) {
            out.push_back(args[i++]);
            continue;
        }
        // Zero can stand for "nothing joined" because a successful join ends at index 2 or later.
        std::size_t taken = 0;
        // `j` is the end of the range, one past the last joined argument. For the last argument it
        // starts at i + 1, below i + 2, so the loop does not run. The lower bound is at least 2,
        // which keeps the unsigned counter from wrapping.
        for (std::size_t j = std::min(i + kMaxJoinedArguments, args.size()); j >= i + 2; --j) {
            std::string joined = join(args, i, j);
            if (is_regular_file(joined)) {
                out.push_back(std::move(joined));
                taken = j;
                break;
            }
        }
        if (taken != 0) {
            // Continues behind the joined arguments, so none of them is used twice.
            i = taken;
        } else {
            out.push_back(args[i++]);
        }
    }
    return out;
}

bool is_existing_regular_file(const std::string& path) {
    struct stat info {};
    // lstat: a symbolic link is not taken as the file it points to here.
    return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Dots are not resolved: "a/../b.pdf" in "/work" becomes "/work/a/../b.pdf". The file does not
// have to exist.
std::string make_absolute(const std::string& argument,
                          const std::filesystem::path& current_folder) {
    if (argument.empty()) return argument;
    const std::filesystem::path path(argument);
    if (path.is_absolute()) return base::utf8_lossy(argument);
    // Without a current folder there is nothing to join to, so the argument stays relative.
    if (current_folder.empty()) return argument;
    return base::utf8_lossy((current_folder / path).string());
}

// An unset, undecodable or unknown value falls back to Automatic instead of failing. Spaces around
// the name and its case do not matter, so " GL " counts as "gl".
RendererChoice renderer_choice(std::optional<std::string_view> value) {
    if (!value || !base::is_valid_utf8(*value)) return RendererChoice::Automatic;
    const std::string name = ascii_lower(trim(*value));
    if (name == "gl" || name == "opengl" || name == "opengl3") return RendererChoice::OpenGl;
    if (name == "gpu" || name == "vulkan") return RendererChoice::Gpu;
    return RendererChoice::Automatic;
}

}  // namespace ts::ui
