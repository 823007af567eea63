/* The floor for this engine: one GTK window with one web view showing a static page, or the page
 * at the URI given as the first argument. It prints "[Shell] first paint" when the program under
 * test would, so both are timed alike. */
#include <gtk/gtk.h>
#include <stdio.h>
#include <webkit2/webkit2.h>

static const char* page_uri = NULL;

static void painted(GObject* source, GAsyncResult* result, gpointer data)
{
    (void)data;
    GError* error = NULL;
    JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, &error);
    if (value)
        g_object_unref(value);
    if (error)
        g_error_free(error);
    printf("[Shell] first paint\n");
    fflush(stdout);
}

static void load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer data)
{
    (void)data;
    if (event != WEBKIT_LOAD_FINISHED)
        return;
    webkit_web_view_call_async_javascript_function(view,
        "return new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => r(true))));", -1, NULL, NULL, NULL,
        NULL, painted, NULL);
}

static void activate(GtkApplication* app, gpointer data)
{
    (void)data;
    GtkWidget* window = gtk_application_window_new(app);
    gtk_window_set_default_size(GTK_WINDOW(window), 1280, 800);
    GtkWidget* view = webkit_web_view_new();
    gtk_container_add(GTK_CONTAINER(window), view);
    g_signal_connect(view, "load-changed", G_CALLBACK(load_changed), NULL);
    if (page_uri)
        webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), page_uri);
    else
        webkit_web_view_load_html(WEBKIT_WEB_VIEW(view),
            "<!doctype html><title>floor</title><body style=\"margin:0;background:#111827;color:#fff\"><h1>Hello</h1>",
            "about:blank");
    gtk_widget_show_all(window);
}

int main(int argc, char** argv)
{
    if (argc > 1)
        page_uri = argv[1];
    GtkApplication* app = gtk_application_new(NULL, G_APPLICATION_NON_UNIQUE);
    g_signal_connect(app, "activate", G_CALLBACK(activate), NULL);
    int status = g_application_run(G_APPLICATION(app), 1, argv);
    g_object_unref(app);
    return status;
}
