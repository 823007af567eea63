#pragma once

// The dialog service ("plugin:dialog|message", "ask", "confirm", "open", "save"): the page's
// arguments read here, the dialogs drawn by the backend's presenter, and each path the user chose
// to save to handed to the program, which alone decides what may be written there.
//
//   builder->add_service(make_dialog_service(make_native_dialog_presenter(),
//       [](std::string const& path) { files::remember_user_chosen_path(path); }));

#include "shell/service.hpp"

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace vorn::shell {

enum class MessageKind {
    Info,
    Warning,
    Error,
    Question,
};

struct MessageDialog {
    MessageKind kind { MessageKind::Info };
    std::string title;
    std::string message;
    std::string ok_label { "OK" };
    // Only a question has the second button.
    std::optional<std::string> cancel_label;
};

enum class FileDialogMode {
    Open,
    OpenFolder,
    Save,
};

struct FileFilter {
    std::string name;
    // Without the dot: "json" stands for "*.json".
    std::vector<std::string> extensions;
};

struct FileDialog {
    FileDialogMode mode { FileDialogMode::Open };
    std::string title;
    // A bare name is the suggested file name of a save; anything else a path to start from.
    std::string default_path;
    bool multiple { false };
    std::vector<FileFilter> filters;
};

// What `ask` and `confirm` are, against `message`: two buttons, and the answer says which.
enum class DialogButtons {
    One,
    Two,
};

// Missing or mistyped fields take their defaults; a flag is on only when it is JSON true.
[[nodiscard]] MessageDialog parse_message_dialog(nlohmann::json const& args, DialogButtons buttons);
[[nodiscard]] FileDialog parse_file_dialog(nlohmann::json const& args, FileDialogMode save_or_open);

// Draws the dialogs on the event-loop thread; each callback runs once, on that thread.
class DialogPresenter {
public:
    virtual ~DialogPresenter() = default;
    // `confirmed`: the OK button was pressed.
    virtual void show_message(MessageDialog dialog, std::function<void(bool confirmed)> done) = 0;
    // No value when the user cancelled.
    virtual void show_file_dialog(FileDialog dialog, std::function<void(std::optional<std::vector<std::string>> chosen)> done) = 0;
};

using SaveChosenHook = std::function<void(std::string const& path)>;

[[nodiscard]] std::unique_ptr<ServicePlugin> make_dialog_service(std::unique_ptr<DialogPresenter> presenter, SaveChosenHook on_save_chosen);

// The backend's dialogs (defined there).
[[nodiscard]] std::unique_ptr<DialogPresenter> make_native_dialog_presenter();

}
