#pragma once
// SOM references (form1[0].#subform[0].Name[0]) turned into data paths
// from the datasets' `data` element, and walks along such paths.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "xfa/datasets.hpp"
#include "xfa/template_model.hpp"

namespace ts::xfa {

struct SomSegment {
    std::string name;
    std::uint64_t index = 0;  // among same-named siblings, at most 100,000
    friend bool operator==(const SomSegment&, const SomSegment&) = default;
};

std::vector<SomSegment> split_som_path(std::string_view reference);

// The first node named `name` inside the unnamed subforms and areas of
// `children`, searched depth first through at most 64 of them.
const XfaNode* find_named_child(const std::vector<XfaNode>& children, std::string_view name,
                                std::size_t depth);

// Resolves many references against one template; each child list it
// meets is indexed by name once, so resolving every field of a large
// form stays linear.
class SomPathResolver {
  public:
    explicit SomPathResolver(const XfaSubform& root) : root_(&root) {}
    SomPathResolver() = default;

    std::vector<SomSegment> resolve(std::string_view reference);

    // A resolution in progress, so that the paths of many children of one
    // container are resolved from the container's without starting again.
    struct Resolution {
        std::vector<SomSegment> path;
        const std::vector<XfaNode>* current = nullptr;
        bool left = false;
        std::size_t steps = 0;
    };
    Resolution resolve_partial(std::string_view reference);
    // The same as resolving the reference with one more step at its end.
    void advance(Resolution& resolution, SomSegment step);
    const XfaNode* find_named_child(const std::vector<XfaNode>& children, std::string_view name,
                                    std::size_t depth);

  private:
    using NameMap = std::unordered_map<std::string_view, const XfaNode*>;
    struct ListIndex {
        NameMap first_named;
        // By starting depth: the first node of each name that the search
        // through unnamed containers meets.
        std::unordered_map<std::size_t, NameMap> through_unnamed;
    };
    ListIndex& index_of(const std::vector<XfaNode>& children);
    static void gather_through_unnamed(const std::vector<XfaNode>& children, std::size_t depth,
                                       NameMap& into);

    const XfaSubform* root_ = nullptr;
    std::unordered_map<const std::vector<XfaNode>*, ListIndex> lists_;
};

// The data path of a reference: the areas' steps left out.
std::vector<SomSegment> resolve_som_path(const XfaSubform& root, std::string_view reference);

// The node `path` leads to: each step the (index + 1)-th child of its name.
const XfaDataNode* data_node_at_path(const XfaDataNode& node, const std::vector<SomSegment>& path);

// Walks many paths through one data tree; each node's children are indexed
// by name on the first visit, so binding every field of a large form stays
// linear. The tree must outlive the index.
class DataPathIndex {
  public:
    const XfaDataNode* find(const XfaDataNode& node, const std::vector<SomSegment>& path);
    // Children named `name` of the node `path` leads to; 0 when it leads
    // nowhere.
    std::uint64_t count(const XfaDataNode& node, const std::vector<SomSegment>& path,
                        std::string_view name);

  private:
    using Named = std::unordered_map<std::string_view, std::vector<const XfaDataNode*>>;
    const Named& named_children(const XfaDataNode& node);
    std::unordered_map<const XfaDataNode*, Named> children_;
};

// Children named `name` of the node `path` leads to; 0 when it leads nowhere.
std::uint64_t count_nodes_at_path(const XfaDataNode& node, const std::vector<SomSegment>& path,
                                  std::string_view name);
std::optional<std::string> data_text_at_path(const XfaDataNode& node,
                                             const std::vector<SomSegment>& path);

}  // namespace ts::xfa
