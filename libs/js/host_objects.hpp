#pragma once
// The host objects through which form scripts talk to the viewer: xfa.host,
// xfa.layout, the event object, app and console, and the xfa-level
// recalculate and remerge. Nothing here acts on the document: messages,
// printing, saving, links, focus, resets and relayout become effects.
#include <string>

#include "duktape.h"
#include "js/script_host.hpp"

namespace ts::js {

struct EventTexts {
    std::string name;
    std::string new_text;
    std::string prev_text;
};

// Each pushes a new object.
void push_host_object(duk_context* ctx, const ScriptHost& host);
void push_layout_object(duk_context* ctx);
// target: a node wrapper of the this node, at target_idx.
void push_event_object(duk_context* ctx, const EventTexts& texts, duk_idx_t target_idx);
void push_app_object(duk_context* ctx);
void push_console_object(duk_context* ctx);
void push_util_object(duk_context* ctx);

// The globals of an XFA viewer: xfa (form, host, layout, event, datasets,
// record, template, resolveNode, resolveNodes, recalculate, remerge), event,
// __xfa_this, app, console and util. Call inside a protected call.
void install_host_globals(duk_context* ctx, const EventTexts& texts);

}  // namespace ts::js
