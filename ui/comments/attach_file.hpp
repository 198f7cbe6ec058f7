#pragma once
// The file attachment tool: a click on a page asks for a file, and the
// chosen file becomes a file attachment comment at the clicked point, in the
// tool's look and with the comment author; and the edit that places a file
// chosen beforehand where the user then clicks.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cos/object.hpp"
#include "engine/document_edit.hpp"
#include "ui/canvas/page_point.hpp"
#include "ui/canvas/page_tool_state.hpp"
#include "ui/files/chosen_files.hpp"
#include "ui/requests/pick_actions.hpp"

namespace ts::ui {

struct CommentToolState;
struct Documents;
struct EditScope;
struct FileTransfers;
struct NoticeState;
class ShellContext;

inline constexpr std::string_view kAttachDialogTitle = "Attach a file";

// Asks for the file (one dialog at a time; preset answers go straight to
// the pick queue), bound to the active document as it is now; the answer
// goes to attach_picked_file.
void attach_file_comment(FileTransfers& transfers, NoticeState& notice,
                         std::weak_ptr<ShellContext> shell, const Documents& documents,
                         std::uint64_t page, PdfPoint point);

// The dialog's answer: the first path is read and attached; a failed read
// becomes the notice; a cancelled dialog does nothing.
void attach_picked_file(const AttachFileComment& pick, const EditScope& scope,
                        const CommentToolState& tools, const std::vector<std::string>& paths);

// Adds the comment (the file name without its folder) and gives up the tool
// unless the tool is to stay selected.
void add_file_attachment_comment(const EditScope& scope, const CommentToolState& tools,
                                 std::uint64_t page, PdfPoint point, std::string name,
                                 cos::SharedBytes contents);

}  // namespace ts::ui
