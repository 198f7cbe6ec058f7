// File-URL arguments: the result is the argument itself, or a path of valid
// UTF-8 without NUL bytes; the command line around it never crashes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/utf8.hpp"
#include "ui/app/command_line.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string argument(reinterpret_cast<const char*>(data), size);
    const std::string path = ts::ui::file_url_to_path(argument);
    if (path != argument) {
        if (!ts::base::is_valid_utf8(path) || path.find('\0') != std::string::npos) std::abort();
        if (path.size() > argument.size()) std::abort();
    }
    std::vector<std::string> args;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= argument.size(); ++i) {
        if (i == argument.size() || argument[i] == ' ') {
            args.push_back(argument.substr(start, i - start));
            start = i + 1;
        }
    }
    (void)ts::ui::read_command_line(args, "1.0");
    return 0;
}
