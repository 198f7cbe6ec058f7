#include "engine/deferred_views.hpp"

#include <utility>

#include "base/cancel_scope.hpp"
#include "edit/added_items.hpp"
#include "engine/session_as_read.hpp"
#include "sign/verify_signatures.hpp"

namespace ts::engine {

namespace {

using SignatureList = std::vector<sign::SignatureInfo>;

// What a later reading reads, kept as it was when the reading was left.
struct ReadState {
    cos::Document document;
    cos::SharedBytes bytes;
    SharedCertificates trusted;
    std::shared_ptr<sign::SignatureValidationCache> cache;
};

// The stop flag the calling thread's caller gave for the readings it runs.
thread_local const std::atomic<bool>* reading_stop = nullptr;

// Thrown out of a reading its worker stopped: the value stays left.
struct ReadingStopped {};

// The reading, run whole whichever thread asks: a reader's cancelled job
// must not cut short the value every later reader gets. Only a worker's
// stop ends it early, and then without a value, so that it stays left,
// whole, for whoever asks next. What fails to read reads as empty.
template <class T, class Read>
Deferred<T> read_later(Read read) {
    return Deferred<T>::later([read = std::move(read)] {
        const base::CancelScope stop(reading_stop);
        std::shared_ptr<const T> value;
        try {
            value = read();
        } catch (...) {
            value = std::make_shared<const T>();
        }
        if (base::cancel_requested()) throw ReadingStopped{};
        return value;
    });
}

template <class T>
bool read_unless_stopped(const Deferred<T>& value, const std::atomic<bool>* stop) {
    const std::atomic<bool>* previous = std::exchange(reading_stop, stop);
    bool read = true;
    try {
        value.shared();
    } catch (const ReadingStopped&) {
        read = false;
    }
    reading_stop = previous;
    return read;
}

Deferred<SignatureList> check_later(std::shared_ptr<const ReadState> state) {
    return read_later<SignatureList>([state = std::move(state)] {
        return std::make_shared<const SignatureList>(
            sign::verify_signatures(state->document, state->bytes, *state->trusted, *state->cache));
    });
}

}  // namespace

void leave_opening_views(Session& session, const cos::SharedBytes& bytes,
                         const SharedCertificates& trusted) {
    if (!session.document) {
        session.added_items_cache.reset();
        return;
    }
    auto opened = std::make_shared<const ReadState>(ReadState{
        cos::copy_document(*session.document), bytes, trusted, session.signature_cache});
    session.added_items_cache = read_later<edit::AddedItems>([opened] {
        return std::make_shared<const edit::AddedItems>(edit::list_added_items(opened->document));
    });
    const SignatureSource source = signature_source(session, bytes);
    if (&source.document == &*session.document) {
        session.signatures = check_later(std::move(opened));
        return;
    }
    session.signatures = check_later(std::make_shared<const ReadState>(ReadState{
        cos::copy_document(source.document), source.bytes, trusted, session.signature_cache}));
}

void leave_signature_check(Session& session, const cos::SharedBytes& bytes) {
    const SignatureSource source = signature_source(session, bytes);
    session.signatures = check_later(std::make_shared<const ReadState>(
        ReadState{cos::copy_document(source.document), source.bytes, session.trusted_certificates,
                  session.signature_cache}));
}

OpeningViews opening_views(const Session& session) {
    return {session.signatures, session.added_items_cache};
}

bool read_opening_views(const OpeningViews& views, const std::atomic<bool>* stop) {
    return read_unless_stopped(views.signatures, stop) &&
           read_unless_stopped(views.added_items, stop);
}

bool read_signature_check(const Deferred<std::vector<sign::SignatureInfo>>& check,
                          const std::atomic<bool>* stop) {
    return read_unless_stopped(check, stop);
}

bool may_have_signatures(const Session& session) {
    const std::vector<sign::SignatureInfo>* checked = session.signatures.if_ready();
    return !checked || !checked->empty();
}

bool opening_views_ready(const Session& session) {
    return session.signatures.ready() && session.added_items_cache.ready();
}

}  // namespace ts::engine
