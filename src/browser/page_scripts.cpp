#include "browser/page_scripts.hpp"

namespace vorn::browser {

namespace {

void append_escaped_url(std::string& out, std::string_view url)
{
    static constexpr char HEX[] = "0123456789abcdef";
    for (std::size_t i = 0; i < url.size(); ++i) {
        auto c = static_cast<unsigned char>(url[i]);
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\'') {
            out += "\\'";
        } else if (c < 0x20) {
            // A serialization holds no control character; any other text still stays one literal.
            out += "\\x";
            out += HEX[c >> 4];
            out += HEX[c & 0x0F];
        } else if (c == 0xE2 && i + 2 < url.size() && url[i + 1] == '\x80' && (url[i + 2] == '\xa8' || url[i + 2] == '\xa9')) {
            out += url[i + 2] == '\xa8' ? "\\u2028" : "\\u2029";
            i += 2;
        } else {
            out += static_cast<char>(c);
        }
    }
}

}

std::string build_create_tab_script(std::string_view url)
{
    std::string script = "if(window.__tamelTabs) window.__tamelTabs.createTab('";
    append_escaped_url(script, url);
    script += "', true);";
    return script;
}

std::string escape_js_string(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\'':
            out += "\\'";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '<':
            out += "\\x3c";
            break;
        case '>':
            out += "\\x3e";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string build_login_form_script(std::string_view action, std::string_view uid, std::string_view auth)
{
    // Pieces joined in order, so no filled-in value is ever scanned for a slot.
    std::string script = "(function () {\n"
                         "  var form = document.createElement('form');\n"
                         "  form.method = 'POST';\n"
                         "  form.action = '";
    script += escape_js_string(action);
    script += "';\n"
              "  var uid = document.createElement('input');\n"
              "  uid.type = 'hidden';\n"
              "  uid.name = 'uid';\n"
              "  uid.value = '";
    script += escape_js_string(uid);
    script += "';\n"
              "  form.appendChild(uid);\n"
              "  var auth = document.createElement('input');\n"
              "  auth.type = 'hidden';\n"
              "  auth.name = 'auth';\n"
              "  auth.value = '";
    script += escape_js_string(auth);
    script += "';\n"
              "  form.appendChild(auth);\n"
              "  document.body.appendChild(form);\n"
              "  form.submit();\n"
              "})();\n";
    return script;
}

}
