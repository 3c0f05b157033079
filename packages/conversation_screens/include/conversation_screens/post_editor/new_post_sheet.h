#pragma once

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QMap>
#include <QPointer>
#include <QWidget>

#include "common/stream.h"
#include "conversation/controllers/messages_controller.h"
#include "shared/widgets/chat/composer_text_controller.h"

namespace shared {
class ComposerTextField;
}

namespace conversation {

class MentionComposer;
class MentionSuggestionsWidget;

// The editor of a channel post: an optional subject and a body in the chat's
// small markdown, with the thread controller's picked pictures and pending
// documents as its media. As a phone sheet (`inline` false) it has its own
// header; as the desktop's inline box it has its own toolbar with an emoji
// button, Ctrl/Meta+Enter to post and Escape to close.
class NewPostSheet : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString title;
        std::optional<QString> subtitle;
        const shared::RxList<PickedImage>* pictures = nullptr;
        std::function<void()> onPickMedia;
        std::function<void(qint64)> onRemovePicture;
        const shared::RxList<PendingDocument>* documents = nullptr;
        std::function<void(QString)> onRemoveDocument;
        MentionComposer* mentionComposer = nullptr;
        std::function<void(QString body, QString subject)> onPost;
        bool inline_ = false;
        std::function<void()> onClose;
    };

    // The markers in toolbar order: bold, italic, underline, strikethrough.
    static const QStringList& toolbarMarkers();
    // A formatted run by marker: [start, end) of the whole run, markers included.
    using ActiveFormats = QMap<QString, std::pair<int, int>>;
    static ActiveFormats activeFormats(const shared::ComposerValue& body);

    explicit NewPostSheet(Options options, QWidget* parent = nullptr);
    ~NewPostSheet() override;

    shared::ComposerTextController& body() { return m_body; }
    shared::ComposerTextController& subject() { return m_subject; }
    shared::ComposerTextField* bodyField() const { return m_bodyField; }
    shared::ComposerTextField* subjectField() const { return m_subjectField; }
    // The toolbar's buttons: "**", "_", "__", "~~", "emoji", "gallery", "cancel", "post", "close", "send".
    QWidget* button(const QString& name) const;
    bool formatOn(const QString& marker) const;
    QWidget* mediaStrip() const { return m_strip; }
    MentionSuggestionsWidget* suggestions() const;

    bool canPost() const;
    void format(const QString& marker);
    void post();
    void close();
    QCoro::Task<> pickEmoji();
    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent*) override;

private:
    QWidget* buildHeader();
    QWidget* buildToolbar();
    bool onKey(QKeyEvent* event);
    void refresh();
    void refreshSuggestions();
    shared::ComposerValue workingSelection() const;

    Options m_options;
    shared::ComposerTextController m_subject;
    shared::ComposerTextController m_body;
    shared::ComposerTextField* m_subjectField = nullptr;
    shared::ComposerTextField* m_bodyField = nullptr;
    QWidget* m_strip = nullptr;
    QWidget* m_suggestionsSlot = nullptr;
    QPointer<MentionSuggestionsWidget> m_suggestions;
    QMap<QString, QWidget*> m_buttons;
    std::vector<common::Subscription> m_subscriptions;
    bool m_focused = false;
};

// The desktop's control for new posts in a channel: a "new_post" bar that
// opens into the inline post editor in place. It tells `onComposerHeight`
// its height (the 8 above and 20 below included) 260 ms after it opens or
// closes and after its content changes size, only when that changes.
class DesktopNewPostWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSwitchMs = 240;
    static constexpr int kMeasureMs = 260;

    DesktopNewPostWidget(NewPostSheet::Options options, std::function<void(qreal)> onComposerHeight,
                         qreal widthFactor = 0.6, QWidget* parent = nullptr);

    bool isOpen() const { return m_open; }
    void setOpen(bool open);
    QWidget* bar() const { return m_bar; }
    NewPostSheet* box() const { return m_box; }
    std::optional<qreal> reportedHeight() const { return m_reported; }
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
    void measure();
    void measureLater();

    NewPostSheet::Options m_options;
    std::function<void(qreal)> m_onComposerHeight;
    qreal m_widthFactor;
    bool m_open = false;
    QWidget* m_bar = nullptr;
    QPointer<NewPostSheet> m_box;
    std::optional<qreal> m_reported;
    bool m_measureQueued = false;
};

// The phone layout's round "new post" button over the chat list's foot, in
// the design system's press wrapper, which calls `onTap`. It reports the room it needs (60 + 2 x 16) once after its
// first frame.
class NewPostButtonWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSize = 60;
    static constexpr int kMargin = 16;

    NewPostButtonWidget(std::function<void()> onTap, std::function<void(qreal)> onComposerHeight,
                        QWidget* parent = nullptr);
    QSize sizeHint() const override { return {kSize + 2 * kMargin, kSize + 2 * kMargin}; }
    QRect buttonRect() const;

    QWidget* pressArea() const { return m_press; }

protected:
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* m_press = nullptr;
    std::function<void(qreal)> m_onComposerHeight;
    bool m_reported = false;
};

}  // namespace conversation
