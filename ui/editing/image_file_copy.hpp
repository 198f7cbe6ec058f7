#pragma once
// Copying a page image as a file: the image's own bytes are written into
// the program's clipboard folder under a name made from the document's
// name, the earlier copies there are removed, and the file goes on the
// clipboard as a file list.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "cos/geometry.hpp"
#include "engine/engine.hpp"

namespace ts::ui {

struct Documents;
struct NoticeState;
struct Snapshots;
struct Workspace;

inline constexpr std::size_t kClipboardStemLength = 80;  // characters
inline constexpr std::string_view kNoClipboardFolder = "there is no folder for the copied file";
inline constexpr std::string_view kBadClipboardName = "the file name is not valid";

// "{stem} p{n} img{m}.jpg" or ".png", the numbers being ASCII digits and
// something coming before " p".
bool is_clipboard_file_name(std::string_view name);

// The document's file name without its extension, at most 80 characters,
// characters a file name can't hold as "_", trimmed of white space and of
// full stops at both ends; "Tessolan" when nothing is left.
std::string clipboard_file_stem(std::string_view file_name);

// "{stem} p{page + 1} img{image + 1}.{extension}".
std::string clipboard_file_name(std::string_view stem, std::uint64_t page, std::uint64_t image,
                                std::string_view extension);

// The clipboard folder: "Clipboard" in the portable data folder, else
// "Tessolan/Clipboard" in LOCALAPPDATA, $XDG_DATA_HOME or ~/.local/share,
// each only when set to an absolute path.
using EnvironmentLookup = std::function<std::optional<std::string>(const char*)>;
std::expected<std::filesystem::path, std::string> clipboard_folder(
    const std::optional<std::filesystem::path>& portable_data, const EnvironmentLookup& variable);

// Writes the bytes as `name` into `folder` (made with its parents), after
// removing the earlier copies there; the written file's path.
std::expected<std::filesystem::path, std::string> write_clipboard_file(
    const std::filesystem::path& folder, const std::string& name,
    std::span<const std::uint8_t> bytes);

// The full page-space rectangle of that image, as the engine lists it now.
std::optional<cos::Rect> page_image_bounds(const engine::Session& session, std::uint64_t page,
                                           std::uint64_t image);

// Copies that image of the active document as a file; the outcome is the
// notice.
void copy_image_file_to_clipboard(const Documents& documents, NoticeState& notice,
                                  const Snapshots& snapshots, std::uint64_t page,
                                  std::uint64_t image);

// The copy shortcut with an image selected on the active tab: the image as
// a file, once it is seen to lie where it was selected (else the notice
// asks to select it again and the selection goes). False when no image is
// selected.
bool copy_selected_image_file(Documents& documents, const Workspace& workspace, NoticeState& notice,
                              const Snapshots& snapshots);

}  // namespace ts::ui
