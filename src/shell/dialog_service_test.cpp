/*
 * Tests the dialog service through its public handle, with a presenter that shows nothing. The
 * fake stores each parsed dialog and at once calls back with the outcome the test has set, so a
 * test can check how the arguments were read and what the page was answered. The fixture also
 * records the paths handed to the save hook.
 */
#include "shell/dialog_service.hpp"

#include <gtest/gtest.h>

namespace vorn::shell {
namespace {

// Answers each dialog at once with what the test set.
struct FakePresenter final : DialogPresenter {
    // Calls back before returning, so the reply is there when handle returns; the fixture's call
    // helper depends on that.
    void show_message(MessageDialog dialog, std::function<void(bool)> done) override
    {
        messages.push_back(dialog);
        done(confirm);
    }
    void show_file_dialog(FileDialog dialog, std::function<void(std::optional<std::vector<std::string>>)> done) override
    {
        files.push_back(dialog);
        done(chosen);
    }
    bool confirm { true };
    // Starts without a value, so file dialogs count as cancelled until a test sets a choice.
    std::optional<std::vector<std::string>> chosen;
    std::vector<MessageDialog> messages;
    std::vector<FileDialog> files;
};

struct Fixture {
    Fixture()
    {
        auto owned = std::make_unique<FakePresenter>();
        // The service takes ownership of the presenter, so this plain pointer is taken before the
        // move and stays valid as long as the service lives.
        presenter = owned.get();
        service = make_dialog_service(std::move(owned), [this](std::string const& path) { remembered.push_back(path); });
    }
    std::string call(std::string command, nlohmann::json args = nlohmann::json::object())
    {
        std::string answered = "(none)";
        // The reply writes to a local by reference, which works because the fake presenter answers
        // within this call.
        service->handle(ServiceCall { std::move(command), std::move(args), "main", "vorn://app/index.html", {} },
            [&](Result<nlohmann::json> result) { answered = result ? result->dump() : "error " + result.error().message; });
        return answered;
    }
    FakePresenter* presenter;
    std::unique_ptr<ServicePlugin> service;
    std::vector<std::string> remembered;
};

TEST(DialogService, MessagesTakeTheirDefaultsAndQuestionsAnswerWhichButton)
{
    Fixture f;
    // The okLabel of 3 is no string, so the dialog must show "OK".
    EXPECT_EQ(f.call("message", { { "message", "Saved" }, { "kind", "warning" }, { "okLabel", 3 } }), "null");
    EXPECT_EQ(f.call("ask", { { "kind", "error" }, { "title", "Sure?" }, { "cancelLabel", "No" } }), "true");
    f.presenter->confirm = false;
    // A string in place of the arguments object must still give a question with all defaults,
    // answered false because confirm is now off.
    EXPECT_EQ(f.call("confirm", "not an object"), "false");
    ASSERT_EQ(f.presenter->messages.size(), 3u);
    auto const& message = f.presenter->messages[0];
    EXPECT_EQ(message.kind, MessageKind::Warning);
    EXPECT_EQ(message.message, "Saved");
    EXPECT_EQ(message.ok_label, "OK");
    EXPECT_EQ(message.cancel_label, std::nullopt);
    auto const& ask = f.presenter->messages[1];
    EXPECT_EQ(ask.kind, MessageKind::Question);
    EXPECT_EQ(ask.title, "Sure?");
    EXPECT_EQ(ask.cancel_label, std::optional<std::string>("No"));
    EXPECT_EQ(f.presenter->messages[2].cancel_label, std::optional<std::string>("Cancel"));
    EXPECT_EQ(f.presenter->messages[2].message, "");
}

TEST(DialogService, FileDialogsReadTheirModeAndFilters)
{
    Fixture f;
    // Of the three filter entries the bare string is dropped, leaving two; the first loses its
    // extension 5, and the last keeps no extensions because "json" is not in an array. The "yes"
    // is not JSON true, so multiple stays off.
    f.call("open", { { "directory", true }, { "multiple", "yes" }, { "title", "Pick" }, { "filters", { { { "name", "JSON" }, { "extensions", { "json", 5, "txt" } } }, "skipped", { { "extensions", "json" } } } } });
    // A save that asks for multiple files, to show that the flag is ignored there.
    f.call("save", { { "multiple", true }, { "defaultPath", "favorites.json" } });
    ASSERT_EQ(f.presenter->files.size(), 2u);
    auto const& open = f.presenter->files[0];
    EXPECT_EQ(open.mode, FileDialogMode::OpenFolder);
    EXPECT_FALSE(open.multiple);
    EXPECT_EQ(open.title, "Pick");
    ASSERT_EQ(open.filters.size(), 2u);
    EXPECT_EQ(open.filters[0].name, "JSON");
    EXPECT_EQ(open.filters[0].extensions, (std::vector<std::string> { "json", "txt" }));
    EXPECT_EQ(open.filters[1].name, "");
    EXPECT_TRUE(open.filters[1].extensions.empty());
    auto const& save = f.presenter->files[1];
    EXPECT_EQ(save.mode, FileDialogMode::Save);
    EXPECT_FALSE(save.multiple) << "a save picks one file";
    EXPECT_EQ(save.default_path, "favorites.json");
}

TEST(DialogService, OnlyAPathChosenToSaveToIsHandedToTheProgram)
{
    Fixture f;
    // The same path is chosen for both calls, so only the command can decide whether the hook
    // hears of it.
    f.presenter->chosen = std::vector<std::string> { "/home/u/a.json" };
    EXPECT_EQ(f.call("open"), "\"/home/u/a.json\"");
    EXPECT_TRUE(f.remembered.empty());
    EXPECT_EQ(f.call("save"), "\"/home/u/a.json\"");
    EXPECT_EQ(f.remembered, (std::vector<std::string> { "/home/u/a.json" }));

    f.presenter->chosen = std::vector<std::string> { "/a", "/b" };
    EXPECT_EQ(f.call("open", { { "multiple", true } }), R"(["/a","/b"])");
    // A choice of no files, unlike the nullopt further down, still reaches the check for an empty
    // list; both must answer null and leave the hook alone.
    f.presenter->chosen = std::vector<std::string> {};
    EXPECT_EQ(f.call("save"), "null");
    f.presenter->chosen = std::nullopt;
    EXPECT_EQ(f.call("save"), "null");
    EXPECT_EQ(f.call("open", { { "multiple", true } }), "null");
    // Still the one path from the first save: the multiple choice, the empty one and the cancelled
    // ones added nothing.
    EXPECT_EQ(f.remembered.size(), 1u);
}

TEST(DialogService, OtherCommandsAreNotSupported)
{
    Fixture f;
    // The refusal names the full service key, although handle receives only the part after the
    // bar.
    EXPECT_EQ(f.call("pick_color"), "error Command plugin:dialog|pick_color is not supported on this platform");
}

}
}
