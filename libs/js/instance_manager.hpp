#pragma once
// The instance manager of a repeating group (parent, name) as JavaScript sees
// it: counts and the row changes of instances.hpp.
#include <string_view>

#include "duktape.h"
#include "js/script_host.hpp"

namespace ts::js {

// Pushes a new manager object for (parent, name).
void make_instance_manager(duk_context* ctx, const ScriptHost& host, NodeIndex parent,
                           std::string_view name);

}  // namespace ts::js
