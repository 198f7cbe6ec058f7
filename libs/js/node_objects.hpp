#pragma once
// How JavaScript sees the nodes of the run's ScriptHost: node wrappers
// (proxies over an object holding the node index), node lists, resolver
// functions and stub objects for the parts of the object model the host does
// not model. Wrappers, lists and resolvers hold node indexes only.
#include <span>
#include <string_view>

#include "duktape.h"
#include "js/script_host.hpp"

namespace ts::js {

// The node index of the object at idx (its __xfaNode as a valid index);
// type error "not an XFA node" otherwise.
NodeIndex node_index_of(duk_context* ctx, duk_idx_t idx);

// Each pushes a new object.
void wrap_node(duk_context* ctx, NodeIndex node);
void make_node_list(duk_context* ctx, std::span<const NodeIndex> nodes);
void make_resolver(duk_context* ctx, NodeIndex from, bool many);
void make_stub_object(duk_context* ctx);

// A name that may be bound as a global variable: an ASCII identifier that is
// none of a few keywords.
bool is_plain_identifier(std::string_view text);

}  // namespace ts::js
