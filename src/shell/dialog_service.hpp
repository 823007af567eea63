#pragma once

#include "shell/service.hpp"

#include <memory>

namespace vorn::shell {

// Native message, question, file-open and file-save dialogs ("plugin:dialog|…"); the backend provides it.
[[nodiscard]] std::unique_ptr<ServicePlugin> make_dialog_service();

}
