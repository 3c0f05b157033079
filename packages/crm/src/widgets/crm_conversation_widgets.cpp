/*
 * Turns channel names into what the user sees: a label with colours, a fallback title, and a round
 * badge with a logo or icon. There are two separate lookups: CrmChannelStyle::of matches the exact
 * channel name, while CrmChannelBadge::styleOf searches for words in channel and code together.
 * The badge keeps the mark found at construction, and its paintEvent hands it to paint, which
 * takes what it draws from its arguments.
 */
#include "crm/widgets/crm_conversation_widgets.h"

#include <QPainter>

#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/screen_scale.h"

namespace crm {

using shared::argb;

CrmChannelStyle CrmChannelStyle::of(const QString& channel) {
    // The comparison is case-sensitive: "Email" misses these branches and ends in the fallback,
    // which still labels it "Email" but in the neutral colours.
    if (channel == QLatin1String("widget"))
        return {shared::tr(QStringLiteral("crm_channel_web_chat")), {argb(0xFFE6F4F1), argb(0xFF0B6E54)}};
    if (channel == QLatin1String("quorvel_chat"))
        return {shared::tr(QStringLiteral("crm_channel_quorvel_chat")), {argb(0xFFE7F4EF), argb(0xFF0B5E48)}};
    if (channel == QLatin1String("email"))
        return {shared::tr(QStringLiteral("crm_channel_email")), {argb(0xFFF4EFFE), argb(0xFF5B21B6)}};
    if (channel == QLatin1String("whatsapp")) return {QStringLiteral("WhatsApp"), {argb(0xFFE8F5E9), argb(0xFF1B6E2A)}};
    if (channel == QLatin1String("telegram")) return {QStringLiteral("Telegram"), {argb(0xFFEAF0FD), argb(0xFF1D4FB8)}};
    if (channel == QLatin1String("phone") || channel == QLatin1String("call"))
        return {shared::tr(QStringLiteral("crm_channel_phone")), {argb(0xFFFFF4E5), argb(0xFFB54708)}};
    return {named(channel), {argb(0xFFF1F3F5), argb(0xFF3D4550)}};
}

QString CrmChannelStyle::named(const QString& channel) {
    // "live_chat" becomes "Live chat". A name that is empty or made of underscores has nothing
    // left after trimming and gets the translated default.
    const QString words = QString(channel).replace(u'_', u' ').trimmed();
    if (words.isEmpty()) return shared::tr(QStringLiteral("crm_channel_chat"));
    return words.left(1).toUpper() + words.mid(1);
}

QString crmDisplayTitle(const QString& title, const QString& channel) {
    return title.isEmpty() ? CrmChannelStyle::of(channel).label : title;
}

CrmChannelMark CrmChannelBadge::styleOf(const QString& channel, const QString& channelCode) {
    using Logo = CrmChannelMark::Logo;
    // The space keeps a word from forming across the join of the two names, and lowering the case
    // lets the lowercase words below match any capitalisation.
    const QString text = (channel + u' ' + channelCode).toLower();
    const auto has = [&](const char* word) { return text.contains(QLatin1String(word)); };
    // The order decides when several words occur: channel "widget" with a code containing
    // "telegram" gets the Telegram mark, and "webmail" gets the globe, as web is tested before
    // mail. The two logo marks carry no icon function; paint recognises them by their logo value.
    if (has("whatsapp")) return {argb(0xFF25D366), nullptr, Logo::whatsApp};
    if (has("telegram")) return {argb(0xFF229ED9), nullptr, Logo::telegram};
    if (has("viber")) return {argb(0xFF7360F2), shared::AppIcons::phoneIcon};
    if (has("messenger") || has("facebook")) return {argb(0xFF0084FF), shared::AppIcons::messageIcon};
    if (has("instagram")) return {argb(0xFFE1306C), shared::AppIcons::attachCamera};
    if (has("widget") || has("web")) return {argb(0xFF0F7B5F), shared::AppIcons::globeIcon};
    if (has("quorvel")) return {argb(0xFF0B5E48), shared::AppIcons::smsIcon};
    if (has("mail")) return {argb(0xFF5B21B6), shared::AppIcons::mailIcon};
    if (has("phone") || has("call") || has("sip")) return {argb(0xFFB54708), shared::AppIcons::phoneIcon};
    return {argb(0xFF5B6470), shared::AppIcons::messageIcon};
}

CrmChannelBadge::CrmChannelBadge(const QString& channel, const QString& channelCode, qreal size, QWidget* parent)
    : QWidget(parent), m_mark(styleOf(channel, channelCode)), m_size(size) {
    setObjectName(QStringLiteral("crmChannelBadge"));
    // The tooltip label comes from the channel alone; the code influences just the mark.
    setToolTip(CrmChannelStyle::of(channel).label);
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(sizeHint());
}

QSize CrmChannelBadge::sizeHint() const {
    const int side = qRound(shared::units::h(m_size));
    return {side, side};
}

void CrmChannelBadge::paint(QPainter& painter, const QRectF& box, const CrmChannelMark& mark) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(box);
    // The width alone is measured, so box should be square. With a box of 24 and h(3) equal to 3
    // the disc is 21 wide and leaves a white ring of 1.5 all round; the glyph is then 21 * 0.62 =
    // 13.02.
    const qreal inner = box.width() - shared::units::h(3);
    const QRectF disc(box.center() - QPointF(inner / 2, inner / 2), QSizeF(inner, inner));
    if (mark.logo == CrmChannelMark::Logo::telegram) {
        // This logo is drawn over the whole disc, so mark.color is not used for it.
        shared::AppIcons::telegram({.width = inner}).paint(painter, disc);
    } else {
        painter.setBrush(mark.color);
        painter.drawEllipse(disc);
        const qreal glyph = inner * 0.62;
        const QRectF glyphBox(disc.center() - QPointF(glyph / 2, glyph / 2), QSizeF(glyph, glyph));
        // A mark with neither logo nor icon stays a plain coloured disc; the check avoids calling
        // an empty icon function.
        if (mark.logo == CrmChannelMark::Logo::whatsApp)
            shared::AppIcons::whatsApp({.width = glyph}).paint(painter, glyphBox);
        else if (mark.icon)
            mark.icon({.color = Qt::white, .width = glyph}).paint(painter, glyphBox);
    }
    // Gives the caller's painter its own pen, brush and render hints back.
    painter.restore();
}

void CrmChannelBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, QRectF(rect()), m_mark);
}

}  // namespace crm
