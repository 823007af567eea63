#pragma once

// The reply of one bridged page call and the script context its answer is made in. Any thread may
// hold the last reference; both WebKit objects are let go on the event-loop thread all the same,
// also when the call is never answered.
//
//   auto reply = std::make_shared<ScriptReply>(reply_from_signal, jsc_value_get_context(value));
//   invoke_on_main([reply, envelope] { reply->send(envelope); });

#include "shell/webkitgtk/webkit_handles.hpp"

#include <string>

namespace vorn::shell::gtk {

class ScriptReply {
public:
    ScriptReply(WebKitScriptMessageReply* reply, JSCContext* context);
    ScriptReply(ScriptReply const&) = delete;
    ScriptReply& operator=(ScriptReply const&) = delete;
    ~ScriptReply();

    // On the event-loop thread; a second send does nothing.
    void send(std::string const& text);

private:
    ScriptReplyPtr m_reply;
    GObjectPtr<JSCContext> m_context;
};

}
