#include "ui/compare_ui/compare_run.hpp"

#include "base/log.hpp"
#include "ui/chrome/side_panel.hpp"
#include "ui/editing/dialog_pieces.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"

namespace ts::ui {

namespace {

std::array<float, 4> float_rect(const std::array<double, 4>& r) {
    return {static_cast<float>(r[0]), static_cast<float>(r[1]), static_cast<float>(r[2]),
            static_cast<float>(r[3])};
}

bool touches_mark_on_page(std::span<const CompareMark> marks, const CompareMark& mark) {
    for (const CompareMark& other : marks)
        if (other.page == mark.page && marks_touch(other.rect, mark.rect)) return true;
    return false;
}

void append_side_marks(std::vector<CompareMark>& marks, const compare::TextChange& change,
                       const compare::ChangeSide& side) {
    for (const compare::Box& box : side.boxes)
        marks.push_back({float_rect(box), side.page, change_kind_colour(change.kind)});
}

}  // namespace

bool marks_touch(const std::array<float, 4>& a, const std::array<float, 4>& b) {
    return a[0] <= b[2] && b[0] <= a[2] && a[1] <= b[3] && b[1] <= a[3];
}

std::vector<CompareMark> newer_document_marks(std::span<const compare::TextChange> changes,
                                              std::span<const engine::DifferenceBox> visual) {
    std::vector<CompareMark> marks;
    for (const compare::TextChange& change : changes)
        append_side_marks(marks, change, change.new_side);
    const std::size_t text_marks = marks.size();
    for (const engine::DifferenceBox& box : visual) {
        const CompareMark mark{float_rect(box.rect), box.page, kVisualMarkColour};
        if (!touches_mark_on_page(std::span(marks).first(text_marks), mark)) marks.push_back(mark);
    }
    return marks;
}

std::vector<CompareMark> older_document_marks(std::span<const compare::TextChange> changes,
                                              std::span<const engine::DifferenceBox> visual) {
    std::vector<CompareMark> marks;
    for (const compare::TextChange& change : changes) {
        if (change.kind != compare::ChangeKind::Inserted)
            append_side_marks(marks, change, change.old_side);
    }
    for (const engine::DifferenceBox& box : visual) {
        const CompareMark mark{float_rect(box.rect), box.page, kVisualMarkColour};
        if (!touches_mark_on_page(marks, mark)) marks.push_back(mark);
    }
    return marks;
}

std::string compare_notice_text(std::size_t changes) {
    if (changes == 0) return std::string(tr("The text is the same"));
    if (changes == 1) return std::string(tr("1 difference found"));
    return fill_placeholders(tr("{n} differences found"), {{"n", std::to_string(changes)}});
}

void run_compare(Documents& documents, CompareState& compare, Workspace& workspace,
                 NoticeState& notice, std::optional<DocumentId> old_choice, float content_width) {
    DocumentTab* active = active_document_tab(documents);
    if (!active || !old_choice) return;
    const DocumentId newer = active->document_id;
    auto diff = engine::diff_documents(documents.engine, *old_choice, newer);
    if (!diff) {
        set_notice_display(notice, diff.error());
        return;
    }
    // Without pictures the comparison goes on with the text alone.
    std::vector<engine::DifferenceBox> visual =
        engine::compare_documents(documents.engine, *old_choice, newer, kCompareDpi)
            .value_or(std::vector<engine::DifferenceBox>{});
    active->frame.area.overlays.compare_marks = newer_document_marks(diff->changes, visual);
    const std::optional<std::size_t> older_tab = tab_of_document(documents, *old_choice);
    if (older_tab) {
        documents.tabs[*older_tab].frame.area.overlays.compare_marks =
            older_document_marks(diff->changes, visual);
    }
    const bool side_by_side = older_tab.has_value() && content_width >= kSideBySideWidth;
    const std::size_t change_count = diff->changes.size();
    base::logf(base::LogLevel::info, "tessolan::compare",
               "compared {} words with {} words: {} text differences, {} picture differences",
               diff->old_tokens, diff->new_tokens, change_count, visual.size());
    compare = CompareState{};
    compare.has_result = true;
    compare.show = side_by_side;
    compare.view = side_by_side ? 1 : 0;
    compare.older = *old_choice;
    compare.newer = newer;
    compare.changes = std::move(diff->changes);
    compare.old_words = diff->old_tokens;
    compare.new_words = diff->new_tokens;
    compare.visual = std::move(visual);
    show_side_panel(workspace, static_cast<std::uint8_t>(SidePanel::Compare));
    set_notice_text(notice, compare_notice_text(change_count));
}

}  // namespace ts::ui
