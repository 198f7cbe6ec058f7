#pragma once
// The views of an opened document that its first frame does not need: its
// signatures and its added items' listing. The open leaves both for later,
// to be read from the document as the open left it; the worker that opened
// the document reads them once it has handed the session over, and the
// interface shows them as pending until then.
#include "cos/document.hpp"
#include "engine/engine.hpp"

namespace ts::engine {

// Call where the open has its final document and before the field reader
// marks buttons in it; `trusted` are the certificates the open checks with.
void leave_opening_views(Session& session, const cos::SharedBytes& bytes,
                         const SharedCertificates& trusted);

// The views as the session holds them, copies that share their readings:
// reading these reads the session's, even after the session moved away.
struct OpeningViews {
    Deferred<std::vector<sign::SignatureInfo>> signatures;
    Deferred<edit::AddedItems> added_items;
};
OpeningViews opening_views(const Session& session);

// Runs the readings still left (waiting when another thread runs one).
void read_opening_views(const OpeningViews& views);

// Whether both views are read; never waits or reads.
bool opening_views_ready(const Session& session);

}  // namespace ts::engine
