#include "engine/comment_edits.hpp"

#include "annot/add_comments.hpp"
#include "annot/comment_lock.hpp"
#include "annot/delete_comment.hpp"

namespace ts::engine {

annot::EditContext annot_context(InstanceId id) { return {std::move(id.id), std::move(id.date)}; }

std::unexpected<EngineError> annotation_error(const annot::AnnotError& error) {
    return std::unexpected(EngineError::with_text(EngineError::Kind::Annotation, error.message()));
}

namespace {

template <class T>
std::expected<void, EngineError> done(const annot::AnnotResult<T>& result) {
    if (!result) return annotation_error(result.error());
    return {};
}

}  // namespace

std::expected<void, EngineError> add_comment(cos::Document& document, const edits::AddComment& edit,
                                             EditContext& context) {
    return done(
        annot::add_comments(document, edit.comment, annot_context(new_instance_id(context))));
}

std::expected<void, EngineError> delete_comment(cos::Document& document,
                                                const edits::DeleteComment& edit) {
    return done(annot::delete_comment(document, edit.page, edit.index));
}

std::expected<void, EngineError> set_locked(cos::Document& document, const edits::SetLocked& edit) {
    return done(annot::set_comment_locked(document, edit.page, edit.index, edit.locked));
}

}  // namespace ts::engine
