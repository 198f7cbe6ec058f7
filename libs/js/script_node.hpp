#pragma once
// The form's object tree as the layout hands it to form scripts. The script
// host copies it and never changes it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ts::js {

struct ScriptNode {
    std::optional<std::uint64_t> max_occurs;  // none: no limit
    std::string name;                         // a page area without one: "#pageArea"
    std::string som_path;                     // such as form1.page1.field[0]
    std::string value;                        // empty: no value
    std::string presence;                     // empty reads as "visible"
    std::string access;                       // empty reads as "open"
    std::vector<ScriptNode> children;
    std::uint64_t min_occurs = 0;
    std::uint64_t instance_index = 0;
    bool numeric = false;
    bool repeatable = false;
    // 0 form, 1 subform, 2 field, 3 exclGroup, 4 draw, 5 area; 6 reads as subform.
    std::uint8_t kind = 1;
};

}  // namespace ts::js
