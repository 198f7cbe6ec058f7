/*
 * Feeds three signature records through signature_marks and on to the page badges, covering a
 * signed one, an unsigned one and one without a place.
 */
#include "ui/canvas/signature_marks.hpp"

#include <gtest/gtest.h>

#include "ui/canvas/page_marks.hpp"

namespace ts::ui {
namespace {

TEST(SignatureMarks, RecordsWithAPlaceBecomeMarks) {
    engine::Session session;
    std::vector<sign::SignatureInfo> records(3);
    records[0].is_signed = true;
    records[0].page_index = 2;
    records[0].rect = std::array<double, 4>{10, 20, 110, 60};
    records[0].status = sign::SignatureStatus::Invalid;
    // Page 0 is a real page: a record is dropped for having no page index, not for a zero one.
    records[1].page_index = 0;
    records[1].rect = std::array<double, 4>{0, 0, 50, 50};
    records[2].is_signed = true;  // a document timestamp: no page, no rectangle
    session.signatures = std::make_shared<const std::vector<sign::SignatureInfo>>(records);

    const std::vector<SignatureMark> marks = signature_marks(session);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_TRUE(marks[0].is_signed && marks[0].validated);
    EXPECT_EQ(marks[0].page, 2u);
    EXPECT_EQ(marks[0].rect, (std::array<double, 4>{10, 20, 110, 60}));
    EXPECT_EQ(marks[0].status, SignatureStatus::Invalid);
    EXPECT_FALSE(marks[1].is_signed || marks[1].validated);
    // Page 2 holds the signed mark and gets one badge; the unsigned mark on page 0 gets none.
    EXPECT_TRUE(signature_badges(marks, 2).size() == 1 && signature_badges(marks, 0).empty());
}

}  // namespace
}  // namespace ts::ui
