/*
 * Translates the engine's summary into the types the document view works with. view_session_of
 * takes the pages, fills both area lists from the summary and then indexes them by page. Link
 * targets go through action_of, and destinations inside this document and in other files share
 * destination_of, so both treat a view alike.
 */
#include "ui/canvas/view_session_areas.hpp"

#include <utility>

#include "base/overloaded.hpp"

namespace ts::ui {

namespace {

// Any mode other than On and Off ends up as a toggle.
LayerSwitch switch_of(inspect::OcgStateMode mode) {
    switch (mode) {
        case inspect::OcgStateMode::On:
            return LayerSwitch::On;
        case inspect::OcgStateMode::Off:
            return LayerSwitch::Off;
        default:
            return LayerSwitch::Toggle;
    }
}

// A destination that is neither named nor explicit leaves out.destination at its default, so the
// action then carries just the file.
LinkAction::GoToFile file_link(const inspect::LinkTarget::RemoteGoTo& remote) {
    using R = inspect::RemoteDestination;
    LinkAction::GoToFile out{remote.file, {}};
    if (const auto* named = std::get_if<R::Named>(&remote.destination.value)) {
        out.destination = LinkAction::FileNamed{named->name};
    } else if (const auto* at = std::get_if<R::Explicit>(&remote.destination.value)) {
        const auto page = static_cast<std::uint64_t>(at->page);
        // An unrecognised view has no position to pass on, so the page alone is kept: page 3 with
        // Other becomes FilePage{3}, while page 3 with Fit becomes FilePosition{3, DestFit}.
        if (std::holds_alternative<inspect::DestinationView::Other>(at->view.value))
            out.destination = LinkAction::FilePage{page};
        else
            out.destination = LinkAction::FilePosition{page, destination_of(at->view)};
    }
    return out;
}

LinkAction action_of(const inspect::LinkTarget& target) {
    using T = inspect::LinkTarget;
    // There is no catch-all handler, so a new kind of target has to be given its own case here
    // before the code compiles. T::Other is a kind of its own, and its action name is kept in
    // Unsupported.
    return std::visit(
        base::Overloaded{
            [](const T::GoTo& t) -> LinkAction {
                return {LinkAction::GoToPage{destination_of(t.destination.view),
                                             t.destination.page_index}};
            },
            [](const T::Uri& t) -> LinkAction { return {LinkAction::Uri{t.uri}}; },
            [](const T::SetOcgState& t) -> LinkAction {
                LinkAction::SetLayers layers;
                // The changes keep the order of the states in the target.
                for (const auto& [mode, id] : t.states)
                    layers.changes.push_back({id.number, id.generation, switch_of(mode)});
                layers.flags = t.preserve_radio_groups ? 1 : 0;
                return {std::move(layers)};
            },
            [](const T::RemoteGoTo& t) -> LinkAction { return {file_link(t)}; },
            [](const T::Other& t) -> LinkAction { return {LinkAction::Unsupported{t.action}}; },
        },
        target.value);
}

}  // namespace

Destination destination_of(const inspect::DestinationView& view) {
    using V = inspect::DestinationView;
    return std::visit(base::Overloaded{
                          [](const V::Xyz& v) -> Destination {
                              return DestXyz{v.left, v.top, v.zoom};
                          },
                          [](const V::Fit&) -> Destination { return DestFit{}; },
                          [](const V::FitH& v) -> Destination { return DestFitH{v.top}; },
                          [](const V::FitV& v) -> Destination { return DestFitV{v.left}; },
                          [](const V::FitR& v) -> Destination {
                              // The values are matched by position, in the order left, bottom,
                              // right, top; swapping two of them would still compile.
                              return DestFitR{v.left, v.bottom, v.right, v.top};
                          },
                          [](const V::Other&) -> Destination { return DestPage{}; },
                      },
                      view.value);
}

std::vector<LinkArea> link_areas_of(const inspect::StructureSummary& summary) {
    std::vector<LinkArea> out;
    out.reserve(summary.links.size());
    // No link is left out, not even one with an unsupported action, so entry i of the result
    // belongs to link i of the summary.
    for (const inspect::InspectLink& link : summary.links)
        out.push_back({action_of(link.target), link.page_index, link.rect});
    return out;
}

std::vector<CommentArea> comment_areas_of(const inspect::StructureSummary& summary) {
    std::vector<CommentArea> out;
    out.reserve(summary.comments.size());
    // The closing false is the hidden flag: comments start out visible.
    for (const inspect::InspectComment& c : summary.comments)
        out.push_back(
            {c.subtype, c.author, c.contents, c.in_reply_to, c.page_index, c.rect, false});
    return out;
}

ViewSession view_session_of(std::vector<PageInfo> pages, const inspect::StructureSummary& summary) {
    ViewSession session;
    session.pages = std::move(pages);
    session.link_areas = link_areas_of(summary);
    session.comment_areas = comment_areas_of(summary);
    // Has to come last, since the index is built from the page count and both finished lists.
    index_view_session(session);
    return session;
}

}  // namespace ts::ui
