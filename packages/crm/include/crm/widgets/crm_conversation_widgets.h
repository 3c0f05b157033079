#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include "shared/icons/vector_icon.h"
#include "shared/widgets/scaffolds/mini_app_theme.h"

namespace crm {

// The label and tint of a conversation channel.
struct CrmChannelStyle {
    QString label;
    shared::MiniAppTint tint;

    // Known channels by their exact text; any other by its code made readable.
    static CrmChannelStyle of(const QString& channel);
    // "_" becomes a blank, trimmed, the first character upper-cased; the
    // translated "crm_channel_chat" when nothing is left.
    static QString named(const QString& channel);
    bool operator==(const CrmChannelStyle&) const = default;
};

// The title of a conversation: its own, else its channel's label.
QString crmDisplayTitle(const QString& title, const QString& channel);

// The brand mark of a channel badge: its colour and its glyph (none for the
// two messengers that bring their own logo).
struct CrmChannelMark {
    QColor color;
    shared::IconBuilder icon = nullptr;
    enum class Logo { none, whatsApp, telegram } logo = Logo::none;
};

// The small round channel mark on a conversation avatar: a white ring round
// the brand's circle and glyph, the channel's label as its tooltip.
class CrmChannelBadge : public QWidget {
    Q_OBJECT
public:
    CrmChannelBadge(const QString& channel, const QString& channelCode, qreal size, QWidget* parent = nullptr);
    // The first rule whose word the lower-cased channel, a blank and the code hold.
    static CrmChannelMark styleOf(const QString& channel, const QString& channelCode);
    const CrmChannelMark& mark() const { return m_mark; }
    QSize sizeHint() const override;
    // Paints the badge of `mark` in `box` (a square).
    static void paint(QPainter& painter, const QRectF& box, const CrmChannelMark& mark);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CrmChannelMark m_mark;
    qreal m_size;
};

}  // namespace crm
