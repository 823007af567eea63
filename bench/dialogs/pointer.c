/* A user's hand for the dialog benchmark: clicks and key presses sent to the X server through the
 * XTest extension, so they reach the program the way a real mouse's do. One command a line on
 * standard input, answered with "ok" once the X server has taken the events:
 *   click X Y      move the pointer to screen pixel (X, Y) and click the left button there
 *   move X Y       move the pointer only
 *   wheel X Y      one notch of the wheel downwards at (X, Y)
 *   key NAME       press and release a key (an X keysym name such as Escape) */
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <stdio.h>
#include <string.h>

int main(void)
{
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "no X display\n");
        return 1;
    }
    int event_base, error_base, major, minor;
    if (!XTestQueryExtension(display, &event_base, &error_base, &major, &minor)) {
        fprintf(stderr, "the X server has no XTest\n");
        return 1;
    }
    char line[256];
    while (fgets(line, sizeof line, stdin)) {
        int x, y;
        char name[64];
        if (sscanf(line, "click %d %d", &x, &y) == 2) {
            XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
            XTestFakeButtonEvent(display, 1, True, CurrentTime);
            XTestFakeButtonEvent(display, 1, False, CurrentTime);
        } else if (sscanf(line, "wheel %d %d", &x, &y) == 2) {
            XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
            XTestFakeButtonEvent(display, 5, True, CurrentTime);
            XTestFakeButtonEvent(display, 5, False, CurrentTime);
        } else if (sscanf(line, "move %d %d", &x, &y) == 2) {
            XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
        } else if (sscanf(line, "key %63s", name) == 1) {
            KeySym sym = XStringToKeysym(name);
            KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(display, sym);
            if (code == 0) {
                printf("unknown key %s\n", name);
                fflush(stdout);
                continue;
            }
            XTestFakeKeyEvent(display, code, True, CurrentTime);
            XTestFakeKeyEvent(display, code, False, CurrentTime);
        } else {
            printf("unknown command\n");
            fflush(stdout);
            continue;
        }
        XSync(display, False);
        printf("ok\n");
        fflush(stdout);
    }
    XCloseDisplay(display);
    return 0;
}
