#pragma once
// The object tree form scripts see: one node per subform instance, area,
// field, draw and exclusion group (and per page area that holds anything),
// with SOM paths, values and presence and access words; and the flat list
// of the form's scripts, keyed by the SOM path of their node.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "js/script_node.hpp"
#include "xfa/datasets.hpp"
#include "xfa/overrides.hpp"
#include "xfa/som_path.hpp"
#include "xfa/template_model.hpp"

namespace ts::xfa {

// The script host's node kinds.
namespace script_kind {
inline constexpr std::uint8_t kSubform = 1;
inline constexpr std::uint8_t kField = 2;
inline constexpr std::uint8_t kExclGroup = 3;
inline constexpr std::uint8_t kDraw = 4;
inline constexpr std::uint8_t kArea = 5;  // also a page area
inline constexpr std::uint8_t kEmptyRoot = 6;
}  // namespace script_kind

struct ScriptEntry {
    std::string som;
    std::string activity;  // the event's activity, "calculate" or "validate"
    std::string script;
    std::optional<std::string> message;  // a validate script's message
    bool formcalc = true;
    friend bool operator==(const ScriptEntry&, const ScriptEntry&) = default;
};

struct ScriptTree {
    js::ScriptNode root;
    std::vector<ScriptEntry> scripts;
    bool truncated = false;  // a node, script or instance budget cut it short
};

inline constexpr std::uint64_t kMaxScriptNodes = 200'000;
inline constexpr std::size_t kMaxScriptEntries = 20'000;
inline constexpr std::uint64_t kMaxScriptInstances = 50;

ScriptTree build_script_nodes(const XfaTemplate& form_template, const XfaDataNode* data,
                              const XfaOverrides& overrides);

// parent.name[index], or name[index] at the top; the parent unchanged for
// an unnamed node.
std::string som_child_path(std::string_view parent, const std::optional<std::string>& name,
                           std::uint64_t index);

// The override stored for exactly this path, else the template's word.
std::string presence_text(const XfaOverrides& overrides, const std::string& path,
                          XfaPresence presence);

// Appends the node's non-blank scripts; nothing once the list holds the
// budget (then `truncated` is set).
void collect_node_scripts(std::vector<ScriptEntry>& scripts, bool& truncated,
                          const std::string& path, const std::vector<XfaScript>& events,
                          const std::optional<XfaScript>& calculate,
                          const std::optional<XfaScript>& validate,
                          const std::optional<std::string>& message);

// A field's value as scripts see it: its trimmed data text, else its
// trimmed default, as save values.
// The indexes make many lookups in one form linear.
std::string field_value_from_data(const XfaField& field, const std::string& path,
                                  const XfaDataNode* data, SomPathResolver& resolver,
                                  DataPathIndex& data_index);

// Whether the node or anything below it (64 levels) holds a script.
bool template_has_scripts(std::size_t depth, const XfaNode& node);

// The field a SOM path names, matching names only; none for anything else.
const XfaField* find_template_field(const XfaTemplate& form_template, std::string_view path);

enum class ScriptTreeUpdate : std::uint8_t { Unchanged = 0, Changed = 1, Rebuild = 2 };
// Patches the field nodes at `path` after its data changed.
ScriptTreeUpdate update_instances_for_change(js::ScriptNode& root, const XfaTemplate& form_template,
                                             const XfaDataNode* data, std::string_view path);

}  // namespace ts::xfa
