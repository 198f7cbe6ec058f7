/*
 * Makes PDFs from a blank page, the clipboard or chosen images and opens them as new tabs, and
 * reads launch inputs into memory. The routes that open a tab meet in open_made, which takes
 * either finished bytes or an error text, so failures are reported in one wording. Images are
 * converted at once or on a worker; in the second case a job is queued in scope.transfers, and
 * poll_image_pdf_jobs has to be called repeatedly to collect the result and open it.
 */
#include "ui/document_files/new_documents.hpp"

#include <imgui.h>

#include <chrono>
#include <variant>

#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "create/document_skeleton.hpp"
#include "create/image_export.hpp"
#include "create/images_to_pdf.hpp"
#include "create/input_kind.hpp"
#include "create/text_to_pdf.hpp"
#include "engine/derived_documents.hpp"
#include "render/picture_decoder.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/files/convert_input.hpp"
#include "ui/files/file_transfers.hpp"
#include "ui/files/generated_document.hpp"
#include "ui/files/image_pdf_job.hpp"
#include "ui/local_file/local_file.hpp"
#include "ui/process/child_program.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/widgets/notice.hpp"
#include "ui/zoom_snap/image_clipboard.hpp"

namespace ts::ui {

namespace {

// Page sizes are in points, 72 to the inch: 612 by 792 is 8.5 by 11 inches.
constexpr double kLetterWidth = 612;
constexpr double kLetterHeight = 792;
constexpr double kTextSize = 11;
// A clipboard picture is read within this, as large as a file may be.
constexpr std::size_t kClipboardPngLimit = std::size_t{128} << 20;
// Keeps a clipboard program that never answers from blocking the caller for longer than this, as
// the read is waited for.
constexpr std::chrono::seconds kClipboardReadLimit{10};
// 2^28 pixels at 4 bytes each come to 1 GiB of RGBA data, which fits within the decoder's 3 GiB
// heap limit below.
constexpr std::uint64_t kClipboardMaxPixels = std::uint64_t{1} << 28;
constexpr std::size_t kClipboardDecodeHeap = std::size_t{3} << 30;

void creation_failed(NoticeState& notice, const std::string& error) {
    set_status_message(notice, "Couldn't create a PDF: {e}", {{"e", error}});
}

// Joins two steps with different error types, building the document and preparing its bytes, into
// one result whose error is plain text.
std::expected<cos::SharedBytes, std::string> prepared(
    engine::Engine& engine, std::expected<cos::Document, create::CreateError> made) {
    if (!made) return std::unexpected(made.error().display());
    auto bytes = engine::prepare_source_document(engine, *made);
    if (!bytes) return std::unexpected(bytes.error().message());
    return std::move(*bytes);
}

void open_made(const AreaScope& scope, const std::string& name,
               std::expected<cos::SharedBytes, std::string> made) {
    if (!made) return creation_failed(scope.notice, made.error());
    OpenEnd end;
    // Captures nothing and gets the scope as an argument, so it does not depend on this call's
    // scope still existing when it runs.
    end.failed = [](const AreaScope& into, const std::string& e) {
        creation_failed(into.notice, e);
    };
    open_new_document_tab(scope, name, std::move(*made), std::move(end));
}

// "/a/b.pdf" gives "b.pdf", a path without a slash is returned whole, and one ending in a slash
// gives an empty string.
std::string last_component(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// The clipboard's picture as PNG bytes from the desktop's clipboard
// program (X11, then Wayland), started from an argument list.
std::optional<cos::Bytes> clipboard_png() {
    const ClipboardEnvironment environment = current_clipboard_environment();
    std::vector<std::vector<std::string>> programs;
    // A program is listed only if its display is set. With neither set, nothing is started and the
    // result is nullopt.
    if (!environment.x_display.empty())
        programs.push_back({"xclip", "-selection", "clipboard", "-t", "image/png", "-o"});
    if (!environment.wayland_display.empty())
        programs.push_back({"wl-paste", "--type", "image/png"});
    for (const std::vector<std::string>& argv : programs) {
        ChildProgram program;
        program.argv = argv;
        program.capture_output = true;
        program.max_output = kClipboardPngLimit;
        program.time_limit = kClipboardReadLimit;
        const auto outcome = run_child_program(program);
        // A program that is not installed, is cut off or finds no picture is no error here: the
        // next one is tried, and after the last the caller turns to the clipboard's text.
        if (!outcome || !outcome->exited || outcome->exit_code != 0) continue;
        // A zero exit code does not prove that a picture came back, so the start of the PNG
        // signature is checked as well.
        if (!outcome->output.starts_with("\x89PNG")) continue;
        return cos::Bytes(outcome->output.begin(), outcome->output.end());
    }
    return std::nullopt;
}

// The clipboard's RGBA pixels as a PNG of no stated resolution, so that
// its page measures one point per pixel.
std::expected<cos::SharedBytes, std::string> clipboard_image_pdf(engine::Engine& engine,
                                                                 const cos::Bytes& png) {
    render::PictureDecode decoded =
        render::decode_picture(png, kClipboardMaxPixels, kClipboardDecodeHeap);
    auto* picture = std::get_if<render::DecodedPicture>(&decoded);
    // Checks the buffer against the size before it is encoded: 2 by 3 pixels must have 24 bytes.
    // The product is computed in size_t, so it does not wrap in the narrower type of the width.
    if (!picture || picture->width == 0 || picture->height == 0 ||
        picture->rgba.size() != std::size_t{picture->width} * picture->height * 4)
        return std::unexpected("the clipboard image is empty or malformed");
    auto encoded = create::write_rgba_png(picture->width, picture->height, picture->rgba);
    if (!encoded) return std::unexpected(encoded.error());
    const create::ImageInput input{"Clipboard.png", *encoded};
    // The false says that no fixed resolution is wanted, as when run_create_pdf_from_images gets
    // no fixed_dpi.
    auto bytes = engine::create_source_document(engine, std::span(&input, 1), false, 72);
    if (!bytes) return std::unexpected(bytes.error().message());
    return std::move(*bytes);
}

// The chosen files as the creation library reads them; they stay the caller's.
std::vector<create::ImageInput> image_inputs(const std::vector<ChosenFile>& files) {
    // Stands in for files whose bytes are null. It is static so that an input referring to it
    // remains valid after this function returns.
    static const cos::Bytes kNothing;
    std::vector<create::ImageInput> inputs;
    for (const ChosenFile& file : files)
        inputs.push_back({file.name, file.bytes ? *file.bytes : kNothing});
    return inputs;
}

}  // namespace

void create_blank_pdf(const AreaScope& scope) {
    open_made(scope, "Untitled.pdf",
              prepared(scope.documents.engine,
                       create::new_blank_document(kLetterWidth, kLetterHeight, 1)));
}

// A picture wins over text. Once PNG bytes were found the text is not tried, even if the picture
// turns out to be unusable; that is reported as a failure.
void create_pdf_from_clipboard(const AreaScope& scope) {
    engine::Engine& engine = scope.documents.engine;
    if (const std::optional<cos::Bytes> png = clipboard_png()) {
        open_made(scope, "Clipboard.pdf", clipboard_image_pdf(engine, *png));
        return;
    }
    const char* clipboard = ImGui::GetClipboardText();
    // ImGui may return null when there is no text, and a std::string must not be built from that.
    const std::string text = clipboard ? clipboard : "";
    // Trimming serves the emptiness test alone; the text is converted with its white space intact.
    if (base::trim_white_space(text).empty()) {
        set_notice(scope.notice, "The clipboard has no image or text");
        return;
    }
    open_made(scope, "Clipboard.pdf",
              prepared(engine, create::text_file_to_pdf("Clipboard", text, kLetterWidth,
                                                        kLetterHeight, kTextSize)));
}

void run_create_pdf_from_images(const AreaScope& scope, std::vector<ChosenFile> files,
                                std::optional<double> fixed_dpi) {
    if (files.empty()) return;
    // A single "photo.png" becomes "photo.pdf"; several images share the name "Images.pdf".
    const std::string name = files.size() == 1
                                 ? before_last_dot(last_component(files.front().name)) + ".pdf"
                                 : "Images.pdf";
    if (scope.shell && !scope.synchronous_work) {
        // Twenty large scans take seconds: they are read on a worker, which
        // owns the files, and the frame opens the result.
        auto run = start_tool_run<std::monostate, ImagePdfOutcome>(
            "tessolan-images",
            [files = std::move(files), fixed_dpi](const auto&) {
                // The worker uses the creation library and not the engine, whose preparation step
                // is left to poll_image_pdf_jobs. The 72 fills the argument when no resolution is
                // fixed, and the flag before it is then false.
                return create::create_pdf_from_images(image_inputs(files), fixed_dpi.has_value(),
                                                      fixed_dpi.value_or(72));
            },
            [](std::string text) -> ImagePdfOutcome {
                return std::unexpected(create::CreateError::message(std::move(text)));
            },
            repaint_from_worker(scope.shell));
        scope.transfers.image_pdf_jobs.push_back({name, std::move(run)});
        return;
    }
    // Without a shell, or when synchronous work is asked for, the same conversion finishes within
    // this call, and no job is queued.
    auto made = engine::create_source_document(scope.documents.engine, image_inputs(files),
                                               fixed_dpi.has_value(), fixed_dpi.value_or(72));
    if (!made) return creation_failed(scope.notice, made.error().message());
    open_made(scope, name, std::move(*made));
}

void poll_image_pdf_jobs(const AreaScope& scope) {
    auto& jobs = scope.transfers.image_pdf_jobs;
    // The index moves on only past unfinished jobs. If job 1 of three is done and erased, the
    // third slides into place 1 and is looked at next.
    for (std::size_t i = 0; i < jobs.size();) {
        std::optional<ImagePdfOutcome> result = take_tool_run_state(jobs[i].run).result;
        if (!result) {
            ++i;
            continue;
        }
        // The name is moved out first because erasing the entry destroys it. Erasing before the
        // result is handled also means that a failed job is reported once.
        const std::string name = std::move(jobs[i].name);
        jobs.erase(jobs.begin() + static_cast<std::ptrdiff_t>(i));
        if (!*result) {
            const create::CreateError& error = result->error();
            creation_failed(scope.notice,
                            engine::EngineError::other(error.file, error.text).message());
            continue;
        }
        // This local hides the function of the same name. The preparation happens here because it
        // needs the engine, which the worker was not given.
        auto prepared = engine::prepare_source_document(scope.documents.engine, **result);
        if (!prepared) {
            creation_failed(scope.notice, prepared.error().message());
            continue;
        }
        open_made(scope, name, std::move(*prepared));
    }
}

// All or nothing: the first file that can't be read ends the loop, and the files read before it
// are discarded with the error returned.
std::expected<std::vector<ReadFile>, std::string> convert_launch_inputs(
    const std::vector<std::string>& paths) {
    std::vector<ReadFile> files;
    for (const std::string& path : paths) {
        // The file is read by its original bytes; the cleaned-up UTF-8 form is used for the
        // message and the stored name.
        auto bytes = read_local_file(path);
        if (!bytes)
            return std::unexpected("Couldn't read " + base::utf8_lossy(path) + ": " +
                                   bytes.error());
        files.push_back({base::utf8_lossy(last_component(path)), std::move(*bytes)});
    }
    return files;
}

}  // namespace ts::ui
