// Making a new self-signed digital ID, from the form to the saved file,
// against openssl doing the same steps: a 2048-bit RSA key and self-signed
// certificate (req -x509 -newkey), then a PKCS#12 file with 600,000 rounds.
// And one frame of the certificate viewer on its Details tab (digests and
// self-signature checks run every frame) over an RSA-4096 chain of three,
// beside an empty frame. And the program's frame with the sign page open on
// a drawn rectangle, its appearance preview showing an imported picture,
// beside the program's frame with no dialog.
#include <benchmark/benchmark.h>
#include <imgui.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/signature_image.hpp"
#include "sign/certificate_file.hpp"
#include "ui/settings/testing/signature_pictures.hpp"
#include "ui/sign_ui/certificate_viewer.hpp"
#include "ui/sign_ui/digital_id_list.hpp"
#include "ui/sign_ui/new_digital_id.hpp"
#include "ui/sign_ui/sign_area.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/theme/fonts.hpp"
#include "ui/theme/palette.hpp"
#include "ui/toolkit/headless_test_support.hpp"

namespace {

namespace fs = std::filesystem;

// Deletes everything under the named temporary folder before creating it again, so files left by
// an interrupted run cannot mix with new ones. Pass only names that belong to these benchmarks;
// two runs at the same time would share the folder.
fs::path fresh_folder(const char* name) {
    const fs::path folder = fs::temp_directory_path() / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

void NewDigitalIdRsa2048(benchmark::State& state) {
    ts::ui::DigitalIdSetupForm form;
    form.name = "Bench Signer";
    // Both password fields get the same text, as a user confirming the password would type it.
    form.password = form.confirm_password = "bench password";
    form.key_algorithm = 0;
    const fs::path folder = fresh_folder("tessolan-bench-new-id");
    for (auto _ : state) {
        if (!ts::ui::make_new_digital_id(form, 1772366400, folder))
            state.SkipWithError("no digital ID");
    }
    fs::remove_all(folder);
}

void OpensslReqAndPkcs12(benchmark::State& state) {
    const fs::path folder = fresh_folder("tessolan-bench-openssl-id");
    const std::string key = (folder / "key.pem").string(), cert = (folder / "cert.pem").string();
    const std::string p12 = (folder / "id.p12").string();
    // The && makes the exit status cover both steps: if req fails, pkcs12 does not run and system
    // returns nonzero. Every pass overwrites the same three files.
    const std::string command =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 1826 -subj '/CN=Bench Signer' -keyout " +
        key + " -out " + cert +
        " 2>/dev/null && openssl pkcs12 -export -iter 600000 -macalg "
        "sha256 -keypbe AES-256-CBC -certpbe AES-256-CBC -passout pass:'bench password' -inkey " +
        key + " -in " + cert + " -out " + p12 + " 2>/dev/null";
    for (auto _ : state) {
        // The time includes starting the shell and two openssl processes, as well as the key
        // generation and the key derivation rounds.
        if (std::system(command.c_str()) != 0) state.SkipWithError("openssl failed");
    }
    fs::remove_all(folder);
}

// A root, an intermediate and a leaf, each with an RSA-4096 key; leaf first.
std::vector<ts::sign::Certificate> rsa4096_chain() {
    const fs::path folder = fresh_folder("tessolan-bench-viewer-chain");
    const std::string cd = "cd '" + folder.string() + "' && ";
    const std::string ca = " -addext basicConstraints=critical,CA:TRUE";
    // The cd lets the rest use short relative names. The root gets its CA flag through -addext,
    // while the intermediate is signed from a request and takes the flag from ca.ext. The leaf is
    // signed with i.key and gets no CA extension.
    const std::string command =
        cd + "openssl req -x509 -newkey rsa:4096 -nodes -keyout r.key -out r.pem -subj /CN=Root" +
        ca + " 2>/dev/null && openssl req -newkey rsa:4096 -nodes -keyout i.key -out i.csr " +
        "-subj /CN=Intermediate 2>/dev/null && printf 'basicConstraints=CA:TRUE\\n' > ca.ext && " +
        "openssl x509 -req -in i.csr -CA r.pem -CAkey r.key -set_serial 2 -extfile ca.ext -out " +
        "i.pem 2>/dev/null && openssl req -newkey rsa:4096 -nodes -keyout l.key -out l.csr " +
        "-subj /CN=Leaf 2>/dev/null && openssl x509 -req -in l.csr -CA i.pem -CAkey i.key " +
        "-set_serial 3 -out l.pem 2>/dev/null";
    std::vector<ts::sign::Certificate> chain;
    // A failed command gives an empty chain, which the caller detects by its size.
    if (std::system(command.c_str()) != 0) return chain;
    // This order makes each certificate's issuer the next one in the list: the leaf by the
    // intermediate, the intermediate by the root.
    for (const char* name : {"l.pem", "i.pem", "r.pem"}) {
        std::ifstream in(folder / name, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
        auto parsed = ts::sign::parse_certificate_file(
            {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
        // A file that does not parse is left out rather than reported here. The chain then has
        // fewer than three entries, and viewer_frames checks for exactly three.
        if (parsed && !parsed->empty()) chain.push_back(parsed->front());
    }
    fs::remove_all(folder);
    return chain;
}

// Both variants draw the same window of the same size, and only the viewer's content differs.
// Subtracting the empty frame's time therefore leaves the cost of certificate_viewer_ui.
void viewer_frames(benchmark::State& state, bool with_viewer) {
    ts::ui::testing::HeadlessImGui imgui{ts::ui::install_fonts(0), ImVec2(1000.0f, 800.0f)};
    ts::ui::CertificateViewerState viewer;
    // The chain is made only when it will be shown, since three RSA-4096 keys are slow to
    // generate.
    if (with_viewer) {
        viewer.chain = rsa4096_chain();
        if (viewer.chain.size() != 3) state.SkipWithError("openssl made no chain");
    }
    viewer.tab = ts::ui::CertificateViewerTab::Details;
    const std::vector<ts::sign::Certificate> trusted;
    const auto body = [&] {
        // ImGui applies the next-window settings to a single Begin, so they are repeated in each
        // frame. They keep the window at 760 × 800 within the 1000 × 800 display.
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(760, 800));
        ImGui::Begin("viewer", nullptr, ImGuiWindowFlags_NoDecoration);
        if (with_viewer)
            ts::ui::certificate_viewer_ui(viewer, trusted,
                                          ts::ui::theme_palette(ImGui::GetCurrentContext()));
        // End is required for every Begin, whatever Begin returned, so it stands outside the
        // condition.
        ImGui::End();
    };
    // Untimed frames first, so that creating the window and settling its layout do not count in
    // the measurement.
    for (int i = 0; i < 3; ++i) imgui.frame(body);
    for (auto _ : state) imgui.frame(body);
}

// The program's frames over one document; with the sign page, its preview
// shows a 1200 × 600 picture, which must be uploaded once, not per frame.
void sign_page_frames(benchmark::State& state, bool with_sign_page) {
    ts::ui::AppFrames frames;
    frames.add_document("report.pdf");
    frames.app.documents.active_tab = 0;
    frames.start();
    if (with_sign_page) {
        ts::ui::DigitalIdSetupForm form;
        form.name = "Bench Signer";
        form.password = form.confirm_password = "bench password";
        form.key_algorithm = 3;
        const fs::path folder = fresh_folder("tessolan-bench-sign-page");
        const auto made = ts::ui::make_new_digital_id(form, 1772366400, folder);
        // The files can go at once, because only the certificate held in made is used from here
        // on. The removal comes before the check so that a failure also leaves no folder behind.
        fs::remove_all(folder);
        if (!made) return state.SkipWithError("no digital ID");
        // The settings entry pairs the new certificate with a path where nothing was written; the
        // page is shown from the certificate, and this benchmark does not sign.
        frames.app.user_settings.digital_ids = {
            ts::ui::digital_id_entry_for("/ids/bench.p12", made->certificate)};
        auto picture =
            ts::engine::decode_signature_image(ts::ui::testing::ink_on_white_png(1200, 600));
        if (!picture) return state.SkipWithError("no picture");
        frames.app.user_settings.sign_graphic = {ts::ui::SignatureGraphicChoice::Kind::Image,
                                                 *picture};
        // Has to run before the next statement, which reaches through pending to choose the page.
        // The ID and the picture are already in the user settings by then.
        ts::ui::start_signing(frames.app.sign, ts::ui::area_scope(frames.app), 0,
                              {ts::ui::SignaturePlacement::Rectangle{{20, 20, 220, 80}}},
                              std::nullopt, false);
        frames.app.sign.pending->dialog_page = ts::ui::kSignPage;
    }
    for (int i = 0; i < 3; ++i) frames.frame();
    // Counted after the three warm-up frames, so the picture's first upload is already included
    // and any later increase comes from the timed frames.
    const std::size_t uploads = frames.shell.uploads();
    for (auto _ : state) frames.frame();
    // Checked after the loop to keep it out of the timing. Had the dialog closed along the way,
    // some frames would have measured the plain program frame under the wrong name.
    if (with_sign_page && !frames.app.sign.pending) state.SkipWithError("the dialog closed");
    if (frames.shell.uploads() != uploads) state.SkipWithError("textures uploaded per frame");
}

void SignPageFrame(benchmark::State& state) { sign_page_frames(state, true); }
void ProgramEmptyFrame(benchmark::State& state) { sign_page_frames(state, false); }

void ViewerDetailsFrame(benchmark::State& state) { viewer_frames(state, true); }
void EmptyFrame(benchmark::State& state) { viewer_frames(state, false); }

BENCHMARK(ViewerDetailsFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(EmptyFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(SignPageFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(ProgramEmptyFrame)->Unit(benchmark::kMicrosecond);
// One pass only. The search for RSA primes is random, so the time varies between runs and a single
// result is a sample, not an average; compare it with the openssl figure over several runs.
BENCHMARK(NewDigitalIdRsa2048)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(OpensslReqAndPkcs12)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
