/*
 * Lets the user pick a screen or a window to share and hands its id, or nothing, to the waiting
 * caller. pickScreenSource() lays a barrier with the dialog over the window and waits for
 * finished(). The listing in load() and the capturer's change signals both write to one set of
 * sources, and refresh() derives the tabs, tiles, selection and visible page from it. Thumbnails
 * are decoded on the thread pool and come back to the tiles by id and generation, so a late answer
 * does not replace a newer picture. finish() is the one way out and takes effect once.
 */
#include "live_kit/calls/widgets/screen_source_dialog.h"

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorosignal.h>
#include <cmath>
#include <utility>

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QtConcurrent/QtConcurrentMap>
#include <QtConcurrent/QtConcurrentRun>

#include "calls/widgets/call_glyphs.h"
#include "common/logger.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/screens/loading_indicator_widget.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/screen_scale.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"

namespace live_kit {

namespace {

const QRgb kAccent = shared::AppColors::secondary.s2.rgba();
constexpr QRgb kLightGrey = 0xFFE4E7EC;
constexpr QRgb kDialogText = 0xFF101828;
constexpr QRgb kDimText = 0xFF475467;
constexpr QRgb kTileBackground = 0xFF101828;
constexpr QRgb kBarrier = 0x66000000;
// The strip under the frame that holds the name. The frame, the picture box and the name box all
// reckon with it, so they stay in step when it changes.
constexpr int kNameHeight = 22;

QString tabStyle(bool selected) {
    return QStringLiteral(
               "QPushButton { background: %1; color: %2; border: none; border-radius: 8px; "
               "padding: 8px 18px; font-weight: 600; }")
        .arg(QColor::fromRgba(selected ? kAccent : kLightGrey).name(),
             QColor::fromRgba(selected ? 0xFFFFFFFF : kDialogText).name());
}

// The same source; a thumbnail shared with the one known is the same one
// without reading its bytes.
bool sameSource(const DesktopSource& a, const DesktopSource& b) {
    return a.id == b.id && a.name == b.name && a.kind == b.kind &&
           (a.thumbnail.isSharedWith(b.thumbnail) || a.thumbnail == b.thumbnail);
}

// The dimmed barrier over the window, holding the dialog in its middle.
class ScreenSourceBarrier : public QWidget {
public:
    ScreenSourceBarrier(QWidget* window, ScreenSourceDialog* dialog) : QWidget(window), m_dialog(dialog) {
        setObjectName(QStringLiteral("screenSourceBarrier"));
        dialog->setParent(this);
        // The barrier is in no layout of the window, so it follows the window's size by watching
        // its resize events.
        window->installEventFilter(this);
        setGeometry(window->rect());
        placeDialog();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parent() && event->type() == QEvent::Resize) {
            setGeometry(parentWidget()->rect());
            placeDialog();
        }
        // The window still has to handle its own events, so nothing is swallowed here.
        return false;
    }
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor::fromRgba(kBarrier)); }
    void mousePressEvent(QMouseEvent* event) override {
        // A press that the dialog's widgets ignore travels up to the barrier as well, so the
        // geometry test keeps a click on the card itself from cancelling.
        if (m_dialog && !m_dialog->geometry().contains(event->position().toPoint())) m_dialog->finish(std::nullopt);
    }

private:
    void placeDialog() {
        if (!m_dialog) return;
        // Leaves at least 16 pixels on either side in a narrow window; the qMax keeps the width
        // from going negative in one under 32 pixels wide.
        const int width = qMin(ScreenSourceDialog::kWidth, qMax(0, this->width() - 32));
        const int height = ScreenSourceDialog::heightFor(this->height());
        m_dialog->setGeometry((this->width() - width) / 2, (this->height() - height) / 2, width, height);
    }

    QPointer<ScreenSourceDialog> m_dialog;
};

}  // namespace

// --- tile -------------------------------------------------------------------

ScreenSourceTile::ScreenSourceTile(const DesktopSource& source, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("screenSourceTile"));
    setCursor(Qt::PointingHandCursor);
    // The tile paints all of itself, the white around its frame too, so that
    // a new picture repaints the picture's pixels and nothing beneath them.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSource(source);
}

// Takes over a source and notes what changed. Generation 0 means that no source was set yet, so
// the first call goes through even if name and thumbnail equal the defaults. Each different
// thumbnail raises the generation, which makes pictures still being decoded for the earlier one
// stale. An empty thumbnail asks for no decoding and drops the shown picture at once.
void ScreenSourceTile::setSource(const DesktopSource& source) {
    const bool newPicture = source.thumbnail != m_source.thumbnail || m_generation == 0;
    const bool newName = source.name != m_source.name;
    m_source = source;
    if (newName || m_generation == 0) setToolTip(source.name);
    if (newPicture) {
        // The last picture stays until the new one is decoded.
        ++m_generation;
        m_pictureWanted = !source.thumbnail.isEmpty();
        if (!m_pictureWanted && !m_picture.isNull()) {
            m_picture = QImage();
            update();
        }
    }
    if (newName) update();
}

// Hands out the request for a thumbnail once; setSource() arms it again. The size is taken now, in
// device pixels: a box 230 wide at a ratio of 1.5 asks for 345. So the tile must have its geometry
// first. A later resize asks for nothing new, and pictureTarget() scales what is there.
std::optional<ScreenSourceTile::PictureRequest> ScreenSourceTile::takePictureRequest() {
    if (!m_pictureWanted) return std::nullopt;
    m_pictureWanted = false;
    return PictureRequest{
        m_source.id, m_generation, m_source.thumbnail, (pictureBox().size() * devicePixelRatioF()).toSize(), {}};
}

// Returns the image that is no longer needed, either the late picture itself or the one it
// replaced, so that the caller can free it away from the GUI thread. Bytes that could not be
// decoded arrive as a null picture, which brings the glyph back.
QImage ScreenSourceTile::showPicture(PictureRequest request) {
    if (request.generation != m_generation) return std::move(request.picture);  // a newer thumbnail came
    // Measured before the exchange, because the place depends on the size of the picture held at
    // the moment.
    const QRectF before = m_picture.isNull() ? QRectF() : pictureTarget(m_picture);
    QImage replaced = std::exchange(m_picture, std::move(request.picture));
    bool made = false;
    const QRectF after = m_picture.isNull() ? QRectF() : pictureTarget(m_picture, &made);
    // In the old one's place, a new picture repaints its own pixels only.
    if (made && before == after)
        update(after.toAlignedRect());
    else
        update();
    return replaced;
}

// Runs on pool threads, so it works on QImage alone and touches no tile. Bytes that cannot be
// decoded give a null image; an empty target size gives the picture in its own size.
QImage ScreenSourceTile::pictureOf(const QByteArray& bytes, QSize pixels) {
    const QImage decoded = QImage::fromData(bytes);
    if (decoded.isNull() || pixels.isEmpty()) return decoded;
    const QImage fitted = decoded.scaled(pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Opaque pixels in the painter's own order are copied as they are.
    if (!fitted.hasAlphaChannel()) return fitted.convertToFormat(QImage::Format_RGB32);
    // RGB32 has no transparency, so see-through parts are blended onto the tile's background here.
    // The result covers its whole rectangle, which the short path in paintEvent() relies on.
    QImage opaque(fitted.size(), QImage::Format_RGB32);
    opaque.fill(QColor::fromRgba(kTileBackground));
    QPainter(&opaque).drawImage(0, 0, fitted);
    return opaque;
}

QRectF ScreenSourceTile::pictureBox() const {
    // The frame less 4 pixels on each side. A tile of 240 x 180 has a frame of 238 x 154 at (1,
    // 1), which leaves a box of 230 x 146 at (5, 5).
    return QRectF(1, 1, width() - 2, height() - kNameHeight - 4).adjusted(4, 4, -4, -4);
}

QRectF ScreenSourceTile::pictureTarget(const QImage& picture, bool* made) const {
    // A picture made for this size is copied on whole pixels; one made
    // before the tile took its size is scaled.
    const QRectF inside = pictureBox();
    const QSizeF own = QSizeF(picture.size()) / devicePixelRatioF();
    // Fits when neither side exceeds the box and at least one fills it, as scaling with a kept
    // aspect ratio leaves it. The pixel of tolerance absorbs rounding to whole device pixels. In a
    // 230 x 146 box at ratio 1, a 1920 x 1080 source was made 230 x 129 and fits; one made for a
    // smaller tile fails the second half and is scaled up.
    const bool fits = own.width() <= inside.width() + 1 && own.height() <= inside.height() + 1 &&
                      (own.width() >= inside.width() - 1 || own.height() >= inside.height() - 1);
    const QSizeF fitted = fits ? own : QSizeF(picture.size()).scaled(inside.size(), Qt::KeepAspectRatio);
    QRectF target(inside.center().x() - fitted.width() / 2, inside.center().y() - fitted.height() / 2, fitted.width(),
                  fitted.height());
    // Centring can land on half pixels, which would blur the copy: 129 high in that box starts at
    // 13.5 and is moved to 14.
    if (fits) target.moveTopLeft(QPointF(std::round(target.left()), std::round(target.top())));
    if (made) *made = fits;
    return target;
}

void ScreenSourceTile::setSelected(bool selected) {
    // refresh() calls this for every tile it shows, so an unchanged state must not cause a
    // repaint.
    if (selected == m_selected) return;
    m_selected = selected;
    update();
}

void ScreenSourceTile::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    bool made = false;
    const QRectF target = m_picture.isNull() ? QRectF() : pictureTarget(m_picture, &made);
    // When the area to repaint lies within a picture made for this size, drawing the picture is
    // enough, because it is opaque. Anything larger takes the full path below.
    if (made && target.toAlignedRect().contains(event->rect())) {
        painter.drawImage(target, m_picture);
        return;
    }
    // With WA_OpaquePaintEvent Qt erases nothing beforehand, so the corners outside the rounded
    // frame and the name strip need their white from here.
    painter.fillRect(rect(), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF frame(1, 1, width() - 2, height() - kNameHeight - 4);
    QPainterPath outline;
    outline.addRoundedRect(frame, 8, 8);
    painter.fillPath(outline, QColor::fromRgba(kTileBackground));
    const QRectF inside = pictureBox();
    if (!m_picture.isNull()) {
        painter.drawImage(target, m_picture);
    } else {
        // The glyph takes 40 percent of the shorter side: about 58 pixels in a box of 230 x 146.
        const qreal side = qMin(inside.width(), inside.height()) * 0.4;
        const QPixmap glyph = callGlyph(CallGlyph::DesktopWindow, QColor(255, 255, 255, 170), side);
        painter.drawPixmap(QRectF(inside.center().x() - side / 2, inside.center().y() - side / 2, side, side), glyph,
                           QRectF(glyph.rect()));
    }
    painter.setPen(QPen(QColor::fromRgba(m_selected ? kAccent : kLightGrey), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);

    QFont font = painter.font();
    font.setPixelSize(13);
    font.setWeight(m_selected ? QFont::DemiBold : QFont::Normal);
    painter.setFont(font);
    painter.setPen(QColor::fromRgba(m_selected ? kDialogText : kDimText));
    const QRect nameBox(0, height() - kNameHeight, width(), kNameHeight);
    painter.drawText(nameBox, Qt::AlignCenter,
                     QFontMetrics(font).elidedText(m_source.name, Qt::ElideRight, nameBox.width()));
}

void ScreenSourceTile::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && onClick) onClick();
}

void ScreenSourceTile::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && onDoubleClick) onDoubleClick();
}

// --- dialog -----------------------------------------------------------------

int ScreenSourceDialog::heightFor(int windowHeight) { return std::clamp(windowHeight - 80, 360, 600); }

ScreenSourceDialog::ScreenSourceDialog(IDesktopCapturer& capturer, QWidget* parent)
    : QWidget(parent), m_capturer(capturer) {
    setObjectName(QStringLiteral("screenSourceDialog"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(16);

    auto* titleRow = new QHBoxLayout;
    auto* title = new QLabel(this);
    title->setObjectName(QStringLiteral("screenSourceTitle"));
    QFont titleFont = title->font();
    titleFont.setPixelSize(18);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setStyleSheet(QStringLiteral("color: %1;").arg(QColor::fromRgba(kDialogText).name()));
    titleRow->addWidget(title, 1);
    auto* close = new shared::BouncingWidget(
        shared::AppIcons::closeThin({.color = QColor::fromRgba(kDialogText), .width = 20}).widget(),
        [this] { finish(std::nullopt); }, true, this);
    close->setObjectName(QStringLiteral("screenSourceClose"));
    titleRow->addWidget(close);
    column->addLayout(titleRow);

    auto* tabs = new QHBoxLayout;
    tabs->setSpacing(8);
    m_screensTab = new QPushButton(this);
    m_screensTab->setObjectName(QStringLiteral("screenSourceScreensTab"));
    m_windowsTab = new QPushButton(this);
    m_windowsTab->setObjectName(QStringLiteral("screenSourceWindowsTab"));
    for (auto* tab : {m_screensTab, m_windowsTab}) {
        tab->setCursor(Qt::PointingHandCursor);
        tabs->addWidget(tab);
    }
    tabs->addStretch(1);
    connect(m_screensTab, &QPushButton::clicked, this, [this] { setType(DesktopSourceKind::Screen); });
    connect(m_windowsTab, &QPushButton::clicked, this, [this] { setType(DesktopSourceKind::Window); });
    column->addLayout(tabs);

    // refresh() picks the page by its index, so the order of the addWidget() calls is fixed: 0 is
    // loading, 1 is the empty text, 2 is the grid.
    m_body = new QStackedWidget(this);
    auto* loadingBox = new QWidget(m_body);
    auto* loadingLayout = new QVBoxLayout(loadingBox);
    loadingLayout->addWidget(new shared::LoadingIndicatorWidget(), 0, Qt::AlignCenter);
    m_body->addWidget(loadingBox);
    m_empty = new QLabel(m_body);
    m_empty->setObjectName(QStringLiteral("screenSourceEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setStyleSheet(QStringLiteral("color: %1;").arg(QColor::fromRgba(kDimText).name()));
    m_body->addWidget(m_empty);
    m_scroll = new QScrollArea(m_body);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // layoutTiles() sizes the grid itself; a resizable scroll area would override that.
    m_scroll->setWidgetResizable(false);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: white; }"));
    m_scroll->viewport()->setStyleSheet(QStringLiteral("background: white;"));
    // The viewport also changes width when the vertical scroll bar comes or goes, which the
    // dialog's own resizeEvent() does not report.
    m_scroll->viewport()->installEventFilter(this);
    m_grid = new QWidget;
    m_grid->setObjectName(QStringLiteral("screenSourceGrid"));
    m_scroll->setWidget(m_grid);
    m_body->addWidget(m_scroll);
    column->addWidget(m_body, 1);

    auto* footer = new QHBoxLayout;
    footer->addStretch(1);
    auto* cancel = new QPushButton(this);
    cancel->setObjectName(QStringLiteral("screenSourceCancel"));
    cancel->setCursor(Qt::PointingHandCursor);
    cancel->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; color: %1; "
                                         "padding: 8px 16px; font-weight: 600; }")
                              .arg(QColor::fromRgba(kDialogText).name()));
    connect(cancel, &QPushButton::clicked, this, [this] { finish(std::nullopt); });
    footer->addWidget(cancel);
    m_share = new QPushButton(this);
    m_share->setObjectName(QStringLiteral("screenSourceShare"));
    m_share->setCursor(Qt::PointingHandCursor);
    m_share->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; "
                                          "border-radius: 17px; padding: 0px 24px; font-weight: 600; }"
                                          "QPushButton:disabled { background: %2; color: %3; }")
                               .arg(QColor::fromRgba(kAccent).name(), QColor::fromRgba(kLightGrey).name(),
                                    QColor::fromRgba(kDimText).name()));
    m_share->setFixedHeight(36);
    connect(m_share, &QPushButton::clicked, this, [this] {
        // The chosen source may have disappeared since, so the id is checked against the known
        // sources once more.
        if (m_selectedId && m_sources.count(*m_selectedId)) finish(m_selectedId);
    });
    footer->addWidget(m_share);
    column->addLayout(footer);

    shared::onLanguage(this, [=] {
        title->setText(shared::tr(QStringLiteral("call_share_screen_title")));
        close->setToolTip(shared::tr(QStringLiteral("close")));
        m_screensTab->setText(shared::tr(QStringLiteral("call_share_screens")));
        m_windowsTab->setText(shared::tr(QStringLiteral("call_share_windows")));
        m_empty->setText(shared::tr(QStringLiteral("call_share_no_sources")));
        cancel->setText(shared::tr(QStringLiteral("cancel")));
        m_share->setText(shared::tr(QStringLiteral("share")));
    });

    // All three signals lead to store(), which inserts or overwrites by id, so it does not matter
    // which of them reports a source first.
    m_subscriptions.push_back(m_capturer.added().listen([this](const DesktopSource& s) { store(s); }));
    m_subscriptions.push_back(m_capturer.nameChanged().listen([this](const DesktopSource& s) { store(s); }));
    m_subscriptions.push_back(m_capturer.thumbnailChanged().listen([this](const DesktopSource& s) { store(s); }));
    m_subscriptions.push_back(m_capturer.removed().listen([this](const DesktopSource& source) {
        // The id leaves m_sources and m_order together, because ofType() looks up every ordered id
        // with at(), which throws on a missing one. Losing the selected source clears the
        // selection and so disables Share.
        if (!m_sources.erase(source.id)) return;
        m_order.removeAll(source.id);
        if (m_selectedId == source.id) m_selectedId.reset();
        refresh();
    }));
    m_refreshTimer.setInterval(kRefreshMs);
    // Asks for a new enumeration of both kinds, whichever tab is open; differences come in through
    // the listeners above.
    connect(&m_refreshTimer, &QTimer::timeout, this, [this] {
        m_capturer.updateSources({DesktopSourceKind::Screen, DesktopSourceKind::Window});
    });
    m_refreshTimer.start();
    // Runs before load(), so that the tabs are styled and Share has its state while the listing is
    // awaited.
    refresh();
    load();
}

ScreenSourceDialog::~ScreenSourceDialog() {
    // Removed without a choice (its window closed): whoever waits gets none.
    finish(std::nullopt);
}

QCoro::Task<> ScreenSourceDialog::load() {
    // The coroutine does not keep the dialog alive. The weak pointer is a local copy, so it can be
    // tested after the await even when `this` is gone; no member may be touched before that test.
    std::weak_ptr<int> alive = m_life;
    QList<DesktopSource> answer;
    bool ok = true;
    try {
        answer = co_await m_capturer.sources({DesktopSourceKind::Screen, DesktopSourceKind::Window}, kThumbnailSize);
    } catch (const std::exception& error) {
        ok = false;
        common::consoleLog(QStringLiteral("Call: the screens and windows could not be listed: ") +
                           QString::fromUtf8(error.what()));
    }
    if (alive.expired() || m_finished) co_return;
    // A good answer replaces whatever the listeners stored in the meantime. After a failure those
    // sources stay, and the loading page still gives way to the tiles or the empty text.
    if (ok) {
        m_sources.clear();
        m_order.clear();
        for (const auto& source : answer) {
            // An id listed twice keeps its first place in the order and the last data given for
            // it, so it gets one tile.
            if (!m_sources.count(source.id)) m_order.append(source.id);
            m_sources[source.id] = source;
        }
        // Preselects the first screen so that Share works at once. A selection already made is
        // kept, and without any screen nothing is selected.
        if (!m_selectedId) {
            const auto screens = ofType(DesktopSourceKind::Screen);
            if (!screens.isEmpty()) m_selectedId = screens.first().id;
        }
    }
    m_loading = false;
    refresh();
}

// Returns the sources of one kind in the order they became known. Windows with a blank name are
// left out, while screens are kept even without one. Needs m_order and m_sources to hold the same
// ids.
QList<DesktopSource> ScreenSourceDialog::ofType(DesktopSourceKind kind) const {
    QList<DesktopSource> result;
    for (const auto& id : m_order) {
        const auto& source = m_sources.at(id);
        if (source.kind != kind) continue;
        if (kind == DesktopSourceKind::Window && source.name.trimmed().isEmpty()) continue;
        result.append(source);
    }
    return result;
}

ScreenSourceTile* ScreenSourceDialog::tileOf(const QString& id) const {
    const auto it = m_tiles.find(id);
    return it == m_tiles.end() ? nullptr : it->second;
}

// The data is taken over at once and the refresh is put off to the next turn of the event loop.
// Ten changes reported in a row thus cost one refresh instead of ten.
void ScreenSourceDialog::store(const DesktopSource& source) {
    if (!m_sources.count(source.id)) m_order.append(source.id);
    m_sources[source.id] = source;
    // A re-enumeration reports its changes one by one: the dialog follows
    // them all at once when they are in.
    if (!m_storePending) {
        m_storePending = true;
        // With `this` as the context, the call is dropped if the dialog is destroyed first.
        QTimer::singleShot(0, this, [this] {
            m_storePending = false;
            refresh();
        });
    }
}

void ScreenSourceDialog::select(const QString& id) {
    m_selectedId = id;
    refresh();
}

void ScreenSourceDialog::setType(DesktopSourceKind type) {
    m_type = type;
    refresh();
}

// The first call decides; later ones, such as the destructor's after a choice, do nothing. The
// flag is set and the timer and listeners are stopped before the signal, so that whatever runs in
// answer to it finds the dialog already closed to changes.
void ScreenSourceDialog::finish(std::optional<QString> id) {
    if (m_finished) return;
    m_finished = true;
    m_refreshTimer.stop();
    m_subscriptions.clear();
    emit finished(std::move(id));
}

// Brings the widgets in line with m_sources, m_order, m_type and m_selectedId. It may run again at
// any time, as unchanged tiles are left alone. Tiles must exist before the layout, and the layout
// must come before the decoding.
void ScreenSourceDialog::refresh() {
    // A style sheet set again polishes the button again: only a new tab does.
    if (m_styledType != m_type) {
        m_styledType = m_type;
        m_screensTab->setStyleSheet(tabStyle(m_type == DesktopSourceKind::Screen));
        m_windowsTab->setStyleSheet(tabStyle(m_type == DesktopSourceKind::Window));
    }
    // The selection may belong to the tab that is not shown, so a selected screen can still be
    // shared while the windows are listed.
    m_share->setEnabled(m_selectedId && m_sources.count(*m_selectedId));

    // The tiles of the shown kind are kept by id and updated in place.
    const auto shown = ofType(m_type);
    QSet<QString> ids;
    for (const auto& source : shown) ids.insert(source.id);
    // Removes tiles whose source is gone and, after a change of tab, all those of the other kind.
    // Going back makes them anew and decodes their pictures again. erase() returns the next
    // iterator, so the loop advances itself only when nothing was erased.
    for (auto it = m_tiles.begin(); it != m_tiles.end();) {
        if (!ids.contains(it->first)) {
            delete it->second;
            it = m_tiles.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& source : shown) {
        ScreenSourceTile* tile = tileOf(source.id);
        if (!tile) {
            tile = new ScreenSourceTile(source, m_grid);
            // A copy for the callbacks, since `source` refers into a list that ends with this
            // call.
            const QString id = source.id;
            tile->onClick = [this, id] { select(id); };
            tile->onDoubleClick = [this, id] { finish(id); };
            m_tiles[source.id] = tile;
            // A child added to a parent that is already visible stays hidden until it is shown.
            tile->show();
        } else if (!sameSource(tile->source(), source)) {
            // The tile may be the last holder of the old bytes. Keeping a reference here moves
            // their release from setSource() on the GUI thread to the next decoding job.
            if (!tile->source().thumbnail.isSharedWith(source.thumbnail))
                m_retiredThumbnails.append(tile->source().thumbnail);
            tile->setSource(source);
        }
        tile->setSelected(m_selectedId == source.id);
    }
    m_body->setCurrentIndex(m_loading ? 0 : shown.isEmpty() ? 1 : 2);
    layoutTiles();
    // After the layout: the tiles ask for pictures of the size they have.
    decodePictures();
}

// Collects the open requests, decodes them in one background job and gives the pictures to the
// tiles. A second refresh may start another job before this one ends; the generation in each
// request then tells a tile which answer still counts.
QCoro::Task<> ScreenSourceDialog::decodePictures() {
    std::vector<ScreenSourceTile::PictureRequest> requests;
    for (const auto& [id, tile] : m_tiles)
        if (auto request = tile->takePictureRequest()) requests.push_back(std::move(*request));
    // Without a request no job starts, and retired images and thumbnails wait for the next one.
    if (requests.empty()) co_return;
    std::weak_ptr<int> alive = m_life;
    // One job for the whole refresh, so that its pictures come back in one
    // hand-over and one frame; the decoding inside it is spread over the
    // pool. What the tiles replaced since the last job is freed there too.
    requests =
        co_await QtConcurrent::run([requests = std::move(requests), pictures = std::exchange(m_retiredPictures, {}),
                                    thumbnails = std::exchange(m_retiredThumbnails, {})]() mutable {
            pictures.clear();
            thumbnails.clear();
            // Each call writes to its own request and to nothing shared, so no lock is needed.
            QtConcurrent::blockingMap(requests, [](ScreenSourceTile::PictureRequest& request) {
                request.picture = ScreenSourceTile::pictureOf(request.bytes, request.pixels);
            });
            return std::move(requests);
        });
    if (alive.expired()) co_return;
    for (auto& request : requests) {
        // Looked up again by id, because a removal or a change of tab may have deleted the tile
        // during the await.
        ScreenSourceTile* tile = tileOf(request.id);
        QImage replaced = tile ? tile->showPicture(std::move(request)) : std::move(request.picture);
        if (!replaced.isNull()) m_retiredPictures.append(std::move(replaced));
    }
}

void ScreenSourceDialog::layoutTiles() {
    if (!m_scroll) return;
    const int available = qMax(1, m_scroll->viewport()->width());
    // Divides the width by a tile with its gap and rounds up. If kTileMaxWidth were 200 and kGap
    // 12, a width of 600 would give 3 columns of (600 - 24) / 3 = 192 pixels, each tile 144 high.
    // Seven tiles would then fill 3 rows and a grid 3 * 144 + 2 * 12 = 456 high.
    const int columns = qMax(1, (available + kGap + kTileMaxWidth - 1) / (kTileMaxWidth + kGap));
    const int tileWidth = (available - kGap * (columns - 1)) / columns;
    const int tileHeight = tileWidth * 3 / 4;
    const auto shown = ofType(m_type);
    int index = 0;
    for (const auto& source : shown) {
        ScreenSourceTile* tile = tileOf(source.id);
        const int row = index / columns, column = index % columns;
        tile->setGeometry(column * (tileWidth + kGap), row * (tileHeight + kGap), tileWidth, tileHeight);
        ++index;
    }
    const int rows = (index + columns - 1) / columns;
    // With no tiles there are 0 rows, and the gap term alone would be negative; qMax turns that
    // into 0.
    m_grid->resize(available, qMax(0, rows * tileHeight + (rows - 1) * kGap));
}

bool ScreenSourceDialog::eventFilter(QObject* watched, QEvent* event) {
    if (m_scroll && watched == m_scroll->viewport() && event->type() == QEvent::Resize) layoutTiles();
    return QWidget::eventFilter(watched, event);
}

void ScreenSourceDialog::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutTiles();
}

void ScreenSourceDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    // The widget's background is translucent, so the barrier shows through outside the rounded
    // corners.
    card.addRoundedRect(rect(), 16, 16);
    painter.fillPath(card, Qt::white);
}

// `window` must not be null. The dialog starts without a parent and the barrier adopts it, so
// deleting the barrier deletes both. No value means that the user cancelled or the window went
// away.
QCoro::Task<std::optional<QString>> pickScreenSource(QWidget* window, IDesktopCapturer& capturer) {
    auto* dialog = new ScreenSourceDialog(capturer);
    QPointer<ScreenSourceBarrier> barrier = new ScreenSourceBarrier(window, dialog);
    barrier->show();
    barrier->raise();
    const std::optional<QString> chosen = co_await qCoro(dialog, &ScreenSourceDialog::finished);
    // The signal may have been emitted from a mouse handler of the dialog or a tile that is still
    // running, so deletion waits for the event loop. If the window was destroyed, the barrier went
    // with it and the pointer is null.
    if (barrier) barrier->deleteLater();
    co_return chosen;
}

}  // namespace live_kit
