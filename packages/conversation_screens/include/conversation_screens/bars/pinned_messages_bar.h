#pragma once

#include <functional>

#include <QList>
#include <QVariantAnimation>
#include <QWidget>

#include "conversation_domain/entities/message_entity.h"

namespace conversation {

// The bar above the message list that shows one pinned message at a time:
// a click jumps to it and moves on to the next one (after the oldest, the
// newest again); the pin button unpins the shown message. It takes no room
// without pinned messages.
class PinnedMessagesBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 52;
    static constexpr int kSwitchMs = 180;

    PinnedMessagesBar(QList<conversation_domain::MessageEntity> pinned,
                      std::function<void(const conversation_domain::MessageEntity&)> onOpen,
                      std::function<void(const conversation_domain::MessageEntity&)> onUnpin,
                      QWidget* parent = nullptr);

    // Shows a new list; the position is kept unless it falls outside it.
    void setPinned(QList<conversation_domain::MessageEntity> pinned);

    int index() const { return m_index; }
    // The position shown: the index clamped into the list.
    int shownIndex() const;
    QString title() const;
    static QString preview(const conversation_domain::MessageEntity& message);
    // How many marks stand at the left and which one is current.
    struct Marks {
        int count = 1;
        int current = 0;
        bool operator==(const Marks&) const = default;
    };
    static Marks marks(int count, int index);
    QRect unpinRect() const;
    QSize sizeHint() const override;

    void open();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void shown(const QString& previousId);

    QList<conversation_domain::MessageEntity> m_pinned;
    std::function<void(const conversation_domain::MessageEntity&)> m_onOpen;
    std::function<void(const conversation_domain::MessageEntity&)> m_onUnpin;
    int m_index = 0;
    QString m_oldTitle;
    QString m_oldPreview;
    QVariantAnimation m_switch{this};
};

}  // namespace conversation
