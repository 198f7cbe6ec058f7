#pragma once
// The action types and annotation kinds PDF/A forbids, shared by the check
// and the conversion. Names are compared as raw bytes, case-sensitive.
#include <array>
#include <string_view>

namespace ts::preflight {

inline constexpr std::array<std::string_view, 11> kForbiddenActions = {
    "Launch",      "Sound",     "Movie", "ResetForm",  "ImportData", "Hide",
    "SetOCGState", "Rendition", "Trans", "GoTo3DView", "JavaScript"};

inline constexpr std::array<std::string_view, 5> kMultimediaAnnotations = {"3D", "Sound", "Screen",
                                                                           "Movie", "RichMedia"};

template <std::size_t N>
bool one_of(const std::array<std::string_view, N>& names, std::string_view name) {
    for (const std::string_view candidate : names) {
        if (candidate == name) return true;
    }
    return false;
}

}  // namespace ts::preflight
