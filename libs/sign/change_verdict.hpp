#pragma once
// What changed in a file after one of its signatures, as validation records it.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace ts::sign {

// The change classes, as static texts (the messages that list them keep views).
inline constexpr std::array<std::string_view, 11> kChangeClasses = {
    "signature",
    "document security store",
    "metadata",
    "comments",
    "form fill",
    "page content",
    "pages added or removed",
    "document structure",
    "links",
    "other changes",
    "the signed version could not be read"};

struct ChangeVerdict {
    enum class Kind { NotModified, Permitted, NotPermitted };

    Kind kind = Kind::NotModified;
    // Permitted: the permitted classes found; NotPermitted: only the classes
    // not permitted. Each class once, in the order first found.
    std::vector<std::string> classes;

    friend bool operator==(const ChangeVerdict&, const ChangeVerdict&) = default;
};

}  // namespace ts::sign
