#include "engine/deferred_views.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <utility>
#include <vector>

#include "base/cancel_scope.hpp"
#include "cos/open.hpp"
#include "edit/added_items.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "sign/signature_fields.hpp"
#include "sign/verify_signatures.hpp"

namespace ts::engine {
namespace {

using testing::shared;

// One page whose content is an added text box, in a form with a signed and
// an empty signature field.
cos::SharedBytes signed_page_with_item() {
    return shared(testing::page_with_item_and_fields(
        "{} 0 R", "<< /FT /Sig /T (approval) /V << /Type /Sig >> >> << /FT /Sig /T (empty) >>"));
}

// The session holds the document `bytes` load to, as an open has it when
// it leaves the views for later.
void load_into(Session& session, const cos::SharedBytes& bytes) {
    auto loaded =
        cos::load_document(bytes, cos::OpenCredentials::password(), cos::kFullDecodeLimit);
    ASSERT_TRUE(loaded.has_value());
    session.document = std::move(*loaded);
}

std::vector<std::pair<std::string, bool>> verdicts(const Session& session) {
    std::vector<std::pair<std::string, bool>> found;
    for (const sign::SignatureInfo& info : *session.signatures)
        found.emplace_back(info.field_name, info.is_signed);
    return found;
}

// The views left for later are those of the document as the open left
// them: not of a later change to it, and not cut short by a reader's
// cancelled job.
TEST(OpeningViews, TheyDescribeTheDocumentTheOpenLeft) {
    const cos::SharedBytes bytes = signed_page_with_item();
    Session session;
    ASSERT_NO_FATAL_FAILURE(load_into(session, bytes));
    const edit::AddedItems expected_items = edit::list_added_items(*session.document);
    ASSERT_EQ(expected_items.items.size(), 1u);
    leave_opening_views(session, bytes, session.trusted_certificates);
    EXPECT_FALSE(opening_views_ready(session));

    // The fields go from the document after the open.
    const std::optional<cos::Reference> root = cos::dict_get_ref(session.document->trailer, "Root");
    ASSERT_TRUE(root.has_value());
    std::optional<cos::Dictionary> catalog =
        cos::resolve_dict(*session.document, *cos::get_object(*session.document, root->number));
    ASSERT_TRUE(catalog.has_value());
    cos::dict_set(*catalog, "AcroForm", cos::Object(cos::Dictionary{}));
    cos::set_object(*session.document, root->number, root->generation, std::move(*catalog));
    ASSERT_TRUE(sign::list_signature_fields(*session.document).empty());
    const std::atomic<bool> cancelled = true;
    const base::CancelScope scope(&cancelled);
    EXPECT_EQ(verdicts(session),
              (std::vector<std::pair<std::string, bool>>{{"approval", true}, {"empty", false}}));
    ASSERT_TRUE(session.added_items_cache.has_value());
    EXPECT_EQ(*session.added_items_cache, expected_items);
    EXPECT_TRUE(opening_views_ready(session));
}

TEST(OpeningViews, AViewOnlySessionHasNone) {
    Session session;
    session.added_items_cache = edit::AddedItems{};
    leave_opening_views(session, signed_page_with_item(), session.trusted_certificates);
    EXPECT_TRUE(opening_views_ready(session));
    EXPECT_FALSE(session.added_items_cache.has_value());
    EXPECT_TRUE(session.signatures->empty());
}

// A worker's stop ends the readings without a value and keeps nothing they
// found cut short: they stay left, and whoever asks next reads them whole.
TEST(OpeningViews, AStoppedReadingStaysLeftWhole) {
    const cos::SharedBytes bytes = signed_page_with_item();
    Session session;
    ASSERT_NO_FATAL_FAILURE(load_into(session, bytes));
    leave_opening_views(session, bytes, session.trusted_certificates);

    const std::atomic<bool> stop = true;
    EXPECT_FALSE(read_opening_views(opening_views(session), &stop));
    EXPECT_FALSE(session.signatures.ready());
    EXPECT_FALSE(session.signature_cache->timestamp_scan.has_value());
    std::jthread([&] { EXPECT_TRUE(read_opening_views(opening_views(session))); }).join();
    EXPECT_TRUE(opening_views_ready(session));
    EXPECT_EQ(verdicts(session),
              (std::vector<std::pair<std::string, bool>>{{"approval", true}, {"empty", false}}));
    EXPECT_TRUE(session.signature_cache->timestamp_scan.has_value());
    EXPECT_TRUE(read_opening_views(opening_views(session), &stop)) << "read already";
}

// Whatever the file's size, the open leaves the whole-file search for
// later; reading the copies the views hand out reads the session's own,
// even once the session moved on.
TEST(OpeningViews, TheOpenLeavesThemAndTheirCopiesReadThem) {
    for (const int pages : {1, 100}) {
        SCOPED_TRACE(pages);
        auto session = open_session(OpenContext{}, "p.pdf", std::nullopt,
                                    shared(testing::text_pages(pages)), std::nullopt);
        ASSERT_TRUE(session.has_value()) << session.error().message();
        EXPECT_FALSE(opening_views_ready(*session));
        EXPECT_FALSE(session->signature_cache->timestamp_scan.has_value());
        EXPECT_EQ(session->signatures.if_ready(), nullptr);
        const OpeningViews views = opening_views(*session);
        const Session moved = std::move(*session);
        read_opening_views(views);
        EXPECT_TRUE(opening_views_ready(moved));
        EXPECT_TRUE(moved.signature_cache->timestamp_scan.has_value());
        ASSERT_NE(moved.signatures.if_ready(), nullptr);
        EXPECT_TRUE(moved.signatures.if_ready()->empty());
        ASSERT_NE(moved.added_items_cache.if_ready(), nullptr);
    }
}

}  // namespace
}  // namespace ts::engine
