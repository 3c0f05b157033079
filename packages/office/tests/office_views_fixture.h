#pragma once

#include <QDir>
#include <QImage>
#include <QWidget>

#include "testing/await.h"
#include "widgets/office_cells.h"

// Entities and helpers of the office views' tests.
namespace office_views_fixture {

inline office_domain::OfficePersonEntity person(const QString& id, const QString& name, bool idle = false) {
    return {id, name, std::nullopt, idle};
}

// Person 1 … Person n, ids p1 … pn.
inline QList<office_domain::OfficePersonEntity> people(int n) {
    QList<office_domain::OfficePersonEntity> out;
    for (int i = 1; i <= n; ++i) out.append(person(QStringLiteral("p%1").arg(i), QStringLiteral("Person %1").arg(i)));
    return out;
}

inline office_domain::OfficeRoomEntity room(const QString& id, const QString& name, office_domain::OfficeRoomKind kind,
                                            qint64 capacity, QList<office_domain::OfficePersonEntity> present) {
    office_domain::OfficeRoomEntity r;
    r.id = id;
    r.name = name;
    r.kind = kind;
    r.capacity = capacity;
    r.present = std::move(present);
    return r;
}

inline office_domain::OfficeEntity makeOffice(const QString& id, const QString& title,
                                              office_domain::OfficeStatus status, bool mine = false) {
    office_domain::OfficeEntity o;
    o.id = id;
    o.title = mine ? QStringLiteral("Your office") : title;
    o.status = status;
    o.mine = mine;
    if (status != office_domain::OfficeStatus::offline) o.occupant = person(id + QStringLiteral("-owner"), title);
    return o;
}

// A floor of `desks` desks, every one taken, `live` of them live.
inline office_domain::OfficeFloorEntity floor(const QString& id, const QString& name, int desks, int live) {
    office_domain::OfficeFloorEntity f;
    f.id = id;
    f.name = name;
    for (int i = 0; i < desks; ++i)
        f.desks.append({person(id + QString::number(i), QStringLiteral("Desk %1").arg(i)), i < live});
    return f;
}

// Shows the view offscreen at `width` and its own height, painted once.
inline void showAt(office::OfficeView& view, int width) {
    view.resize(width, std::max(1, view.heightFor(width)));
    view.show();
    (void)view.grab();
}

inline int count(const office::OfficeView& view, const char* name) {
    int n = 0;
    for (const auto& h : view.hits()) n += h.name == QLatin1String(name);
    return n;
}

// Whether the `index`-th free seat is drawn lit (its fill under the plus).
inline bool lit(office::OfficeView& view, int index) {
    const auto seat = view.hit(QStringLiteral("seat"), index);
    if (!seat) return false;
    const QImage image = view.grab().toImage();
    const QPoint probe = (seat->rect.center() + QPointF(0, 10)).toPoint() * image.devicePixelRatio();
    return QColor(image.pixel(probe)) == QColor(0xE6, 0xF2, 0xF0);
}

// Saves a screenshot under build/screenshots/ (QUORVEL_SCREENSHOTS).
inline void screenshot(QWidget& widget, const QString& name) {
    const QString folder = qEnvironmentVariable("QUORVEL_SCREENSHOTS");
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    widget.grab().save(folder + QStringLiteral("/office_") + name + QStringLiteral(".png"));
}

}  // namespace office_views_fixture
