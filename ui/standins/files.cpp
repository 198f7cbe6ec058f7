/*
 * Takes a loaded font for a page's text edit and writes a debug line, leaving the font and the
 * page unused.
 */
#include "ui/standins/files.hpp"

#include "base/log.hpp"

namespace ts::ui {

namespace {

constexpr std::string_view kTarget = "tessolan::files";

void not_yet(std::string_view what, std::size_t count) {
    base::logf(base::LogLevel::debug, kTarget, "{} is not built yet ({} files)", what, count);
}

}  // namespace

void continue_text_edit_with_font(App&, std::uint64_t, const cos::Bytes&) {
    not_yet("editing text in a loaded font", 1);
}

}  // namespace ts::ui
