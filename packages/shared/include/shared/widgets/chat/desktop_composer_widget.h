#pragma once

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include "shared/widgets/chat/composer_text_controller.h"

class QHBoxLayout;
class QVBoxLayout;

namespace shared {

class ChatPictures;
class ComposerTextField;

// A picture waiting to go with the next message: its local file and its id.
struct PendingPicture {
    QString path;
    std::optional<qint64> id;

    bool operator==(const PendingPicture&) const = default;
};

// The pending pictures of a composer as 64 x 64 thumbnails in a wrapping
// flow, each with a close mark when it has an id; decoded off the UI thread.
class PendingPicturesStrip : public QWidget {
    Q_OBJECT
public:
    explicit PendingPicturesStrip(QWidget* parent = nullptr);

    void setPictures(QList<PendingPicture> pictures);
    const QList<PendingPicture>& pictures() const { return m_pictures; }
    void setOnDelete(std::function<void(qint64 id)> onDelete) { m_onDelete = std::move(onDelete); }
    // The close mark of picture `i`, when it has one.
    std::optional<QRect> closeMark(int i) const;
    // True once every thumbnail has been decoded.
    bool decoded() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QRect tileRect(int i, int width) const;

    QList<PendingPicture> m_pictures;
    std::function<void(qint64)> m_onDelete;
    ChatPictures* m_decoded;
};

// The action button of a composer: one of a few states by key, changing
// with a cross-fade and a scale; the painted "send" and "stop" buttons are
// its own, the others are the screen's widgets.
class ComposerActionButton : public QWidget {
    Q_OBJECT
public:
    ComposerActionButton(int size, int transitionMs, QWidget* parent = nullptr);

    // Shows state `key`: `widget` when given (the screen's button), else the
    // painted "send" (filled with `fill`) or "stop".
    void setState(const QString& key, QWidget* widget, QColor fill, std::function<void()> onTap, QString tooltip = {});
    const QString& state() const { return m_key; }
    // 0 when a change starts, 1 once the new button stands alone.
    qreal transition() const;

    QSize sizeHint() const override { return {m_size, m_size}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void paintState(QPainter& p, const QString& key, const QColor& fill, qreal progress);

    int m_size;
    QString m_key;
    QString m_oldKey;
    QColor m_fill;
    QColor m_oldFill;
    QPointer<QWidget> m_widget;
    std::function<void()> m_onTap;
    QVariantAnimation m_change;
};

// The composer of the desktop layout: a white box floating over the list's
// foot with the pending pictures and documents, the emoji and attach
// buttons, the growing text field (or the recording bar) and the action
// button (microphone, send, stop or recording send). It reports its height
// to the list through its size hints; every action leaves through a callback.
class DesktopComposerWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kActionChangeMs = 180;

    struct Options {
        ComposerTextController* controller = nullptr;
        QString hint;
        std::function<void(const QString&)> onSend;
        std::function<void(QWidget* button)> onAttach;  // none: no attach button
        std::function<void(QWidget* button)> onEmoji;
        bool enabled = true;
        std::function<void()> onStop;  // given while an agent answer runs
        QWidget* header = nullptr;
        QWidget* attachments = nullptr;
        QList<PendingPicture> pictures;
        std::function<void(qint64 id)> onDeleteImg;
        bool hasDocuments = false;
        std::function<QCoro::Task<bool>()> onPasteMedia;
        QWidget* idleActionButton = nullptr;  // the composer takes the screen's widgets
        bool isRecording = false;
        QWidget* recordingContent = nullptr;
        QWidget* recordingActionButton = nullptr;
        std::function<bool()> onEditLast;
    };

    explicit DesktopComposerWidget(Options options, QWidget* parent = nullptr);
    ~DesktopComposerWidget() override;

    // Shows new parameters in place (the field keeps its focus and caret).
    void setOptions(Options options);
    const Options& options() const { return m_options; }

    ComposerTextField* field() const { return m_field; }
    ComposerActionButton* actionButton() const { return m_action; }
    PendingPicturesStrip* picturesStrip() const { return m_strip; }
    QWidget* emojiButton() const { return m_emoji; }
    QWidget* attachButton() const { return m_attach; }
    // Content to send: a trimmed text, pending pictures or documents.
    bool hasContent() const;
    // The send step of the send button and of Enter.
    void send();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void apply();
    void updateAction();
    bool onKey(QKeyEvent* event);

    Options m_options;
    QVBoxLayout* m_outer;
    QWidget* m_box;
    QVBoxLayout* m_boxLayout;
    QHBoxLayout* m_row;
    PendingPicturesStrip* m_strip;
    QWidget* m_emoji;
    QWidget* m_attach;
    ComposerTextField* m_field;
    ComposerActionButton* m_action;
    QPointer<QWidget> m_shownHeader;
    QPointer<QWidget> m_shownAttachments;
    QPointer<QWidget> m_shownRecording;
    common::Subscription m_textSubscription;
};

}  // namespace shared
