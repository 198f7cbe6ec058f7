#pragma once
// What the comment tools' records of a tab do when an edit ends or Undo is
// asked for, as the functions the program hands the edit path.
#include "ui/editing/edit_scope.hpp"

namespace ts::ui {

CommentEditFollowUps comment_edit_follow_ups();

}  // namespace ts::ui
