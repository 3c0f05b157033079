#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QWidget>

#include "common/stream.h"
#include "shared/icons/vector_icon.h"
#include "shared/theme/text_styles.h"

class QLabel;

namespace shared {

struct MiniAppNavBarArgs {
    QWidget* icon = nullptr;  // the mini-app's emblem
    QColor iconColor;         // the emblem tile's fill
    QString title;
    QColor background;
    std::function<void()> onClose;
    QList<QWidget*> actions;
    bool dark = false;  // light content on a dark bar
};

// The mini-app's top bar: emblem tile, title, round actions and the close
// button, 56h below the top inset.
class MiniAppNavBarWidget : public QWidget {
    Q_OBJECT
public:
    explicit MiniAppNavBarWidget(MiniAppNavBarArgs args, QWidget* parent = nullptr);

    // A 36h round action: white (light) or white at 10 % (dark), with a border.
    static QWidget* roundAction(bool dark, VectorIcon icon, std::function<void()> onTap, QWidget* parent = nullptr);
    // Bold 17, white when dark, else 0xFF1F2328.
    static TextStyle titleStyle(bool dark);
    static qreal preferredHeight();  // 56h

    // The title as shown: one line, cut with an ellipsis.
    QLabel* titleLabel() const { return m_title; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_background;
    QLabel* m_title = nullptr;
};

// The round close button of the mini-app bars.
QWidget* makeMiniAppCloseButton(std::function<void()> onTap, bool dark, QWidget* parent = nullptr);

// The white bar of detail pages: a round back button and the title.
class MiniAppDetailNavBarWidget : public QWidget {
    Q_OBJECT
public:
    MiniAppDetailNavBarWidget(QString title, std::function<void()> onBack = {}, QColor background = Qt::white,
                              QWidget* parent = nullptr);
    QLabel* titleLabel() const { return m_title; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_background;
    QLabel* m_title = nullptr;
};

// Re-reads a subtitle when what it shows changes: subscribes `onChange` to the
// values the subtitle reads, for as long as the subscription is kept.
using SubtitleWatch = std::function<common::Subscription(std::function<void()> onChange)>;

struct MiniAppPageHeaderArgs {
    QString title;
    std::optional<QString> subtitle;
    std::function<QString()> subtitleOf;  // wins over subtitle
    SubtitleWatch watchSubtitle;          // when given, the subtitle follows it
    QList<QWidget*> actions;
    std::function<void()> onBack;  // when given, a back button leads the row
};

// A page's heading row: optional back button, title and subtitle, actions.
class MiniAppPageHeader : public QWidget {
    Q_OBJECT
public:
    explicit MiniAppPageHeader(MiniAppPageHeaderArgs args, QWidget* parent = nullptr);
    QLabel* subtitleLabel() const { return m_subtitle; }

private:
    QLabel* m_subtitle = nullptr;
    common::Subscription m_watch;
};

// The round back button with 12h of space on its right.
QWidget* makeMiniAppBackButton(std::function<void()> onBack, QWidget* parent = nullptr);

}  // namespace shared
