#pragma once
#include <string>
#include <vector>

namespace ts::xfdf {

// One field named by a data file: its full name and its value texts. The
// form data of one file is a list of these.
struct ImportedField {
    std::string name;
    std::vector<std::string> values;
    friend bool operator==(const ImportedField&, const ImportedField&) = default;
};

}  // namespace ts::xfdf
