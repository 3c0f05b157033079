/*
 * Lists the screens and windows of an X display on a worker thread and turns the differences
 * between listings into stream events. sources() makes a listing the known state; update() lists
 * and compares on a worker, then stores the new state and sends the changes after resuming. The
 * workers get copies of the members they need, so the object's state is not shared between
 * threads. Within a listing, a window that vanishes is skipped or loses its details, while a lost
 * connection ends the whole listing with an exception.
 */
#include "desktop/x11_desktop_capturer.h"

#include <memory>
#include <stdexcept>
#include <tuple>
#include <utility>

#include <qcoro/qcorofuture.h>
#include <QBuffer>
#include <QImage>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace live_kit::rtc {

namespace {

// Windows come and go while we read them: their errors are expected, and
// Xlib's default handler would end the process.
int ignoreXErrors(Display*, XErrorEvent*) { return 0; }

// A connection that breaks (the X server went away) makes Xlib call the IO
// error handler and then the display's exit handler, and end the process
// unless both return. Our displays' exit handler notes the loss for the
// listing on this thread, which then fails with it; a display of anyone else
// (GStreamer's ximagesrc) keeps Xlib's own exit handler, and ends as before.
thread_local bool t_connectionLost = false;

void noteConnectionLost(Display*, void*) { t_connectionLost = true; }

int reportIOError(Display* display) {
    qWarning("X connection to %s broken (the X server went away)", DisplayString(display));
    return 0;
}

// A display of the listing's own, with the handlers above.
std::unique_ptr<Display, int (*)(Display*)> openDisplay(const QString& name) {
    // The IO error handler is one for the whole process, so a static initializer installs it once,
    // even with several workers starting together. The exit handler below belongs to a single
    // display and is set for each.
    static const bool installed = [] {
        XSetIOErrorHandler(reportIOError);
        return true;
    }();
    (void)installed;
    // The byte array has to outlive the XOpenDisplay call that reads its data. An empty name
    // becomes null, which makes Xlib use DISPLAY.
    const QByteArray local = name.toLocal8Bit();
    std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(local.isEmpty() ? nullptr : local.constData()),
                                                        XCloseDisplay);
    if (!display) throw std::runtime_error("the X display cannot be opened");
    XSetIOErrorExitHandler(display.get(), noteConnectionLost, nullptr);
    XSetErrorHandler(ignoreXErrors);
    // Worker threads are reused, so a loss noted by an earlier listing on this thread would
    // otherwise fail this one.
    t_connectionLost = false;
    return display;
}

// The exit handler returns into Xlib's C code and only sets a flag; the exception is raised here,
// once the Xlib call is over.
void throwIfLost() {
    if (t_connectionLost) throw std::runtime_error("the X server went away");
}

QByteArray thumbnailOf(Display* display, Window window, int width, int height, QSize size) {
    // An empty `size` turns thumbnails off before any pixels are fetched from the server.
    if (width <= 0 || height <= 0 || size.isEmpty()) return {};
    XImage* image = XGetImage(display, window, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (!image) return {};
    QByteArray encoded;
    // Images with another pixel size are not converted: the result stays empty and the source is
    // listed without a thumbnail.
    if (image->bits_per_pixel == 32) {
        // The view borrows the XImage's pixels without copying them, so scaling and encoding must
        // finish before XDestroyImage. The aspect ratio is kept: 800x600 into 320x180 gives
        // 240x180.
        const QImage view(reinterpret_cast<const uchar*>(image->data), image->width, image->height,
                          image->bytes_per_line, QImage::Format_RGB32);
        const QImage small = view.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QBuffer buffer(&encoded);
        buffer.open(QIODevice::WriteOnly);
        small.save(&buffer, "PNG");
    }
    XDestroyImage(image);
    return encoded;
}

QString windowName(Display* display, Window window) {
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // The length counts 32-bit units, so at most 4096 bytes of the title are read. A property that
    // is absent, empty or of another type leads on to the older name below.
    if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count, &after, &data) ==
            Success &&
        data) {
        const QString name = QString::fromUtf8(reinterpret_cast<const char*>(data), int(count));
        XFree(data);
        if (!name.isEmpty()) return name;
    }
    char* plain = nullptr;
    if (XFetchName(display, window, &plain) && plain) {
        const QString name = QString::fromLocal8Bit(plain);
        XFree(plain);
        return name;
    }
    return {};
}

// The top-level windows: the window manager's client list, or without one
// the root's mapped children.
QList<Window> topLevelWindows(Display* display, Window root) {
    QList<Window> windows;
    // True asks for the atom only if it exists already; None means no client list can have been
    // set, and the tree is walked instead.
    const Atom clientList = XInternAtom(display, "_NET_CLIENT_LIST", True);
    if (clientList != None) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, root, clientList, 0, 4096, False, XA_WINDOW, &type, &format, &count, &after,
                               &data) == Success &&
            data) {
            // Xlib hands out 32-bit properties as an array of longs, also where a long has 64
            // bits, which is why the data can be read as Window values.
            const auto* ids = reinterpret_cast<const Window*>(data);
            for (unsigned long i = 0; i < count; ++i) windows.append(ids[i]);
            XFree(data);
            if (!windows.isEmpty()) return windows;
        }
    }
    Window rootReturn = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, root, &rootReturn, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count; ++i) {
            XWindowAttributes attributes;
            // A child may be gone since the tree was read; it is left out and the rest go on.
            if (!XGetWindowAttributes(display, children[i], &attributes)) continue;
            // Keeps what is visible and can be drawn to. Override-redirect windows, typically
            // menus and tooltips, bypass the window manager and are left out.
            if (attributes.map_state != IsViewable || attributes.c_class != InputOutput || attributes.override_redirect)
                continue;
            windows.append(children[i]);
        }
        if (children) XFree(children);
    }
    return windows;
}

}  // namespace

X11DesktopCapturer::X11DesktopCapturer(QString display) : m_display(std::move(display)) {}

QList<DesktopSource> X11DesktopCapturer::list(const QString& displayName, const QList<DesktopSourceKind>& kinds,
                                              QSize thumbnailSize) {
    const auto display = openDisplay(displayName);
    QList<DesktopSource> sources;
    if (kinds.contains(DesktopSourceKind::Screen)) {
        for (int screen = 0; screen < ScreenCount(display.get()); ++screen) {
            Screen* info = ScreenOfDisplay(display.get(), screen);
            // The id counts from 0 and the name from 1: the first is "screen:0", shown as "Screen
            // 1".
            sources.append({QStringLiteral("screen:%1").arg(screen), QStringLiteral("Screen %1").arg(screen + 1),
                            DesktopSourceKind::Screen,
                            thumbnailOf(display.get(), RootWindow(display.get(), screen), WidthOfScreen(info),
                                        HeightOfScreen(info), thumbnailSize)});
            // After a loss, Xlib calls merely fail. Without this check the listing would come back
            // short, and compare() would report the absent sources as removed.
            throwIfLost();
        }
    }
    if (kinds.contains(DesktopSourceKind::Window)) {
        for (int screen = 0; screen < ScreenCount(display.get()); ++screen) {
            for (Window window : topLevelWindows(display.get(), RootWindow(display.get(), screen))) {
                XWindowAttributes attributes;
                if (!XGetWindowAttributes(display.get(), window, &attributes)) continue;
                // A window that is not viewable, such as a minimized one, has no pixels to fetch
                // but stays in the list with an empty thumbnail.
                const bool viewable = attributes.map_state == IsViewable;
                sources.append(
                    {QStringLiteral("window:%1").arg(qulonglong(window)), windowName(display.get(), window),
                     DesktopSourceKind::Window,
                     viewable ? thumbnailOf(display.get(), window, attributes.width, attributes.height, thumbnailSize)
                              : QByteArray()});
                throwIfLost();
            }
        }
    }
    // The round trip makes a connection that broke late show itself before the list is returned.
    XSync(display.get(), False);
    throwIfLost();
    return sources;
}

QCoro::Task<QList<DesktopSource>> X11DesktopCapturer::sources(QList<DesktopSourceKind> kinds, QSize thumbnailSize) {
    // Kept for later updates, whose call carries no size.
    m_thumbnailSize = thumbnailSize;
    QPointer<X11DesktopCapturer> self(this);
    const QString display = m_display;
    auto found =
        co_await QtConcurrent::run([display, kinds, thumbnailSize] { return list(display, kinds, thumbnailSize); });
    // With the capturer gone the caller still gets its list, but no member may be touched.
    if (!self) co_return found;
    // Only the kinds asked for are replaced: after a listing of windows alone, the known screens
    // remain.
    for (auto it = m_known.begin(); it != m_known.end();)
        it = kinds.contains(it->second.kind) ? m_known.erase(it) : std::next(it);
    for (const auto& source : found) m_known[source.id] = source;
    // Tells an update() still waiting for its worker that its comparison started from an outdated
    // state.
    ++m_listings;
    co_return found;
}

void X11DesktopCapturer::updateSources(QList<DesktopSourceKind> kinds) {
    if (m_updating) return;  // the last one is still under way
    update(std::move(kinds));
}

// Works on its arguments alone, so it can run on the worker and again after it. Removals come
// first: known window:5 against found window:7 gives Removed for 5, then Added for 7.
X11DesktopCapturer::Changes X11DesktopCapturer::compare(std::map<QString, DesktopSource> known,
                                                        const QList<DesktopSource>& found,
                                                        const QList<DesktopSourceKind>& kinds) {
    Changes result;
    std::map<QString, const DesktopSource*> now;
    for (const auto& source : found) now[source.id] = &source;
    for (auto it = known.begin(); it != known.end();) {
        // A kind outside `kinds` was not looked for, so its absence from `found` says nothing and
        // the entry stays.
        if (kinds.contains(it->second.kind) && !now.count(it->first)) {
            result.changes.append({Change::Removed, it->second});
            it = known.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& source : found) {
        auto before = known.find(source.id);
        if (before == known.end()) {
            known[source.id] = source;
            result.changes.append({Change::Added, source});
            continue;
        }
        // Both comparisons must come before the old entry is overwritten. A source that changed
        // its name and its picture yields two changes, both carrying the complete new source.
        const bool renamed = before->second.name != source.name;
        const bool newThumbnail = before->second.thumbnail != source.thumbnail;
        before->second = source;
        if (renamed) result.changes.append({Change::Renamed, source});
        if (newThumbnail) result.changes.append({Change::Thumbnail, source});
    }
    result.known = std::move(known);
    return result;
}

QCoro::Task<> X11DesktopCapturer::update(QList<DesktopSourceKind> kinds) {
    m_updating = true;
    QPointer<X11DesktopCapturer> self(this);
    const QString display = m_display;
    const QSize size = m_thumbnailSize;
    // The copy shares every name and thumbnail: the worker compares them.
    const std::map<QString, DesktopSource> known = m_known;
    const quint64 listing = m_listings;
    QList<DesktopSource> found;
    Changes changes;
    try {
        std::tie(found, changes) = co_await QtConcurrent::run([display, kinds, size, known] {
            QList<DesktopSource> found = list(display, kinds, size);
            Changes changes = compare(known, found, kinds);
            return std::pair(std::move(found), std::move(changes));
        });
    } catch (const std::exception&) {
        // A failed listing leaves the known state as it was and sends nothing; clearing the flag
        // lets the next update run.
        if (self) m_updating = false;
        co_return;
    }
    if (!self) co_return;
    m_updating = false;
    // A listing came in meanwhile: the changes are against what it found.
    if (listing != m_listings) changes = compare(m_known, found, kinds);
    // The new state is in place before the events go out, so a receiver that starts another update
    // compares against it.
    m_known = std::move(changes.known);
    for (const auto& [change, source] : std::as_const(changes.changes)) {
        switch (change) {
            case Change::Added: m_added.add(source); break;
            case Change::Removed: m_removed.add(source); break;
            case Change::Renamed: m_renamed.add(source); break;
            case Change::Thumbnail: m_thumbnails.add(source); break;
        }
    }
}

}  // namespace live_kit::rtc
