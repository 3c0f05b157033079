#pragma once

#include <QWidget>

#include "networking/view_items/section_items.h"

namespace networking {

// The card of one node of the connections map: a header in the colour of
// the node's kind with its icon and name, then its kind, its phone and the
// number of its linked records not shown yet. The close button closes the
// dialog the card is shown in.
class ConnectionDetailsWidget : public QWidget {
    Q_OBJECT
public:
    static inline const QColor kRowFill = QColor(0xF3, 0xF4, 0xF6);
    static inline const QColor kLabel = QColor(0x99, 0xA5, 0xB3);

    explicit ConnectionDetailsWidget(NodeViewItem item, QWidget* parent = nullptr);

    const NodeViewItem& item() const { return m_item; }
    // The label keys of the detail rows, in order.
    QStringList rowLabels() const;

private:
    QWidget* detailRow(const QString& labelKey, const QString& value, QWidget* icon, QColor badge);

    NodeViewItem m_item;
    QStringList m_rowLabels;
};

}  // namespace networking
