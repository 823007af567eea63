#pragma once

// The reply of one bridged page call. Any thread may hold the last reference; the reply is let go
// on the event-loop thread all the same, also when the call is never answered.
//
//   auto reply = std::make_shared<ScriptReply>(reply_from_signal);
//   invoke_on_main([reply, envelope] { reply->send(envelope); });
//
// The answer travels as the reply's error message under BRIDGE_ANSWER_MARK: a plain text, so no
// script context or value is kept until it comes. WebKit lets its shared script context go after
// ten idle seconds, and a value made later in the message's context, kept alive by us, left the
// engine reading freed memory when it let the next context go.

#include "shell/webkitgtk/webkit_handles.hpp"

#include <string>

namespace vorn::shell::gtk {

class ScriptReply {
public:
    explicit ScriptReply(WebKitScriptMessageReply* reply);
    ScriptReply(ScriptReply const&) = delete;
    ScriptReply& operator=(ScriptReply const&) = delete;
    ~ScriptReply();

    // On the event-loop thread; a second send does nothing.
    void send(std::string const& envelope);

private:
    ScriptReplyPtr m_reply;
};

}
