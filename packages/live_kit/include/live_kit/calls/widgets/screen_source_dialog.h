#pragma once

#include <map>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "common/stream.h"
#include "live_kit/room/desktop_capturer.h"

class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;

namespace live_kit {

class ScreenSourceTile;

// The choice of what to share: the screens and the windows, with live
// thumbnails, in two tabs. The first screen is chosen at first; "share" or a
// double click on a tile ends the dialog with a source's id, anything else
// without one. While it is open it lists the sources again every 3 seconds.
class ScreenSourceDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 720;
    static constexpr int kRefreshMs = 3000;
    static constexpr QSize kThumbnailSize{320, 180};
    static constexpr int kTileMaxWidth = 220;
    static constexpr int kGap = 16;

    explicit ScreenSourceDialog(IDesktopCapturer& capturer, QWidget* parent = nullptr);
    ~ScreenSourceDialog() override;

    DesktopSourceKind type() const { return m_type; }
    std::optional<QString> selectedId() const { return m_selectedId; }
    bool loading() const { return m_loading; }
    // The sources of one kind in the order known, without nameless windows.
    QList<DesktopSource> ofType(DesktopSourceKind kind) const;
    // The tile of a source now shown, if any.
    ScreenSourceTile* tileOf(const QString& id) const;
    bool refreshing() const { return m_refreshTimer.isActive(); }

    // Ends the dialog with `id` (none: without a choice). Once only.
    void finish(std::optional<QString> id);

    // The height for a window `windowHeight` high.
    static int heightFor(int windowHeight);

signals:
    void finished(std::optional<QString> id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QCoro::Task<> load();
    void store(const DesktopSource& source);
    void select(const QString& id);
    void setType(DesktopSourceKind type);
    void refresh();
    void layoutTiles();
    // Decodes the pictures the tiles wait for, all in one job.
    QCoro::Task<> decodePictures();

    IDesktopCapturer& m_capturer;
    // Every source known, in the order first seen.
    std::map<QString, DesktopSource> m_sources;
    QList<QString> m_order;
    std::vector<common::Subscription> m_subscriptions;
    QTimer m_refreshTimer;
    DesktopSourceKind m_type = DesktopSourceKind::Screen;
    std::optional<DesktopSourceKind> m_styledType;
    bool m_storePending = false;
    std::optional<QString> m_selectedId;
    bool m_loading = true;
    bool m_finished = false;

    QPushButton* m_screensTab = nullptr;
    QPushButton* m_windowsTab = nullptr;
    QStackedWidget* m_body = nullptr;
    QLabel* m_empty = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_grid = nullptr;
    QPushButton* m_share = nullptr;
    std::map<QString, ScreenSourceTile*> m_tiles;
    // Pictures and thumbnails the tiles no longer show, freed by the next
    // decoding job rather than on this thread.
    QList<QImage> m_retiredPictures;
    QList<QByteArray> m_retiredThumbnails;
    std::shared_ptr<int> m_life = std::make_shared<int>(0);
};

// One source in the grid: its thumbnail framed (accent when chosen) over
// its name.
class ScreenSourceTile : public QWidget {
    Q_OBJECT
public:
    ScreenSourceTile(const DesktopSource& source, QWidget* parent);

    void setSource(const DesktopSource& source);
    void setSelected(bool selected);
    bool selected() const { return m_selected; }
    const DesktopSource& source() const { return m_source; }
    // The picture drawn: the last thumbnail decoded, none for the window icon.
    const QImage& picture() const { return m_picture; }

    // A thumbnail that waits to be decoded into the pixels it will fill.
    struct PictureRequest {
        QString id;
        quint64 generation = 0;
        QByteArray bytes;
        QSize pixels;
        QImage picture;
    };
    // The thumbnail to decode, once, when a new one came.
    std::optional<PictureRequest> takePictureRequest();
    // Shows the picture decoded for `request` unless a newer thumbnail came
    // since; gives back the picture it replaced.
    QImage showPicture(PictureRequest request);
    // The decoding of a thumbnail into `pixels`, ready to be copied.
    static QImage pictureOf(const QByteArray& bytes, QSize pixels);

    std::function<void()> onClick;
    std::function<void()> onDoubleClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // Where the picture is drawn, fitted, inside the tile's frame.
    QRectF pictureBox() const;
    // Where `picture` lands, and whether it was made for this size (then it
    // is copied on whole pixels).
    QRectF pictureTarget(const QImage& picture, bool* made = nullptr) const;

    DesktopSource m_source;
    QImage m_picture;
    bool m_selected = false;
    bool m_pictureWanted = false;
    quint64 m_generation = 0;
};

// Shows the dialog over `window` behind a dimmed barrier (a click on it
// closes the dialog) and completes with the chosen source's id, none when
// it was closed without a choice.
QCoro::Task<std::optional<QString>> pickScreenSource(QWidget* window, IDesktopCapturer& capturer);

}  // namespace live_kit
