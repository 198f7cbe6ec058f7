/*
 * Changes what the renderers draw for one open session: which layers show, whether comments are
 * drawn, and the reading colours. The setters find the session by id, compare the request with the
 * state held, and return false when the session is unknown or nothing would change. Layer flags
 * live in the inspected structure and reach the renderers as a separate snapshot in
 * render_options, while the other two settings are written to render_options directly. Either way
 * the options are updated first and the pool is restarted after.
 */
#include "engine/render_settings.hpp"

#include <map>

namespace ts::engine {

namespace {

std::vector<inspect::LayerEntry>& layers_of(Session& session) {
    return session.structure.inspected.layers;
}

// Every other member of each radio group holding `changed` is hidden.
void hide_radio_partners(
    Session& session, const inspect::ObjectId& changed,
    const std::map<std::pair<std::uint32_t, std::uint16_t>, std::size_t>& index,
    std::vector<bool>& visible) {
    // A layer may sit in several groups, so the search goes on after the first group that holds
    // it.
    for (const std::vector<inspect::ObjectId>& group : session.structure.inspected.radio_groups) {
        if (std::find(group.begin(), group.end(), changed) == group.end()) continue;
        for (const inspect::ObjectId& member : group) {
            if (member == changed) continue;
            // A group can name a layer that has no entry in the list; such a member is skipped.
            const auto found = index.find({member.number, member.generation});
            if (found != index.end()) visible[found->second] = false;
        }
    }
}

}  // namespace

void apply_layer_visibility(Session& session) {
    std::vector<render::LayerState> states;
    states.reserve(layers_of(session).size());
    for (const inspect::LayerEntry& layer : layers_of(session)) {
        states.push_back({layer.object_number, layer.generation, layer.visible});
    }
    // The list is built anew and put in whole, as const, so a holder of the earlier list keeps
    // seeing unchanged flags.
    session.render_options.layers =
        std::make_shared<const std::vector<render::LayerState>>(std::move(states));
    restart_render_pool(session);
}

bool set_layer_visible(Engine& engine, DocumentId id, std::uint64_t index, bool visible) {
    Session* session = find_session(engine, id);
    if (!session || index >= layers_of(*session).size()) return false;
    inspect::LayerEntry& layer = layers_of(*session)[index];
    if (layer.visible == visible) return false;
    layer.visible = visible;
    apply_layer_visibility(*session);
    return true;
}

bool set_layer_visibility(Engine& engine, DocumentId id, const std::vector<LayerChange>& changes,
                          bool preserve_radio_groups) {
    Session* session = find_session(engine, id);
    if (!session) return false;
    std::vector<inspect::LayerEntry>& layers = layers_of(*session);
    // Changes are worked out on a copy of the flags, so each one sees the effect of those before
    // it and only the net result counts: Off then On for a visible layer ends as it began and
    // returns false.
    std::vector<bool> visible;
    visible.reserve(layers.size());
    std::map<std::pair<std::uint32_t, std::uint16_t>, std::size_t> index;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        visible.push_back(layers[i].visible);
        index[{layers[i].object_number, layers[i].generation}] = i;  // the later entry wins
    }
    for (const LayerChange& change : changes) {
        const auto found = index.find({change.object_number, change.generation});
        if (found == index.end()) continue;
        const std::size_t at = found->second;
        const bool was = visible[at];
        visible[at] = change.op == LayerOp::On ? true : change.op == LayerOp::Off ? false : !was;
        const bool shown_now = change.op == LayerOp::On || (change.op == LayerOp::Toggle && !was);
        if (shown_now && preserve_radio_groups) {
            // With layer 3 shown and layer 4 hidden in one group, On for 4 first gives {true,
            // true}, and this call makes it {false, true}.
            hide_radio_partners(*session,
                                inspect::ObjectId{change.object_number, change.generation}, index,
                                visible);
        }
    }
    bool changed = false;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        changed = changed || layers[i].visible != visible[i];
        layers[i].visible = visible[i];
    }
    if (!changed) return false;
    apply_layer_visibility(*session);
    return true;
}

bool set_comments_hidden(Engine& engine, DocumentId id, bool hidden) {
    Session* session = find_session(engine, id);
    if (!session || session->render_options.hide_comments == hidden) return false;
    session->render_options.hide_comments = hidden;
    session->render_generation += 1;
    restart_render_pool(*session);
    // Moving the count makes finish_revert refuse a revert prepared before this call; the layer
    // functions leave it alone.
    session->edit_count += 1;
    return true;
}

bool set_reading_params(Engine& engine, DocumentId id,
                        const std::optional<render::ReadingParams>& params) {
    Session* session = find_session(engine, id);
    if (!session || session->render_options.reading_params == params) return false;
    session->render_options.reading_params = params;
    session->render_generation += 1;
    restart_render_pool(*session);
    session->edit_count += 1;
    return true;
}

}  // namespace ts::engine
