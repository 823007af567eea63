#include "shell/webkitgtk/script_reply.hpp"

namespace vorn::shell::gtk {

ScriptReply::ScriptReply(WebKitScriptMessageReply* reply, JSCContext* context)
    : m_reply(ScriptReplyPtr::ref(reply))
    , m_context(GObjectPtr<JSCContext>::ref(context))
{
}

ScriptReply::~ScriptReply()
{
    if (!m_reply && !m_context)
        return;
    // At once on the event-loop thread, from any other at the loop's next turn.
    struct Held {
        ScriptReplyPtr reply;
        GObjectPtr<JSCContext> context;
    };
    invoke_on_main([held = Held { std::move(m_reply), std::move(m_context) }] {});
}

void ScriptReply::send(std::string const& text)
{
    if (!m_reply || !m_context)
        return;
    GObjectPtr<JSCValue> value(jsc_value_new_string(m_context.get(), text.c_str()));
    webkit_script_message_reply_return_value(m_reply.get(), value.get());
    m_reply.reset();
    m_context.reset();
}

}
