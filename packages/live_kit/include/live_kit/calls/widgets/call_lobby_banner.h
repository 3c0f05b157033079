#pragma once

#include <functional>

#include <qcoro/qcorotask.h>
#include <QHash>
#include <QList>
#include <QSet>
#include <QWidget>

#include "call_domain/entities/call_session_entity.h"

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace live_kit {

// The guests waiting in a meeting's lobby, each with "decline" and "admit":
// a dark card at most 220 high whose list scrolls. While a guest's answer
// runs, that guest's buttons are disabled; the list itself follows what the
// page gives (the lobby's frames), so a failed answer leaves the row usable.
class CallLobbyBanner : public QWidget {
    Q_OBJECT
public:
    using Answer = std::function<QCoro::Task<>(call_domain::LobbyGuestEntity guest, bool admit)>;
    static constexpr int kMaxHeight = 220;

    explicit CallLobbyBanner(Answer answer, QWidget* parent = nullptr);
    void setGuests(const QList<call_domain::LobbyGuestEntity>& guests);

    QString headerText() const;
    QPushButton* admitButton(const QString& guestId) const;
    QPushButton* declineButton(const QString& guestId) const;
    QScrollArea* list() const { return m_scroll; }
    QSize sizeHint() const override;

private:
    QCoro::Task<> answer(call_domain::LobbyGuestEntity guest, bool admit);
    void rebuildRows();
    void applyBusy();

    Answer m_answer;
    QList<call_domain::LobbyGuestEntity> m_guests;
    QSet<QString> m_busy;
    QLabel* m_header = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_rows = nullptr;
    QVBoxLayout* m_rowsLayout = nullptr;
    QHash<QString, QWidget*> m_rowOf;
};

}  // namespace live_kit
