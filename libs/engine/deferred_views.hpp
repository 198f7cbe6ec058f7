#pragma once
// The views of an opened document that its first frame does not need: its
// signatures and its added items' listing. The open leaves both for later,
// to be read from the document as the open left it; the worker that opened
// the document reads them once it has handed the session over, and the
// interface shows them as pending until then.
#include <atomic>

#include "cos/document.hpp"
#include "engine/engine.hpp"

namespace ts::engine {

// Call where the open has its final document and before the field reader
// marks buttons in it; `trusted` are the certificates the open checks with.
void leave_opening_views(Session& session, const cos::SharedBytes& bytes,
                         const SharedCertificates& trusted);

// Leaves the session's signatures to be checked again later, over `bytes`,
// its document's bytes, and from its document as it is now, with its
// trusted certificates; the check it replaces is dropped. The session has a
// document.
void leave_signature_check(Session& session, const cos::SharedBytes& bytes);

// The views as the session holds them, copies that share their readings:
// reading these reads the session's, even after the session moved away.
struct OpeningViews {
    Deferred<std::vector<sign::SignatureInfo>> signatures;
    Deferred<edit::AddedItems> added_items;
};
OpeningViews opening_views(const Session& session);

// Runs the readings still left, waiting when another thread runs one. A
// worker gives `stop` to end early once it is set: a reading it stops
// midway ends without a value and stays left, whole, for whoever asks next.
// False when stopped.
bool read_opening_views(const OpeningViews& views, const std::atomic<bool>* stop = nullptr);
bool read_signature_check(const Deferred<std::vector<sign::SignatureInfo>>& check,
                          const std::atomic<bool>* stop = nullptr);

// Whether the session has signatures or may have: true while they are
// being checked; never waits or reads.
bool may_have_signatures(const Session& session);

// Whether both views are read; never waits or reads.
bool opening_views_ready(const Session& session);

}  // namespace ts::engine
