#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "common/stream.h"
#include "office_domain/entities/office_knock_entity.h"

namespace shared {
class Route;
}

namespace office {

// The actions of a knock toast, in the order that decides the reaction; their
// names are the action words of the toast texts.
enum class DesktopKnockAction { admit, decline, open };

struct DesktopKnockToastAction {
    DesktopKnockAction action = DesktopKnockAction::open;
    QString knockId;
    bool operator==(const DesktopKnockToastAction&) const = default;
};

// The toast of a knock on the user's office, through the program's toast client.
class DesktopKnockAlert {
public:
    // "knock:" + the action word + ":" + the knock id.
    static QString toastText(DesktopKnockAction action, const QString& knockId);
    // Reads a toast text; none for a text that is not a knock's or is unreadable.
    static std::optional<DesktopKnockToastAction> parse(const QString& text);

    // Shows the toast of a knock: "<name> is knocking" with "Not now" and
    // "Let in"; silent (the knock sound plays instead) and kept on screen
    // until answered. `photo` is not used. Nothing when toasts are unavailable.
    static QCoro::Task<> show(QString knockId, QString name, std::optional<QString> photo);
    static QCoro::Task<> hide(QString knockId);
    // The readable clicks on knock toasts; reading it installs the click listener.
    static common::Stream<DesktopKnockToastAction> actions();
};

// Plays the knock sound over and over until stopped.
class KnockSoundPlayer {
public:
    virtual ~KnockSoundPlayer() = default;
    virtual void setLooping() = 0;
    virtual void play(const QString& asset) = 0;
    virtual void stop() = 0;
};

// Announces knocks on the user's own office wherever the user is in the
// program: the looping knock sound, and the knock pop-up while the program is
// in front or a toast while it is not; sends the answer. Static state, one
// set for the process; runs between `start` and `stop`.
class OfficeKnocks {
public:
    static inline const QString kSoundAsset = QStringLiteral("packages/office/assets/sounds/knock.wav");

    static void start(const QString& ssoId);
    static void stop();
    static bool running();

    // The knock being announced, the open pop-up and the toast flag.
    static std::optional<office_domain::OfficeKnockEntity> currentKnock();
    static QWidget* popup();
    static bool toastShown();
    static bool soundPlaying();

    // Replaces the maker of the sound player (none: the Qt Multimedia module); forgets the made player.
    static void setPlayerFactory(std::function<std::unique_ptr<KnockSoundPlayer>()> factory);

    // The knocker shown for a knock: its own, else the knocker the office page's lobby shows on that room.
    static std::optional<office_domain::OfficePersonEntity> knockerOf(const office_domain::OfficeKnockEntity& knock);

    // Internal steps, reachable for the tests.
    static void onKnockEvent(const office_domain::OfficeKnockEventEntity& event);
    static void onAlertAction(const DesktopKnockToastAction& action);
    static QCoro::Task<> answer(office_domain::OfficeKnockEntity knock, bool admit);
    static void present();
};

class HoverFades;
class Transition;

// The pop-up's card: the knocking hand, who knocks, "Not now" and "Let in".
class KnockPopup : public QWidget {
    Q_OBJECT
public:
    KnockPopup(std::optional<office_domain::OfficePersonEntity> knocker, std::function<void(bool admit)> onAnswer,
               QWidget* parent = nullptr);
    ~KnockPopup() override;
    QSize sizeHint() const override { return {340, 182}; }
    QString title() const;
    // The buttons' areas, for the tests.
    QRect declineRect() const;
    QRect admitRect() const;
    // The hand's offset and angle now.
    double handShift() const;
    // How far the pointer's hover of "Not now" (0) or "Let in" (1) has eased in.
    double buttonHover(int button) const;
    // How far the entry has come (0 to 1): the card fades in and grows from
    // 0.96 to its size over 180 ms once shown.
    double entrance() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    std::optional<office_domain::OfficePersonEntity> m_knocker;
    std::function<void(bool)> m_onAnswer;
    double m_bornAt = -1;
    int m_hovered = -1;
    std::unique_ptr<Transition> m_entrance;
    HoverFades* m_buttonFades;
};

}  // namespace office
