/*
 * Inspects an X display and acts on it as a separate client. Each public function opens its own
 * connection, makes blocking round trips and closes it on return, so calls share no state and
 * every result is a snapshot. An unreachable display gives an empty list, a null image or false
 * instead of an error.
 */
#include "x_client.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include <xcb/xcb.h>

namespace runner_tests {

namespace {
struct Connection {
    explicit Connection(const QString& display) : c(xcb_connect(display.toLocal8Bit().constData(), &screen)) {}
    ~Connection() { xcb_disconnect(c); }
    bool ok() const { return c && !xcb_connection_has_error(c); }
    xcb_connection_t* c;
    int screen = 0;
};

// Owns a reply that xcb allocated with malloc, hence free and not delete; null stands for a failed
// request.
template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// The 0 lets the server create an atom for a name not yet used, so XCB_ATOM_NONE here means a
// failed request, not an unknown name.
xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    Reply<xcb_intern_atom_reply_t> r(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr), &std::free);
    return r ? r->atom : XCB_ATOM_NONE;
}

// The length counts 32-bit units, so 1024 reads at most 4096 bytes and a longer value is cut. A
// missing property and a failed request both give an empty array.
QByteArray property(xcb_connection_t* c, xcb_window_t w, xcb_atom_t prop) {
    Reply<xcb_get_property_reply_t> r(
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, prop, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr),
        &std::free);
    if (!r) return {};
    return QByteArray(static_cast<const char*>(xcb_get_property_value(r.get())),
                      xcb_get_property_value_length(r.get()));
}

// Appends each child before its own subtree; the starting window itself is not listed. A window
// may vanish between two requests: its entry then stays with the fields that could still be read,
// and the walk below it ends at the failed query.
void walk(xcb_connection_t* c, xcb_window_t root, xcb_window_t w, xcb_atom_t netName, QList<XWindow>& out) {
    Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr), &std::free);
    if (!tree) return;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        const xcb_window_t child = children[i];
        XWindow info;
        info.id = child;
        info.name = property(c, child, netName);
        if (info.name.isEmpty()) info.name = property(c, child, XCB_ATOM_WM_NAME);
        // WM_CLASS holds two NUL-ended strings: "demo\0Demo\0" becomes "demo Demo " and, once
        // trimmed, "demo Demo".
        info.wmClass = property(c, child, XCB_ATOM_WM_CLASS).replace('\0', ' ').trimmed();
        Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, child), nullptr), &std::free);
        info.viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, xcb_get_geometry(c, child), nullptr),
                                                 &std::free);
        // Plain geometry is relative to the parent, so the window's own 0,0 is translated to the
        // root: without borders, a child at 10,10 in a parent at 100,50 gives 110,60.
        Reply<xcb_translate_coordinates_reply_t> origin(
            xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, child, root, 0, 0), nullptr), &std::free);
        if (geometry && origin) info.geometry = QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
        out.push_back(info);
        walk(c, root, child, netName, out);
    }
}
}  // namespace

QList<XWindow> listWindows(const QString& display) {
    QList<XWindow> out;
    Connection connection(display);
    if (!connection.ok()) return out;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection.c)).data;
    walk(connection.c, screen->root, screen->root, atom(connection.c, "_NET_WM_NAME"), out);
    return out;
}

QImage grabScreen(const QString& display) {
    Connection connection(display);
    if (!connection.ok()) return {};
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection.c)).data;
    Reply<xcb_get_image_reply_t> image(
        xcb_get_image_reply(connection.c,
                            xcb_get_image(connection.c, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, 0, 0,
                                          screen->width_in_pixels, screen->height_in_pixels, ~0u),
                            nullptr),
        &std::free);
    if (!image || image->depth != 24) return {};
    const QImage view(xcb_get_image_data(image.get()), screen->width_in_pixels, screen->height_in_pixels,
                      QImage::Format_RGB32);
    // The QImage above only points into the reply, which is freed on return, so the pixels need a
    // deep copy.
    return view.copy();
}

bool sendDeleteWindow(const QString& display, quint32 window) {
    Connection connection(display);
    if (!connection.ok()) return false;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom(connection.c, "WM_PROTOCOLS");
    event.data.data32[0] = atom(connection.c, "WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    // The server drops what a client sent but it has not yet read when the
    // client goes: the request is checked, a round trip, before this
    // connection closes. A window gone meanwhile is an error.
    const xcb_void_cookie_t sent =
        xcb_send_event_checked(connection.c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    Reply<xcb_generic_error_t> error(xcb_request_check(connection.c, sent), &std::free);
    return !error;
}

bool hasSystemTray(const QString& display) {
    Connection connection(display);
    if (!connection.ok()) return false;
    const QByteArray name = "_NET_SYSTEM_TRAY_S" + QByteArray::number(connection.screen);
    const xcb_atom_t selection = atom(connection.c, name.constData());
    if (selection == XCB_ATOM_NONE) return false;
    Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(connection.c, xcb_get_selection_owner(connection.c, selection), nullptr),
        &std::free);
    // A selection without an owner still gets a valid reply, naming window None, so both are
    // tested.
    return owner && owner->owner != XCB_WINDOW_NONE;
}

}  // namespace runner_tests
