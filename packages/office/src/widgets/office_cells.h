#pragma once

#include <functional>
#include <optional>

#include <QDateTime>

#include "office_domain/entities/office_lobby_entity.h"
#include "widgets/office_view.h"

namespace office {

// The people a room card shows: the room's `present` and, when given and not
// listed yet, the user seated there.
QList<office_domain::OfficePersonEntity> presentWith(const office_domain::OfficeRoomEntity& room,
                                                     const std::optional<office_domain::OfficePersonEntity>& me);

// Items of a wrap: each item's offset, and the wrap's height.
struct WrapResult {
    QList<QPointF> offsets;
    double height = 0;
};
// Lays items of the given sizes left to right in runs of `maxWidth`; items of
// a run centred across it when `centre`.
WrapResult wrapItems(const QList<QSizeF>& sizes, double maxWidth, double gap, double runGap, bool centre);

// A shared room's card: reception, stage or meeting room.
class RoomCard : public OfficeView {
    Q_OBJECT
public:
    explicit RoomCard(QWidget* parent = nullptr);
    void setRoom(const office_domain::OfficeRoomEntity& room, std::optional<office_domain::OfficePersonEntity> me,
                 std::function<void()> onEnter);
    // The time the live clock counts to (the page's clock).
    void setNow(const QDateTime& now);
    const office_domain::OfficeRoomEntity& room() const { return m_room; }
    int heightFor(int width) const override;
    // What the status line of a meeting room says; empty without one.
    QString statusText() const;
    // The head's "n / capacity", the stage screen's text and the live clock's seconds.
    QString subtitle() const;
    QString screenText() const;
    std::optional<qint64> clockSeconds() const;

protected:
    void paintView(QPainter& painter) override;

private:
    double layOut(QPainter* painter, double width);

    office_domain::OfficeRoomEntity m_room;
    std::optional<office_domain::OfficePersonEntity> m_me;
    std::function<void()> m_onEnter;
    QDateTime m_now;
};

// A private office's card.
class OfficeCard : public OfficeView {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> back;
        std::function<void(bool admit)> answer;
        std::function<void()> knock;
        std::function<void()> cancel;
    };
    explicit OfficeCard(QWidget* parent = nullptr);
    void setOffice(const office_domain::OfficeEntity& office, bool knocking, Actions actions);
    const office_domain::OfficeEntity& office() const { return m_office; }
    int heightFor(int width) const override;
    kit::Frame frame() const;
    // What the title row says: the user's own office in the interface language.
    QString titleText() const;
    // What the status row says.
    QString statusText() const;
    bool knockOffered() const;

protected:
    void paintView(QPainter& painter) override;

private:
    office_domain::OfficeEntity m_office;
    bool m_knocking = false;
    Actions m_actions;
};

// The floor list: its title, one card per floor and the legend.
class FloorAside : public OfficeView {
    Q_OBJECT
public:
    explicit FloorAside(QWidget* parent = nullptr);
    void setFloors(const QList<office_domain::OfficeFloorEntity>& floors, const QString& shownId,
                   std::function<void(const office_domain::OfficeFloorEntity&)> onOpen);
    int heightFor(int width) const override;

protected:
    void paintView(QPainter& painter) override;

private:
    double layOut(QPainter* painter, double width);

    QList<office_domain::OfficeFloorEntity> m_floors;
    QList<Hit> m_hitsFront;
    QString m_shownId;
    std::function<void(const office_domain::OfficeFloorEntity&)> m_onOpen;
};

// The placeholders shown while the first lobby loads, with a shimmer.
class OfficeSkeleton : public OfficeView {
    Q_OBJECT
public:
    explicit OfficeSkeleton(QWidget* parent = nullptr);
    int heightFor(int width) const override;
    // The placeholders at a width: room cards, office cards, and whether the floor part stands beside.
    struct Counts {
        int rooms = 0;
        int offices = 0;
        bool floorsBeside = false;
    };
    static Counts countsFor(double width);

protected:
    void paintView(QPainter& painter) override;

private:
    double layOut(QPainter* painter, double width);
};

// A painted block of the page: section titles, empty blocks, headings, the
// failed and empty states. `paint` draws into the given width and gives the height.
class BlockView : public OfficeView {
    Q_OBJECT
public:
    using Painter = std::function<double(QPainter* painter, double width, OfficeView& view)>;
    explicit BlockView(QWidget* parent = nullptr);
    void setPainter(Painter painter);
    int heightFor(int width) const override;
    // For the painter: adds a spot.
    void add(Hit hit) { addHit(std::move(hit)); }
    double hoveredSpot(const QString& name) const { return hoverAmount(name); }
    void setHint(QSize hint) {
        m_hint = hint;
        updateGeometry();
    }
    QSize sizeHint() const override { return m_hint.isValid() ? m_hint : OfficeView::sizeHint(); }

protected:
    void paintView(QPainter& painter) override;

private:
    Painter m_painter;
    QSize m_hint;
};

}  // namespace office
