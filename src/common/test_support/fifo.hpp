#pragma once

// For code that must not wait on a FIFO in a file's place: the call runs on a thread of its own while
// the FIFO's other end is opened again and again, so code that does wait ends, with a wrong answer,
// instead of hanging the test run.
//
//   make_fifo(folder / "monitor_data.json");
//   auto loaded = beside_fifo(folder / "monitor_data.json", [&] { return load_monitor_data(dir); });

#include <chrono>
#include <filesystem>
#include <future>
#include <type_traits>

namespace vorn::test {

// Also makes a write into a FIFO without a reader fail instead of ending the process.
void make_fifo(std::filesystem::path const& path);

// Opens both ends at once, which waits for no one, and closes them: whoever waits in open for one
// end goes on.
void open_and_close_both_ends(std::filesystem::path const& fifo);

template<class Work>
std::invoke_result_t<Work> beside_fifo(std::filesystem::path const& fifo, Work work)
{
    auto result = std::async(std::launch::async, std::move(work));
    while (result.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
        open_and_close_both_ends(fifo);
    return result.get();
}

}
