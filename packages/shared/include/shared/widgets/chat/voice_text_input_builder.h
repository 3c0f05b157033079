#pragma once

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "shared/widgets/chat/desktop_composer_widget.h"

class QGraphicsOpacityEffect;
class QHBoxLayout;
class QVBoxLayout;
class QVariantAnimation;

namespace shared {

// The pending pictures of the phone composer as a horizontal row of 52 x 52
// thumbnails; a picture that arrives grows in and one that goes shrinks out
// over 300 ms. It keeps its own copy of the list for those animations.
class PictureCarousel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAnimationMs = 300;
    static constexpr int kThumb = 52;

    explicit PictureCarousel(QWidget* parent = nullptr);

    // Brings the copy to `pictures` by id: new ones are inserted at their
    // index, missing ones removed from the last to the first, each animated.
    void sync(const QList<PendingPicture>& pictures);
    void setOnDelete(std::function<void(qint64 id)> onDelete) { m_onDelete = std::move(onDelete); }

    // The pictures in the copy, those still leaving included.
    QList<PendingPicture> shown() const;
    int insertionsAnimated() const { return m_insertions; }
    int removalsAnimated() const { return m_removals; }
    bool animating() const;
    std::optional<QRect> itemRect(int i) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Item {
        PendingPicture picture;
        qint64 startedMs = 0;
        bool leaving = false;
    };
    qreal factorOf(const Item& item) const;
    void tick();

    QList<Item> m_items;
    QElapsedTimer m_clock;
    QTimer m_frames;
    std::function<void(qint64)> m_onDelete;
    int m_insertions = 0;
    int m_removals = 0;
    ChatPictures* m_decoded;
};

// What the phone composer shows, built anew by the page on each change.
struct VoiceTextInputViewItem {
    std::optional<QString> hint;  // none: the translation of "type_message"
    ComposerTextController* controller = nullptr;
    bool isSending = false;
    QList<PendingPicture> pictures;
    bool hasDocuments = false;

    bool hasPendingContent() const { return !pictures.isEmpty() || hasDocuments; }
};

// The composer of the phone layout: the outlined variant of the
// conversation screen (attach icon, growing field, one action button that is
// the microphone, send, stop or the recording send, and the recording bar
// fading in over the field) and the plain variant of the voice assistant
// (a white field beside its own send button). Everything leaves through
// callbacks; it keeps only a copy of the pending pictures for animating them.
class VoiceTextInputBuilder : public QWidget {
    Q_OBJECT
public:
    static constexpr int kActionChangeMs = 200;
    static constexpr int kRecordingFadeMs = 200;
    static constexpr qreal actionSize = 40;
    static constexpr qreal actionInset = 4;

    struct Options {
        VoiceTextInputViewItem viewItem;
        std::function<void()> onStop;
        std::function<void(const QString&)> onSend;
        QWidget* topBar = nullptr;
        bool outlined = false;
        bool enabled = true;
        QWidget* header = nullptr;
        QWidget* attachments = nullptr;
        QWidget* prefixIcon = nullptr;
        QWidget* idleActionButton = nullptr;
        bool isRecording = false;
        QWidget* recordingContent = nullptr;
        QWidget* recordingActionButton = nullptr;
        std::function<void(qint64 id)> onDeleteImg;
        std::function<QCoro::Task<bool>()> onPaste;
    };

    explicit VoiceTextInputBuilder(Options options, QWidget* parent = nullptr);
    ~VoiceTextInputBuilder() override;

    void setOptions(Options options);
    const Options& options() const { return m_options; }

    ComposerTextField* field() const { return m_field; }
    ComposerActionButton* actionButton() const { return m_action; }
    PictureCarousel* carousel() const { return m_carousel; }
    // Recording shows only in the outlined variant with a recording bar.
    bool showsRecording() const;
    // The send step of the send buttons and of submitting the field.
    void submit();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void apply();
    void updateAction();
    void place(QPointer<QWidget>& slot, QWidget* widget, const std::function<void(QWidget*)>& insert);

    Options m_options;
    QVBoxLayout* m_outer;
    QWidget* m_box;
    QVBoxLayout* m_column;
    QHBoxLayout* m_fieldRow;
    PictureCarousel* m_carousel;
    ComposerTextField* m_field;
    ComposerActionButton* m_action;
    QPointer<QWidget> m_shownHeader;
    QPointer<QWidget> m_shownTopBar;
    QPointer<QWidget> m_shownAttachments;
    QPointer<QWidget> m_shownPrefix;
    QPointer<QWidget> m_shownRecording;
    QGraphicsOpacityEffect* m_inputFade = nullptr;
    QVariantAnimation* m_recordingFade = nullptr;
    common::Subscription m_textSubscription;
};

}  // namespace shared
