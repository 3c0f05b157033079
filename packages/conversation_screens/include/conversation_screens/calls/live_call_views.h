#pragma once

#include <functional>
#include <optional>

#include <QMargins>
#include <QVariantAnimation>
#include <QWidget>

#include "call_domain/entities/call_entity.h"
#include "common/stream.h"
#include "shared/widgets/tap_area.h"

namespace conversation {

// Joins a live call titled `title`: at once, or, when the user is in it on
// another device already, through a sheet that moves the call here or adds
// this device as a companion.
void joinLiveCall(const call_domain::CallEntity& call, const QString& title);

// The accent pill "join_call" with a small call icon; a click joins, the
// keyboard reaches the call through the row or the banner that holds it.
class JoinPill : public shared::TapArea {
    Q_OBJECT
public:
    explicit JoinPill(std::function<void()> onTap, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
};

// What both join views share: they follow the register (their own
// conversation only), the signed-in user and the active call, and know the
// call the user can join now.
class LiveCallView : public QWidget {
    Q_OBJECT
public:
    LiveCallView(QString conversationId, QString title, QWidget* parent);

    const std::optional<call_domain::CallEntity>& call() const { return m_call; }
    JoinPill* pill() const { return m_pill; }

protected:
    virtual void joinableChanged() = 0;
    void join();
    // Asks the register again; the subclasses call it once they are built.
    void refresh();
    JoinPill* m_pill = nullptr;

private:
    QString m_conversationId;
    QString m_title;
    std::optional<call_domain::CallEntity> m_call;
    common::Subscription m_register;
    common::Subscription m_user;
    common::Subscription m_panel;
};

// A strip over the chat's messages while the user can join the
// conversation's call; no height otherwise. Its height animates over 200 ms.
class LiveCallBanner : public LiveCallView {
    Q_OBJECT
public:
    static constexpr int kHeight = 52;
    LiveCallBanner(QString conversationId, QString title, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void joinableChanged() override;
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void setBannerHeight(int height);
    QVariantAnimation m_height;
};

// The join pill inside `margins` while the user can join; zero size otherwise.
class LiveCallJoinButton : public LiveCallView {
    Q_OBJECT
public:
    LiveCallJoinButton(QString conversationId, QString title, QMargins margins = {}, QWidget* parent = nullptr);

protected:
    void joinableChanged() override;
};

}  // namespace conversation
