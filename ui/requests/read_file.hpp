#pragma once
// A file read into memory for a file action: its display name (used in
// notices, undo labels and as the source name given to the engine) and its
// bytes.
#include <string>

#include "cos/object.hpp"

namespace ts::ui {

struct ReadFile {
    std::string name;
    cos::Bytes bytes;
};

}  // namespace ts::ui
