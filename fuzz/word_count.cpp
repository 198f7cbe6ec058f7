// Random PDF bytes through the word count with every exclusion on.
#include <cstddef>
#include <cstdint>

#include "ui/word_count_ui/word_count_job.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto [sender, receiver] = ts::js::make_channel<ts::ui::WordCountAnswer>();
    // The receiver is never read, but it lives until this function returns, so the channel keeps
    // both ends while the job runs.
    ts::ui::WordCountJob job(std::move(sender));
    job.document = ts::cos::share_bytes(ts::cos::Bytes(data, data + size));
    // The count is fixed whatever the input holds, so pages 0 to 3 may not exist in it.
    job.page_count = 4;
    job.pages = {0, 1, 2, 3};
    job.progress = std::make_shared<std::atomic<std::uint64_t>>(0);
    job.cancel = std::make_shared<std::atomic<bool>>(false);
    job.exclude_tables = job.exclude_code = job.exclude_images = true;
    ts::ui::run_word_count(std::move(job));
    return 0;
}
