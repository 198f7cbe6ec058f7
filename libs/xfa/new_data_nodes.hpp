#pragma once
// Data nodes that do not exist yet, gathered in a small tree and written as
// one XML text; and imported element trees written as XML for the data
// element.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "xfa/som_path.hpp"

namespace ts::xfa {

// One value of a batch written into the data, by data path.
struct PendingValue {
    std::string label;  // names the field in warnings
    std::vector<SomSegment> path;
    std::string value;  // raw, not escaped
    // Only makes sure the node exists: an empty value clears nothing and a
    // missing node is made even for it.
    bool create_only = false;
};

struct ImportedAttribute {
    std::string local_name;
    std::optional<std::string> namespace_uri;
    std::string value;
};

struct ImportedElement {
    std::string name;  // local name
    std::optional<std::string> namespace_uri;
    std::vector<ImportedAttribute> attributes;  // namespace declarations left out
    std::string text;
    std::vector<ImportedElement> children;
};

class NewDataNode {
  public:
    std::string name;  // an XML element name; empty for a root
    std::string text;  // written only when the node has no children

    const std::vector<NewDataNode>& children() const { return children_; }
    // The occurrence `index` of the children named `name`, or nothing.
    NewDataNode* child(std::string_view child_name, std::uint64_t index);
    std::size_t count_named(std::string_view child_name) const;
    NewDataNode& add_child(std::string child_name);

  private:
    std::vector<NewDataNode> children_;
    // Positions in children_ by name, in creation order.
    std::unordered_map<std::string, std::vector<std::size_t>> index_;
};

inline constexpr std::uint64_t kNewDataNodeBudget = 20'000;

// The node at the end of `steps`, made where missing, or nothing past 64
// steps, an index over 10,000 or a spent budget.
NewDataNode* add_data_path(NewDataNode& root, const std::vector<SomSegment>& steps,
                           std::uint64_t& budget);

void write_new_data_nodes(const NewDataNode& node, std::string& out);

// The content of a new data element holding every value of a batch.
std::string new_data_xml(const std::vector<PendingValue>& values,
                         std::vector<std::string>& warnings);

void write_import_element(const ImportedElement& element, std::string_view xfa_prefix,
                          std::size_t depth, std::string& out);

struct NamespaceDeclaration {
    std::string prefix;
    std::string uri;
};

std::string qualified_xml_name(std::string_view xfa_prefix,
                               std::vector<NamespaceDeclaration>& declarations,
                               const std::optional<std::string>& namespace_uri,
                               std::string_view local_name);

// Messages the writers share.
inline constexpr std::string_view kPathTooDeepWarning =
    "XFA data not written for fields whose data path is too deep or repeats too often";
inline constexpr std::string_view kDroppedCharactersWarning =
    "Characters XML can't hold were left out of the XFA data of";

}  // namespace ts::xfa
