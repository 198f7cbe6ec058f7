/*
 * Writes the stream that closes a page's wrapped content and recognises such a stream later by
 * stripping the same pieces in the same order, so both functions must change together.
 */
#include "edit/wrapper_streams.hpp"

namespace ts::edit {
namespace {

constexpr std::string_view kCloserTail = "\nQ %Tessolan\n";
constexpr std::string_view kOldCloserTail = "Q %Tessolan\n";

bool consume(std::string_view& rest, std::string_view prefix) {
    if (!rest.starts_with(prefix)) return false;
    rest.remove_prefix(prefix.size());
    return true;
}

}  // namespace

cos::Bytes wrap_closer_bytes(std::size_t open_marked_content, std::size_t open_saves) {
    std::string text;
    // 4 and 2 are the lengths of "\nEMC" and "\nQ".
    text.reserve(4 * open_marked_content + 2 * open_saves + kCloserTail.size());
    for (std::size_t i = 0; i < open_marked_content; ++i) text += "\nEMC";
    for (std::size_t i = 0; i < open_saves; ++i) text += "\nQ";
    text += kCloserTail;
    return cos::Bytes(text.begin(), text.end());
}

bool is_wrap_closer(std::span<const std::uint8_t> bytes) {
    std::string_view rest(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    bool closed_marked_content = false;
    while (consume(rest, "\nEMC")) closed_marked_content = true;
    // "\nQ" groups, but the tail itself begins with "\nQ": stop where only
    // the tail is left.
    while (rest.starts_with("\nQ") && !rest.starts_with(kCloserTail)) {
        rest.remove_prefix(2);
    }
    if (rest == kCloserTail) return true;
    // The older tail is also accepted after "\nQ" groups: "\nQQ %Tessolan\n" loses its first two
    // bytes and then matches.
    return !closed_marked_content && rest == kOldCloserTail;
}

}  // namespace ts::edit
