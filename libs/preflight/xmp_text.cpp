/*
 * Trims a view at both ends without copying, so the result points into the caller's text and must
 * not outlive it.
 */
#include "preflight/xmp_text.hpp"

namespace ts::preflight {
namespace {

bool ascii_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

std::string_view trim_ascii_space(std::string_view text) {
    while (!text.empty() && ascii_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && ascii_space(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace ts::preflight
