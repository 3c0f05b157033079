#pragma once

#include <functional>

#include <QHash>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QTimer>
#include <QWidget>

#include "call_domain/entities/call_entity.h"
#include "live_kit/room/room_types.h"

namespace live_kit {

class CallLiveKitController;
class CallParticipantTile;
class CallRingingTile;

// Where the grid puts `count` 16:9 tiles in `area`: each tile as wide as the
// column count that allows the widest tile (the fewer columns on a tie), less
// half a pixel, rows 8 apart and centred, the block centred in the area. An
// area with no room for a tile gives zero-sized tiles.
QList<QRectF> callGridBoxes(const QRectF& area, int count);

// A call's elapsed time: "mm:ss" under an hour, else "h:mm:ss".
QString formatCallDuration(qint64 microseconds);

// The call's video tiles: a spotlight of the other person with a small
// picture of oneself for one or two people, an even grid of 16:9 tiles for
// more people or while invited people are rung. Tiles are kept per
// participant SID (and per rung SSO id) and updated in place.
class CallStage : public QWidget {
    Q_OBJECT
public:
    CallStage(CallLiveKitController& controller, std::function<void(const RoomParticipant&)> onFullScreen,
              QWidget* parent = nullptr);

    // Heights kept free at the top (the bar) and the bottom (the controls).
    void setInsets(qreal top, qreal bottom);
    // Takes the controller's participants, ringing people and screen share.
    void sync();

    bool isGrid() const { return m_grid; }
    CallParticipantTile* tileOf(const QString& sid) const { return m_tiles.value(sid); }
    QList<CallParticipantTile*> participantTiles() const { return m_tiles.values(); }
    QList<CallRingingTile*> ringingTiles() const { return m_ringing.values(); }
    CallParticipantTile* pictureInPicture() const { return m_pip; }
    QWidget* fullScreenButton() const { return m_fullScreenButton; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();
    QString nameOf(const RoomParticipant& participant) const;

    // The call may end (and its controller go) while the page is still shown.
    QPointer<CallLiveKitController> m_controller;
    std::function<void(const RoomParticipant&)> m_onFullScreen;
    qreal m_top = 0;
    qreal m_bottom = 0;
    bool m_grid = false;
    QList<RoomParticipant> m_participants;
    QList<call_domain::CallParticipantEntity> m_rung;
    QHash<QString, CallParticipantTile*> m_tiles;
    QHash<QString, CallRingingTile*> m_ringing;
    CallParticipantTile* m_pip = nullptr;
    QWidget* m_fullScreenButton = nullptr;
    std::vector<common::Subscription> m_watches;
};

// The one-line status beside a call's title: connecting, calling, or the
// elapsed time and the number of people. It redraws on the controller's
// changes and once a second.
class CallStatusText : public QWidget {
    Q_OBJECT
public:
    CallStatusText(CallLiveKitController& controller, qreal fontSize, QWidget* parent = nullptr);
    QString text() const;
    QSize sizeHint() const override;

signals:
    // The text's width changed; the line asks its layout for room again.
    void widthChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void redraw();

    // The call may end (and its controller go) while the page is still shown.
    QPointer<CallLiveKitController> m_controller;
    qreal m_fontSize;
    int m_hintWidth = -1;
    QTimer m_ticker;
    std::vector<common::Subscription> m_watches;
};

}  // namespace live_kit
