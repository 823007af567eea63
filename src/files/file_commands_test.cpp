// The file commands as the page reaches them: through the dispatcher, with the program's bodies.
#include "app/commands.hpp"
#include "files/chosen_paths.hpp"
#include "files/file_commands.hpp"
#include "common/test_support/temp_folder.hpp"

#include <future>
#include <gtest/gtest.h>
#include <stdlib.h> // NOLINT(modernize-deprecated-headers): setenv is POSIX, declared by <stdlib.h> only

namespace vorn::files {

using namespace vorn::test;
namespace {

shell::CommandResult call(app::Dispatcher const& dispatcher, std::string name, nlohmann::json args)
{
    // Shared with the answer, so a reply that comes after the wait below has given up still finds
    // a live promise.
    auto promise = std::make_shared<std::promise<shell::CommandResult>>();
    auto future = promise->get_future();
    shell::PageCall page_call { std::move(name), std::move(args), "main", "vorn://app/index.html", nullptr,
        shell::Answer([promise](shell::CommandResult result) { promise->set_value(std::move(result)); }) };
    // True is expected for calls with bad arguments too: their rejection comes through the answer,
    // not through this return value.
    EXPECT_TRUE(dispatcher.dispatch(std::move(page_call)));
    if (future.wait_for(std::chrono::seconds(10)) != std::future_status::ready)
        return make_error("no answer");
    return future.get();
}

app::Dispatcher program_dispatcher()
{
    return app::Dispatcher(app::make_command_bodies(), [](Task task) { TaskRuntime::shared().spawn(std::move(task)); });
}

// Successes are shown as JSON, so an empty text reads as two quote characters and a command
// without a result reads as null.
std::string text_of(shell::CommandResult const& result) { return result ? result->dump() : "rejected: " + result.error().message; }

TEST(WriteTextFileCommand, WritesOnlyWhatTheSaveDialogAnswered)
{
    TempFolder folder;
    auto chosen = (folder / "tamel_favorites_2024-05-01.json").string();
    auto other = (folder / "other.json").string();
    // The list lasts for the whole process, but the path lies in this test's own folder, so other
    // tests are not affected.
    remember_user_chosen_path(chosen);
    auto dispatcher = program_dispatcher();

    EXPECT_EQ(text_of(call(dispatcher, "write_text_file", { { "path", chosen }, { "contents", "[\"a:1\"]" } })), "null");
    EXPECT_EQ(read_text(chosen), "[\"a:1\"]");
    EXPECT_EQ(text_of(call(dispatcher, "write_text_file", { { "path", other }, { "contents", "[]" } })),
        "rejected: Failed to write file: the path was not chosen in the save dialog");
    // This path was not chosen either; the answer names the extension because that check runs
    // before the lookup in the chosen paths.
    EXPECT_EQ(text_of(call(dispatcher, "write_text_file", { { "path", chosen + ".txt" }, { "contents", "[]" } })),
        "rejected: Only .json files are allowed");
    // A wrong type is rejected while the arguments are read, so the text lacks the write command's
    // own prefix.
    EXPECT_EQ(text_of(call(dispatcher, "write_text_file", { { "path", chosen }, { "contents", 5 } })),
        "rejected: invalid args `contents` for command `write_text_file`: invalid type: integer `5`, expected a string");
    // None of the refused writes left a file, and the accepted one left no temporary beside it.
    EXPECT_EQ(names_in(folder.path()), "tamel_favorites_2024-05-01.json");
}

TEST(MonitorDataCommands, RoundTripInTheAppDataFolder)
{
    TempFolder folder;
    // Set before the command bodies are made, so they find this folder whenever they look the
    // variable up.
    ASSERT_EQ(::setenv("XDG_DATA_HOME", folder.path().c_str(), 1), 0);
    auto dispatcher = program_dispatcher();
    auto file = folder / "com.vorn.server-browser" / "monitor_data.json";

    EXPECT_EQ(text_of(call(dispatcher, "load_monitor_data", nlohmann::json::object())), "\"\"");
    EXPECT_EQ(text_of(call(dispatcher, "save_monitor_data", { { "data", R"([{"id":"rule_1"}])" } })), "null");
    EXPECT_EQ(read_text(file), R"([{"id":"rule_1"}])");
    // An unknown key is ignored. The file's text comes back as one JSON string, not as parsed
    // JSON, hence the escaped quotes.
    EXPECT_EQ(text_of(call(dispatcher, "load_monitor_data", { { "ignored", 1 } })), R"("[{\"id\":\"rule_1\"}]")");
    EXPECT_EQ(text_of(call(dispatcher, "save_monitor_data", nlohmann::json::object())),
        "rejected: invalid args `data` for command `save_monitor_data`: command save_monitor_data missing required key data");
    EXPECT_EQ(read_text(file), R"([{"id":"rule_1"}])");
}

TEST(MonitorDataCommands, UnknownPath)
{
    DirLookup unknown = [] { return Result<std::filesystem::path>(make_error(ErrorCode::NotFound, "unknown path")); };
    // Binds just the two commands under test, with a lookup that fails without touching the
    // environment.
    app::CommandBodies bodies;
    bodies.set(app::CommandId::LoadMonitorData, load_monitor_data_command(unknown));
    bodies.set(app::CommandId::SaveMonitorData, save_monitor_data_command(unknown));
    app::Dispatcher dispatcher(std::move(bodies), [](Task task) { TaskRuntime::shared().spawn(std::move(task)); });
    // The load returns this error rather than throwing it, so "Failed to read monitor data: " is
    // not put in front.
    EXPECT_EQ(text_of(call(dispatcher, "load_monitor_data", nlohmann::json::object())),
        "rejected: Failed to get app data dir: unknown path");
    EXPECT_EQ(text_of(call(dispatcher, "save_monitor_data", { { "data", "[]" } })),
        "rejected: Failed to get app data dir: unknown path");
}

}
}
