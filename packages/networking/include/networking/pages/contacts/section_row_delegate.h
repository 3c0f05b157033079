#pragma once

#include <functional>

#include <QStyledItemDelegate>

#include "networking/pages/contacts/section_tree_model.h"

namespace networking {

// Paints the rows of the contacts tab: a fixed section's white header, a
// group's grey header with its chevron, a contact (title, phone in grey or in
// red when it is not valid, the CRM badge, the trailing element of the row's
// action type) and a load-more row (its button, or a spinner while it loads).
// The filtered list uses the contact row alone.
class SectionRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static int heightOf(const SectionNode& node);
    // Where a row's parts lie for a row rectangle.
    static QRect boxOf(const SectionNode& node, const QRect& row);
    // The trailing element of a contact row (ContactActionWidgetFactory); empty without one.
    static QRect moreMarkOf(const SectionNode& node, const QRect& row);
    static QRect loadMoreButtonOf(const QRect& row);
    // Whether the contact's phone shows as valid: no second value, or one that is not empty.
    static bool isValid(const ContactViewItem& contact);

    // Paints `node` into `row` (the filtered list hands its own nodes).
    static void paintNode(QPainter* painter, const SectionNode& node, const QRect& row, bool focused);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // How present a row is while it comes or goes (1 at rest, the default):
    // such a row has the part of its height that row_presence gives, and is
    // drawn whole about its middle, cut to that height and faded.
    std::function<qreal(const SectionNode&)> presenceOf;
};

}  // namespace networking
