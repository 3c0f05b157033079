#pragma once

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QWidget>

#include "office/controllers/office_controller.h"
#include "widgets/office_cells.h"

namespace office {

// The page's measures at an area width.
struct PageGeometry {
    double padding = 0;
    double contentWidth = 0;
    bool asideBeside = false;
    double mainWidth = 0;
    int roomColumns = 1;
    double roomGridWidth = 0;
    int officeColumns = 1;
};
PageGeometry pageGeometry(double areaWidth, bool hasFloors);

// The user's own office as the page shows it while the user sits in a room.
office_domain::OfficeEntity shownOffice(const office_domain::OfficeEntity& office,
                                        const std::optional<office_domain::OfficeLobbyEntity>& lobby,
                                        const std::optional<QString>& hereRoomId);

// The scrolled content of the office page: built once, its views kept and
// refreshed in place whenever the controller's lobby, failure, knock or seat changes.
class OfficeContent : public QWidget {
    Q_OBJECT
public:
    OfficeContent(OfficeController* controller, int bottomInset, QWidget* parent = nullptr);

    void refresh();
    void setNow(const QDateTime& now);
    const PageGeometry& geometry() const { return m_geometry; }

    // What is shown, for the tests.
    enum class State { failed, skeleton, floor, noFloors };
    State state() const { return m_state; }
    OfficeSkeleton* skeleton() const { return m_skeleton; }
    QList<RoomCard*> roomCards() const;
    QList<OfficeCard*> officeCards() const;
    FloorAside* aside() const { return m_aside; }
    BlockView* block(const QString& name) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void relayout();
    BlockView* makeBlock(const QString& name, BlockView::Painter painter);

    OfficeController* m_controller;
    int m_bottomInset;
    PageGeometry m_geometry;
    State m_state = State::skeleton;
    OfficeSkeleton* m_skeleton = nullptr;
    FloorAside* m_aside = nullptr;
    QList<RoomCard*> m_rooms;
    QList<OfficeCard*> m_offices;
    int m_roomCount = 0;
    int m_officeCount = 0;
    QHash<QString, BlockView*> m_blocks;
    QDateTime m_now;
    bool m_relayoutQueued = false;
};

// The desktop header of the page: the office's title, the spaces button and the online summary.
class OfficeHeader : public OfficeView {
    Q_OBJECT
public:
    OfficeHeader(OfficeController* controller, QWidget* parent = nullptr);
    int heightFor(int) const override { return 52; }
    QString summary() const;

protected:
    void paintView(QPainter& painter) override;

private:
    OfficeController* m_controller;
};

// The menu of the workspace's offices, over a barrier that closes it.
class SpacesMenu : public OfficeView {
    Q_OBJECT
public:
    SpacesMenu(QWidget* window, const QRect& anchor, OfficeController* controller);
    int heightFor(int) const override { return 0; }
    QRectF box() const;
    // How far the menu has faded in (over 140 ms once opened).
    double opacity() const { return m_fadeIn.value(); }

protected:
    void paintView(QPainter& painter) override;

private:
    QPointer<OfficeController> m_controller;
    QRect m_anchor;
    Transition m_fadeIn{140, easeCurve()};
};

}  // namespace office
