#pragma once

#include <QDateTime>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "office/controllers/office_controller.h"
#include "shared/screens/base_state.h"

class QScrollArea;

namespace office {

class OfficeContent;
class OfficeHeader;

// The screen of the virtual office: one floor of one office, its shared
// rooms, the private offices with their live status and the floor list.
// With the header flag it draws its own header on top (desktop); without,
// the phone shows `navBar()` above it and keeps `bottomInset` free below.
// It registers its `OfficeController` under "office".
class OfficePage : public QWidget, public shared::BaseState<OfficeController> {
    Q_OBJECT
public:
    explicit OfficePage(bool header = true, int bottomInset = 0, QWidget* parent = nullptr);
    ~OfficePage() override;

    QString getTag() const override { return OfficeController::kTag; }

    // The phone top bar of the office tab.
    static QWidget* navBar(QWidget* parent = nullptr);

    // What the page shows, for its tests.
    OfficeContent* content() const { return m_content; }
    OfficeHeader* header() const { return m_header; }
    QScrollArea* scrollArea() const { return m_scroll; }
    const QDateTime& now() const { return m_now; }

private:
    OfficeHeader* m_header = nullptr;
    QScrollArea* m_scroll = nullptr;
    OfficeContent* m_content = nullptr;
    QTimer m_clock;
    QDateTime m_now;
};

// Opens the spaces menu of `controller` under `anchor`; gives the menu (it
// closes itself).
QWidget* showSpaces(QWidget* anchor, OfficeController* controller);
// As above, under the part `anchor` of `host`.
QWidget* showSpacesAt(QWidget* host, const QRect& anchor, OfficeController* controller);

}  // namespace office
