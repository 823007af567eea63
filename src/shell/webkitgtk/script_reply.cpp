#include "shell/webkitgtk/script_reply.hpp"

#include "shell/bridge_script.hpp"

namespace vorn::shell::gtk {

ScriptReply::ScriptReply(WebKitScriptMessageReply* reply)
    : m_reply(ScriptReplyPtr::ref(reply))
{
}

ScriptReply::~ScriptReply()
{
    if (!m_reply)
        return;
    // At once on the event-loop thread, from any other at the loop's next turn.
    invoke_on_main([reply = std::move(m_reply)] {});
}

void ScriptReply::send(std::string const& envelope)
{
    if (!m_reply)
        return;
    // The envelope is JSON text, so it holds no NUL that would cut it short here.
    auto marked = std::string(BRIDGE_ANSWER_MARK) + envelope;
    webkit_script_message_reply_return_error_message(m_reply.get(), marked.c_str());
    m_reply.reset();
}

}
