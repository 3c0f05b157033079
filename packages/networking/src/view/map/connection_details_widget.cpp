/*
 * Builds a card about one node of the connection map: a header with the name and a close button,
 * and below it rows for the type, the phone and the number of connections. Everything is put
 * together once, in the constructor, from the item passed in. Whether the item's connection type
 * can be read decides the look of the header and whether a type row exists. The rows share one
 * builder, which also records their label keys, and the rounded shapes come from a single panel
 * class that paints its own background.
 */
#include "networking/view/map/connection_details_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "common/logger.h"
#include "networking/util/enums.h"
#include "networking/util/enums_icons.h"
#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"

namespace networking {

namespace units = shared::units;

namespace {

// A box filled with one colour, its corners rounded as given.
class DetailsPanel : public QWidget {
public:
    DetailsPanel(QColor fill, qreal top, qreal bottom, QWidget* parent)
        : QWidget(parent), m_fill(fill), m_top(top), m_bottom(bottom) {}

protected:
    void paintEvent(QPaintEvent*) override {
        // An invalid colour means no background, which is how a header without a type lets the
        // white card show through.
        if (!m_fill.isValid()) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // As a QRectF, right() is left plus width, so the path reaches the true edge and not the
        // last pixel as QRect::right() would.
        const QRectF box = rect();
        QPainterPath path;
        // Runs clockwise from the left edge. Qt's angles grow counter-clockwise, so each corner
        // sweeps -90: with m_top 18 the first arc leads from (0, 18) to (18, 0). A radius of 0
        // makes the arc's rectangle null, arcTo adds nothing, and the lines meet in a square
        // corner.
        path.moveTo(box.left(), box.top() + m_top);
        path.arcTo(QRectF(box.left(), box.top(), 2 * m_top, 2 * m_top), 180, -90);
        path.lineTo(box.right() - m_top, box.top());
        path.arcTo(QRectF(box.right() - 2 * m_top, box.top(), 2 * m_top, 2 * m_top), 90, -90);
        path.lineTo(box.right(), box.bottom() - m_bottom);
        path.arcTo(QRectF(box.right() - 2 * m_bottom, box.bottom() - 2 * m_bottom, 2 * m_bottom, 2 * m_bottom), 0, -90);
        path.lineTo(box.left() + m_bottom, box.bottom());
        path.arcTo(QRectF(box.left(), box.bottom() - 2 * m_bottom, 2 * m_bottom, 2 * m_bottom), 270, -90);
        path.closeSubpath();
        painter.fillPath(path, m_fill);
    }

private:
    QColor m_fill;
    qreal m_top;
    qreal m_bottom;
};

// A circle of one colour around an icon.
QWidget* badge(QWidget* icon, QColor fill, qreal inset, qreal side, QWidget* parent) {
    auto* circle = new DetailsPanel(fill, side / 2, side / 2, parent);
    circle->setFixedSize(int(side), int(side));
    auto* layout = new QHBoxLayout(circle);
    const int margin = int(inset);
    layout->setContentsMargins(margin, margin, margin, margin);
    icon->setParent(circle);
    layout->addWidget(icon, 0, Qt::AlignCenter);
    return circle;
}

}  // namespace

ConnectionDetailsWidget::ConnectionDetailsWidget(NodeViewItem item, QWidget* parent)
    : QWidget(parent), m_item(std::move(item)) {
    setObjectName(QStringLiteral("connectionDetails"));
    // Empty when the wire value gives no type. Then the badge and the type row are left out, and
    // the name and the close icon are drawn in ink, since white would vanish on the white card.
    const std::optional<ConnectionType> type = fromWire<ConnectionType>(m_item.connectionType);

    auto* outer = new QVBoxLayout(this);
    const int margin = int(units::w(24));
    outer->setContentsMargins(margin, margin, margin, margin);
    const qreal radius = units::r(18);
    auto* card = new DetailsPanel(Qt::white, radius, radius, this);
    card->setObjectName(QStringLiteral("connectionDetailsCard"));
    outer->addWidget(card);
    auto* column = new QVBoxLayout(card);
    // Without margins the header touches the card's edges, so its top corners need the card's own
    // radius; its bottom corners are square because the body follows directly.
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new DetailsPanel(type ? color(*type) : QColor(), radius, 0, card);
    header->setObjectName(QStringLiteral("connectionDetailsHeader"));
    auto* headerRow = new QHBoxLayout(header);
    const int inset = int(units::w(24));
    headerRow->setContentsMargins(inset, inset, inset, inset);
    headerRow->setSpacing(int(units::w(16)));
    if (type) {
        QColor veil(Qt::white);
        // White at a fifth of full strength lightens the type's colour beneath, so one veil serves
        // every type.
        veil.setAlphaF(0.2);
        QWidget* typeIcon = icon(*type).make().widget();
        auto* typeBadge = badge(typeIcon, veil, units::w(16), units::w(52), header);
        typeBadge->setObjectName(QStringLiteral("connectionDetailsTypeBadge"));
        headerRow->addWidget(typeBadge);
    }
    auto* name = new QLabel(m_item.name, header);
    name->setObjectName(QStringLiteral("connectionDetailsName"));
    shared::TextStyles::bold.style(type ? QColor(Qt::white) : relationship_colors::ink, 24).applyTo(name);
    name->setWordWrap(true);
    headerRow->addWidget(name, 1);
    auto* closeIcon = shared::AppIcons::closeThin(
                          {.color = type ? QColor(Qt::white) : relationship_colors::ink, .width = units::w(20)})
                          .widget();
    // The callback holds a guarded pointer: if it runs after this widget is gone, self is null and
    // no pop is made.
    const QPointer<QWidget> self(this);
    auto* close = new shared::BouncingWidget(closeIcon, [self] {
        if (self) shared::AppRouter::pop(self);
    });
    close->setObjectName(QStringLiteral("connectionDetailsClose"));
    close->setParent(header);
    close->setAccessibleName(shared::tr(QStringLiteral("close")));
    headerRow->addWidget(close, 0, Qt::AlignTop | Qt::AlignRight);
    column->addWidget(header);

    auto* body = new QWidget(card);
    auto* rows = new QVBoxLayout(body);
    const int bodyInset = int(units::w(18));
    rows->setContentsMargins(bodyInset, bodyInset, bodyInset, bodyInset);
    rows->setSpacing(0);
    if (type)
        rows->addWidget(
            detailRow(QStringLiteral("type_key"), wireValue(*type), icon(*type).make().widget(), color(*type)));
    // No phone, no row. The empty colour passed here and for the connections is invalid, which
    // makes detailRow fall back to kLabel for the badge.
    if (!m_item.phone.isEmpty())
        rows->addWidget(detailRow(QStringLiteral("phone_key"), m_item.phone,
                                  shared::AppIcons::call({.color = QColor(Qt::white), .width = units::h(18)}).widget(),
                                  {}));
    QWidget* connections =
        detailRow(QStringLiteral("connections"),
                  shared::Translations::instance().plural(QStringLiteral("contacts_cardinal"), m_item.contacts.size()),
                  shared::AppIcons::user({.color = QColor(Qt::white), .width = units::h(18)}).widget(), {});
    // The names are copied into the callback, so it reads nothing from this widget.
    QStringList names;
    for (const NodeViewItem& linked : m_item.contacts) names << linked.name;
    auto* tappable = new shared::BouncingWidget(connections, [names] {
        common::consoleLog(QStringLiteral("get connections ") + names.join(QStringLiteral(", ")));
    });
    tappable->setObjectName(QStringLiteral("connectionDetailsConnections"));
    tappable->setParent(body);
    rows->addWidget(tappable);
    column->addWidget(body);
}

// Untranslated keys in the order in which the rows were built: type_key, phone_key, connections
// when all three exist.
QStringList ConnectionDetailsWidget::rowLabels() const { return m_rowLabels; }

// Returns a holder without a parent; the layout or the wrapper it is put in must take it over. The
// label key also goes into the object names, such as detailRow_phone_key, so a changed key changes
// those too.
QWidget* ConnectionDetailsWidget::detailRow(const QString& labelKey, const QString& value, QWidget* icon,
                                            QColor badgeColor) {
    m_rowLabels << labelKey;
    auto* holder = new QWidget;
    auto* spacing = new QVBoxLayout(holder);
    const int gap = int(units::h(8));
    // The gap belongs to the holder, outside the painted panel. The rows' layout has no spacing of
    // its own, so two neighbours stand two gaps apart, 8 + 8 units.
    spacing->setContentsMargins(0, gap, 0, gap);
    auto* row = new DetailsPanel(kRowFill, units::r(12), units::r(12), holder);
    row->setObjectName(QStringLiteral("detailRow_%1").arg(labelKey));
    spacing->addWidget(row);
    auto* line = new QHBoxLayout(row);
    const int inset = int(units::w(12));
    line->setContentsMargins(inset, inset, inset, inset);
    line->setSpacing(int(units::w(12)));
    line->addWidget(badge(icon, badgeColor.isValid() ? badgeColor : kLabel, units::w(8), units::w(34), row));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto* label = new QLabel(shared::tr(labelKey), row);
    shared::TextStyles::medium.style(kLabel, 14).applyTo(label);
    // The value goes through shared::tr just as the label does, which lets the type row pass its
    // wire value.
    auto* shown = new QLabel(shared::tr(value), row);
    shown->setObjectName(QStringLiteral("detailValue_%1").arg(labelKey));
    shared::TextStyles::medium.style(relationship_colors::ink, 18).applyTo(shown);
    shown->setWordWrap(true);
    texts->addWidget(label);
    texts->addWidget(shown);
    line->addLayout(texts, 1);
    return holder;
}

}  // namespace networking
