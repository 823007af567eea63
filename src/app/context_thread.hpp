#pragma once

// Runs one closure on a thread with a stack of its own size and hands back its result,
// or the news that it ended by a fatal error.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <variant>

namespace vorn::app {

struct ThreadStartFailed {
    std::string os_error;
};
struct ThreadPanicked {
    std::string report;
};

template<class T>
using ThreadOutcome = std::variant<T, ThreadStartFailed, ThreadPanicked>;

inline constexpr std::size_t CONTEXT_THREAD_STACK = 8 * 1024 * 1024;
inline constexpr char const* CONTEXT_THREAD_NAME = "app-context";

// Defined in the .cpp for the one type the program needs; tests use it with their own closures.
template<class T>
[[nodiscard]] ThreadOutcome<T> run_on_thread(char const* name, std::size_t stack_size, std::function<T()> body);

}
