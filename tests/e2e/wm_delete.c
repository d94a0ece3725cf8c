/* Asks a window to close the way a window manager does: a WM_PROTOCOLS client
 * message carrying WM_DELETE_WINDOW. xdotool's windowclose destroys the window
 * behind the toolkit's back instead, so it cannot show how the program reacts. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static char xError[256];

static int recordError(Display *display, XErrorEvent *event)
{
    XGetErrorText(display, event->error_code, xError, sizeof xError);
    return 0;
}

static int parseWindow(const char *text, Window *window)
{
    const int hex = text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const char *digits = hex ? text + 2 : text;
    char *end = NULL;
    errno = 0;
    const unsigned long value = strtoul(digits, &end, hex ? 16 : 10);
    if (errno != 0 || end == digits || *end != '\0' || *digits == '-' || *digits == '+' ||
        value == 0)
        return 0;
    *window = (Window)value;
    return 1;
}

int main(int argc, char **argv)
{
    Window window;
    if (argc != 2 || !parseWindow(argv[1], &window)) {
        fprintf(stderr, "usage: %s WINDOW-ID (decimal or 0x hex)\n", argv[0]);
        return 2;
    }

    Display *display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "wm_delete: cannot open display '%s'\n", XDisplayName(NULL));
        return 1;
    }
    XSetErrorHandler(recordError);

    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);

    /* A window that does not take part in the protocol would ignore the message,
     * and the caller would only see a timeout later on. */
    Atom *offered = NULL;
    int count = 0;
    int takesPart = 0;
    if (XGetWMProtocols(display, window, &offered, &count)) {
        for (int i = 0; i < count; ++i)
            takesPart |= offered[i] == deleteWindow;
        XFree(offered);
    }
    XSync(display, False);
    if (xError[0]) {
        fprintf(stderr, "wm_delete: window %s: %s\n", argv[1], xError);
        XCloseDisplay(display);
        return 1;
    }
    if (!takesPart) {
        fprintf(stderr, "wm_delete: window %s does not list WM_DELETE_WINDOW in WM_PROTOCOLS\n",
                argv[1]);
        XCloseDisplay(display);
        return 1;
    }

    XEvent event;
    memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)deleteWindow;
    event.xclient.data.l[1] = CurrentTime;
    const Status sent = XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    XCloseDisplay(display);

    if (!sent || xError[0]) {
        fprintf(stderr, "wm_delete: sending to window %s failed: %s\n", argv[1],
                xError[0] ? xError : "XSendEvent returned 0");
        return 1;
    }
    return 0;
}
