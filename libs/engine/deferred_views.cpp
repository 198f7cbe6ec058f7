#include "engine/deferred_views.hpp"

#include "base/cancel_scope.hpp"
#include "edit/added_items.hpp"
#include "sign/verify_signatures.hpp"

namespace ts::engine {

namespace {

using SignatureList = std::vector<sign::SignatureInfo>;

// What both later readings read, kept as the open left it.
struct OpenedState {
    cos::Document document;
    cos::SharedBytes bytes;
    SharedCertificates trusted;
    std::shared_ptr<sign::SignatureValidationCache> cache;
};

// The reading, run whole whichever thread asks: a reader's cancelled job
// must not cut short the value every later reader gets. What fails to read
// reads as empty.
template <class T, class Read>
Deferred<T> read_later(Read read) {
    return Deferred<T>::later([read = std::move(read)] {
        const base::CancelScope whole(nullptr);
        try {
            return read();
        } catch (...) {
            return std::make_shared<const T>();
        }
    });
}

}  // namespace

void leave_opening_views(Session& session, const cos::SharedBytes& bytes,
                         const SharedCertificates& trusted) {
    if (!session.document) {
        session.added_items_cache.reset();
        return;
    }
    auto opened = std::make_shared<const OpenedState>(OpenedState{
        cos::copy_document(*session.document), bytes, trusted, session.signature_cache});
    session.added_items_cache = read_later<edit::AddedItems>([opened] {
        return std::make_shared<const edit::AddedItems>(edit::list_added_items(opened->document));
    });
    session.signatures = read_later<SignatureList>([opened] {
        return std::make_shared<const SignatureList>(sign::verify_signatures(
            opened->document, *opened->bytes, *opened->trusted, *opened->cache));
    });
}

OpeningViews opening_views(const Session& session) {
    return {session.signatures, session.added_items_cache};
}

void read_opening_views(const OpeningViews& views) {
    views.signatures.shared();
    views.added_items.shared();
}

bool opening_views_ready(const Session& session) {
    return session.signatures.ready() && session.added_items_cache.ready();
}

}  // namespace ts::engine
