#pragma once

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QColor>
#include <QList>
#include <QString>
#include <QVariantAnimation>
#include <QWidget>

#include "conversation/composers/mention_composer.h"
#include "conversation/controllers/messages_controller.h"

namespace conversation {

// What the composer's add button offers.
enum class AttachmentOption { media, document, camera, poll };

struct AttachmentOptionInfo {
    QString titleKey;
    QString descriptionKey;
    QColor color;
    QString icon;
};
AttachmentOptionInfo attachmentOptionInfo(AttachmentOption option);
inline const QList<AttachmentOption>& attachmentOptions() {
    static const QList<AttachmentOption> all{AttachmentOption::media, AttachmentOption::document,
                                             AttachmentOption::camera, AttachmentOption::poll};
    return all;
}

// A filled circle in the option's colour with its icon in white.
class AttachmentIconWidget : public QWidget {
    Q_OBJECT
public:
    AttachmentIconWidget(AttachmentOption option, int size, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    AttachmentOption m_option;
};

// The phone composer's attachment choice: a sheet with the four options. A
// tap closes the sheet first, then hands the option to `onPick`.
class AttachmentSheet : public QWidget {
    Q_OBJECT
public:
    explicit AttachmentSheet(std::function<void(AttachmentOption)> onPick, QWidget* parent = nullptr);
    QWidget* optionRow(AttachmentOption option) const;
    QWidget* closeButton() const { return m_close; }
    QWidget* handle() const;

private:
    std::function<void(AttachmentOption)> m_onPick;
    QWidget* m_frame = nullptr;
    QWidget* m_close = nullptr;
};

// The desktop composer's attachment menu at its add button: media, document
// and poll. Nothing when the button has not been laid out in a navigator.
QCoro::Task<> showAttachmentMenu(QWidget* context, std::function<void(AttachmentOption)> onPick);

// The documents waiting to go with the next message, one card each with a
// remove button.
class ComposerDocumentsWidget : public QWidget {
    Q_OBJECT
public:
    ComposerDocumentsWidget(QList<PendingDocument> documents, std::function<void(QString)> onRemove,
                            QWidget* parent = nullptr);
    QWidget* card(const QString& id) const;
    QWidget* removeButton(const QString& id) const;
};

// The people (and everyone) offered while the user types an at sign.
class MentionSuggestionsWidget : public QWidget {
    Q_OBJECT
public:
    MentionSuggestionsWidget(QList<MentionSuggestion> suggestions, std::function<void(MentionSuggestion)> onPick,
                             QWidget* parent = nullptr);
    QWidget* row(int index) const;
    // The shown name of the suggestion and its avatar: "@" or the initials with their colour.
    static QString shownName(const MentionSuggestion& suggestion);
    static QColor avatarColor(const MentionSuggestion& suggestion);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QList<QWidget*> m_rows;
};

// The card above the composer with the message being replied to or edited.
class ReplyPreviewWidget : public QWidget {
    Q_OBJECT
public:
    ReplyPreviewWidget(QString title, QString preview, std::function<void()> onCancel, QWidget* parent = nullptr);
    QWidget* cancelButton() const { return m_cancel; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QWidget* m_cancel = nullptr;
};

// Who is typing, with three dots that rise and brighten one after another.
class TypingIndicatorWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCycleMs = 1200;

    TypingIndicatorWidget(QString text, QColor color, QWidget* parent = nullptr);
    // The dot's rise and opacity at animation value t (0 to 1).
    static qreal dotRise(int dot, qreal t);
    static qreal dotOpacity(int dot, qreal t);
    qreal t() const { return m_animation.currentValue().toReal(); }
    bool animating() const { return m_animation.state() == QAbstractAnimation::Running; }
    const QString& text() const { return m_text; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent* event) override;

private:
    QString m_text;
    QColor m_color;
    QVariantAnimation m_animation;
};

}  // namespace conversation
