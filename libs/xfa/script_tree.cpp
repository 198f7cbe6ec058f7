/*
 * Turns a form template, its optional data and its overrides into a tree of script nodes and a
 * flat list of scripts, both in one recursive walk. build_children numbers the siblings and
 * charges a node budget, then the record's type picks an add_node overload, which builds the path
 * and goes down again for containers. That path serves data lookups, overrides and script entries
 * alike, so they all rest on som_child_path. Scripts go into a shared list as nodes are met,
 * parent before child. template_has_scripts is a separate walk that only answers yes or no.
 */
#include "xfa/script_tree.hpp"

#include <fmt/format.h>

#include "xfa/field_values.hpp"
#include "xfa/layout_style.hpp"
#include "xfa/sibling_indices.hpp"
#include "xfa/som_path.hpp"
#include "xfa/template_reading.hpp"

namespace ts::xfa {

namespace {

// The root is at depth 0, so levels 1 to 64 below it are walked. The cap also bounds the recursion
// of both walks.
constexpr std::size_t kMaxScriptDepth = 64;

// Indexed by the numeric value of XfaPresence, so the order of the words must follow the
// enumerators. The access words below depend on their enum in the same way.
constexpr std::string_view kPresenceWords[] = {"visible", "invisible", "hidden", "inactive"};
constexpr std::string_view kAccessWords[] = {"open", "readOnly", "protected", "nonInteractive"};

// A script of only whitespace counts as absent. The collecting walk and the yes-or-no walk share
// this test and so agree on which scripts exist.
bool has_text(const std::string& source) { return !trimmed(source).empty(); }

bool any_script(const std::vector<XfaScript>& events) {
    for (const XfaScript& script : events) {
        if (has_text(script.source)) return true;
    }
    return false;
}

bool field_has_scripts(const XfaField& field) {
    return any_script(field.events) || (field.calculate && has_text(field.calculate->source)) ||
           (field.validate && has_text(field.validate->source));
}

// Sets defaults for what only some kinds fill in: subforms replace the occurrence limits and
// fields replace the access word, while draws, areas and groups keep 1, 1 and "open".
js::ScriptNode make_node(std::uint8_t kind, std::string name, std::string path) {
    js::ScriptNode node;
    node.kind = kind;
    node.name = std::move(name);
    node.som_path = std::move(path);
    node.max_occurs = 1;
    node.min_occurs = 1;
    node.presence = "visible";
    node.access = "open";
    return node;
}

// Holds the state of a single walk. build moves the script list out and does not reset the count,
// so a builder serves one call. The template, data and overrides are borrowed and must outlive it.
class ScriptTreeBuilder {
  public:
    ScriptTreeBuilder(const XfaTemplate& form_template, const XfaDataNode* data,
                      const XfaOverrides& overrides)
        : template_(form_template),
          data_(data),
          overrides_(overrides),
          resolver_(form_template.root) {}

    ScriptTree build() {
        // The root is the child of a list of one; of several instances the
        // last one stands.
        std::vector<js::ScriptNode> built;
        if (take_budget()) add_node(built, template_.root, "", 0, 0);
        ScriptTree tree;
        // A root with no instances gives no node; the placeholder still takes the page areas as
        // children.
        if (built.empty()) {
            tree.root.kind = script_kind::kEmptyRoot;
        } else {
            tree.root = std::move(built.back());
        }
        if (template_.root.page_set) {
            const std::vector<XfaPageArea>& areas = *template_.root.page_set;
            // n counts named and empty page areas too, so an unnamed third one is #pageArea[2]
            // whatever the first two are. A named one gets index 0 at any position.
            for (std::size_t n = 0; n < areas.size(); ++n) {
                const XfaPageArea& area = areas[n];
                std::string path =
                    area.name ? fmt::format("{}[0]", *area.name) : fmt::format("#pageArea[{}]", n);
                // Built before the page area's own node so that an area without children can be
                // left out. Its path starts afresh instead of continuing the root's, as in
                // P1[0].a[0].
                std::vector<js::ScriptNode> children = build_children(area.children, path, 1);
                if (children.empty()) continue;
                js::ScriptNode node =
                    make_node(script_kind::kArea, area.name.value_or("#pageArea"), std::move(path));
                node.children = std::move(children);
                tree.root.children.push_back(std::move(node));
            }
        }
        // Taken only here, because the page areas above also append scripts and can set
        // truncated_.
        tree.scripts = std::move(scripts_);
        tree.truncated = truncated_;
        return tree;
    }

  private:
    // Call before building a node. The first 200,000 calls succeed; the next finds the count at
    // the limit and is refused, as are later ones, since the count never goes down.
    bool take_budget() {
        if (count_ > kMaxScriptNodes - 1) {
            truncated_ = true;
            return false;
        }
        ++count_;
        return true;
    }

    // A child can give no node, one or several, so positions in the result need not match
    // positions in children.
    std::vector<js::ScriptNode> build_children(const std::vector<XfaNode>& children,
                                               const std::string& parent, std::size_t depth) {
        std::vector<js::ScriptNode> nodes;
        if (depth > kMaxScriptDepth) return nodes;
        // Worked out over the whole sibling list: two fields named a get 0 and 1 and become a[0]
        // and a[1].
        const std::vector<std::uint64_t> indices = same_name_indices(children);
        for (std::size_t i = 0; i < children.size(); ++i) {
            // Pays for the child's first node; further subform instances and group members are
            // charged where they are made. A refusal keeps the siblings already built.
            if (!take_budget()) break;
            const XfaNode& child = children[i];
            const std::uint64_t index = indices[i];
            std::visit([&](const auto& record) { add_node(nodes, record, parent, index, depth); },
                       child.record);
        }
        return nodes;
    }

    // Each instance gets its own copy of the subtree and its own script entries. Instance i is
    // numbered index + i, so from index 0 the second instance of r is r[1].
    void add_node(std::vector<js::ScriptNode>& nodes, const XfaSubform& subform,
                  const std::string& parent, std::uint64_t index, std::size_t depth) {
        const std::optional<std::string>& name = subform.props.name;
        // An absent maximum means no limit; it differs from 1 and so counts as repeatable, as does
        // a maximum of 3.
        const bool repeatable = subform.occur_max != std::optional<std::uint64_t>(1);
        // Stays empty without data, without a name or with a maximum of 1, so that the data is not
        // counted in those cases.
        std::optional<std::uint64_t> in_data;
        if (data_ != nullptr && name && repeatable)
            in_data = data_index_.count(*data_, resolver_.resolve(parent), *name);
        // As many instances as the layout makes: none for a min of 0 without data.
        const std::uint64_t count =
            std::min<std::uint64_t>(subform_occurrences(subform, in_data), kMaxScriptInstances);
        for (std::uint64_t i = 0; i < count; ++i) {
            // The caller has already paid for the first instance.
            if (i > 0 && !take_budget()) break;
            std::string path = som_child_path(parent, name, index + i);
            // Must run before build_children, or the scripts of descendants would come ahead of
            // the subform's own.
            collect_node_scripts(scripts_, truncated_, path, subform.events, std::nullopt,
                                 std::nullopt, std::nullopt);
            js::ScriptNode node = make_node(script_kind::kSubform, name.value_or("#subform"), path);
            node.children = build_children(subform.children, path, depth + 1);
            node.presence = presence_text(overrides_, path, subform.props.presence);
            node.max_occurs = subform.occur_max;
            node.min_occurs = subform.occur_min;
            node.instance_index = index + i;
            node.repeatable = repeatable;
            nodes.push_back(std::move(node));
        }
    }

    void add_node(std::vector<js::ScriptNode>& nodes, const XfaArea& area,
                  const std::string& parent, std::uint64_t index, std::size_t depth) {
        std::string path = som_child_path(parent, area.props.name, index);
        js::ScriptNode node =
            make_node(script_kind::kArea, area.props.name.value_or("#area"), path);
        node.children = build_children(area.children, path, depth + 1);
        node.presence = presence_text(overrides_, path, area.props.presence);
        node.instance_index = index;
        nodes.push_back(std::move(node));
    }

    void add_node(std::vector<js::ScriptNode>& nodes, const XfaField& field,
                  const std::string& parent, std::uint64_t index, std::size_t) {
        nodes.push_back(field_node(field, parent, index, std::nullopt));
    }

    // The value comes from the template alone; data is not consulted. An unnamed draw is called
    // "draw" but adds no path segment, unlike an unnamed field.
    void add_node(std::vector<js::ScriptNode>& nodes, const XfaDraw& draw,
                  const std::string& parent, std::uint64_t index, std::size_t) {
        std::string path = som_child_path(parent, draw.props.name, index);
        js::ScriptNode node = make_node(script_kind::kDraw, draw.props.name.value_or("draw"), path);
        node.value = value_text(draw.value).value_or("");
        node.presence = presence_text(overrides_, path, draw.props.presence);
        node.instance_index = index;
        nodes.push_back(std::move(node));
    }

    // The group's data text is the selection. It is read once and handed to the members, which
    // compare against it instead of looking up data of their own.
    void add_node(std::vector<js::ScriptNode>& nodes, const XfaExclGroup& group,
                  const std::string& parent, std::uint64_t index, std::size_t) {
        const std::string name = group.props.name.value_or("group");
        std::string path = som_child_path(parent, name, index);
        std::string group_value;
        if (data_ != nullptr) {
            const XfaDataNode* node = data_index_.find(*data_, resolver_.resolve(path));
            if (node != nullptr) group_value = std::string(trimmed(node->text));
        }
        collect_node_scripts(scripts_, truncated_, path, group.events, std::nullopt, std::nullopt,
                             std::nullopt);
        js::ScriptNode node = make_node(script_kind::kExclGroup, name, path);
        const std::vector<std::uint64_t> member_indices = same_name_indices(group.fields);
        for (std::size_t m = 0; m < group.fields.size(); ++m) {
            if (!take_budget()) break;
            node.children.push_back(
                field_node(group.fields[m], path, member_indices[m], group_value));
        }
        // Moved only after the loop, because the members read it.
        node.value = std::move(group_value);
        node.presence = presence_text(overrides_, path, group.props.presence);
        node.instance_index = index;
        nodes.push_back(std::move(node));
    }

    // Serves plain fields and group members. An absent group_value marks a plain field; a present
    // but empty one marks a member of a group with nothing selected.
    js::ScriptNode field_node(const XfaField& field, const std::string& parent, std::uint64_t index,
                              const std::optional<std::string>& group_value) {
        const std::string name = field.props.name.value_or("field");
        std::string path = som_child_path(parent, name, index);
        js::ScriptNode node = make_node(script_kind::kField, name, path);
        if (group_value) {
            // A member's first display item is its on value. With a group value of 2, the member
            // listing 1 stays empty and the one listing 2 gets the value 2.
            const std::string on_value =
                field.display_items.empty() ? std::string() : field.display_items.front();
            if (*group_value == on_value) node.value = on_value;
        } else {
            node.value = field_value_from_data(field, path, data_, resolver_, data_index_);
        }
        collect_node_scripts(scripts_, truncated_, path, field.events, field.calculate,
                             field.validate, field.validation_message);
        node.presence = presence_text(overrides_, path, field.props.presence);
        const auto access = overrides_.access.find(path);
        // An override is passed on as stored, even if it is none of the access words.
        node.access = access != overrides_.access.end()
                          ? access->second
                          : std::string(kAccessWords[static_cast<std::size_t>(field.access)]);
        node.instance_index = index;
        node.numeric = field.numeric;
        return node;
    }

    const XfaTemplate& template_;
    const XfaDataNode* data_;
    const XfaOverrides& overrides_;
    SomPathResolver resolver_;
    DataPathIndex data_index_;
    std::vector<ScriptEntry> scripts_;
    // Units taken, not nodes built: a subform with no instances still uses one, and page area
    // nodes use none.
    std::uint64_t count_ = 0;
    bool truncated_ = false;
};

}  // namespace

std::string field_value_from_data(const XfaField& field, const std::string& path,
                                  const XfaDataNode* data, SomPathResolver& resolver,
                                  DataPathIndex& data_index) {
    if (data != nullptr) {
        const XfaDataNode* node = data_index.find(*data, resolver.resolve(path));
        // Whitespace-only data is treated like missing data and falls through to the default.
        if (node != nullptr && !trimmed(node->text).empty()) {
            return choice_values_to_save(field, trimmed(node->text));
        }
    }
    return choice_values_to_save(field, trimmed(value_text(field.value).value_or("")));
}

ScriptTree build_script_nodes(const XfaTemplate& form_template, const XfaDataNode* data,
                              const XfaOverrides& overrides) {
    return ScriptTreeBuilder(form_template, data, overrides).build();
}

std::string som_child_path(std::string_view parent, const std::optional<std::string>& name,
                           std::uint64_t index) {
    if (!name) return std::string(parent);
    if (parent.empty()) return fmt::format("{}[{}]", *name, index);
    return fmt::format("{}.{}[{}]", parent, *name, index);
}

std::string presence_text(const XfaOverrides& overrides, const std::string& path,
                          XfaPresence presence) {
    // The key includes the indexes, so an entry for form1[0].s[0] does not reach form1[0].s[1].
    const auto found = overrides.presence.find(path);
    if (found != overrides.presence.end()) return found->second;
    return std::string(kPresenceWords[static_cast<std::size_t>(presence)]);
}

void collect_node_scripts(std::vector<ScriptEntry>& scripts, bool& truncated,
                          const std::string& path, const std::vector<XfaScript>& events,
                          const std::optional<XfaScript>& calculate,
                          const std::optional<XfaScript>& validate,
                          const std::optional<std::string>& message) {
    // Tested once per node, before anything is added, so the scripts of one node stay together and
    // the list can end slightly above the limit.
    if (scripts.size() >= kMaxScriptEntries) {
        truncated = true;
        return;
    }
    for (const XfaScript& event : events) {
        if (has_text(event.source)) {
            scripts.push_back(
                ScriptEntry{path, event.label, event.source, std::nullopt, event.formcalc});
        }
    }
    if (calculate && has_text(calculate->source)) {
        scripts.push_back(
            ScriptEntry{path, "calculate", calculate->source, std::nullopt, calculate->formcalc});
    }
    if (validate && has_text(validate->source)) {
        scripts.push_back(
            ScriptEntry{path, "validate", validate->source, message, validate->formcalc});
    }
}

bool template_has_scripts(std::size_t depth, const XfaNode& node) {
    const auto children_have = [depth](const std::vector<XfaNode>& children) {
        // A subform at depth 64 still has its own events examined, but not its children, which
        // would be at 65.
        if (depth + 1 > kMaxScriptDepth) return false;
        for (const XfaNode& child : children) {
            if (template_has_scripts(depth + 1, child)) return true;
        }
        return false;
    };
    switch (node.kind()) {
        case XfaNodeKind::Subform: {
            const auto& subform = std::get<XfaSubform>(node.record);
            return any_script(subform.events) || children_have(subform.children);
        }
        case XfaNodeKind::Area:
            return children_have(std::get<XfaArea>(node.record).children);
        case XfaNodeKind::Field:
            return field_has_scripts(std::get<XfaField>(node.record));
        case XfaNodeKind::Draw:
            return false;
        case XfaNodeKind::ExclGroup: {
            const auto& group = std::get<XfaExclGroup>(node.record);
            if (any_script(group.events)) return true;
            // Members are looked at without a depth step of their own, just as the builder makes
            // them without a depth check.
            for (const XfaField& member : group.fields) {
                if (field_has_scripts(member)) return true;
            }
            return false;
        }
    }
    return false;
}

}  // namespace ts::xfa
