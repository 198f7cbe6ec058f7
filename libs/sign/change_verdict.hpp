#pragma once
// What changed in a file after one of its signatures, as validation records it.
#include <string>
#include <vector>

namespace ts::sign {

struct ChangeVerdict {
    enum class Kind { NotModified, Permitted, NotPermitted };

    Kind kind = Kind::NotModified;
    // Permitted: the permitted classes found; NotPermitted: only the classes
    // not permitted. Each class once, in the order first found.
    std::vector<std::string> classes;

    friend bool operator==(const ChangeVerdict&, const ChangeVerdict&) = default;
};

}  // namespace ts::sign
