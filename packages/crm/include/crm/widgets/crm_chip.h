#pragma once

#include <QAbstractButton>

#include "shared/icons/app_icons.h"

namespace crm {

// A chip of a page's chip row: highlighted (tint, green border, bolder text)
// while active, tinted while pressed; a leading glyph and a trailing expand
// mark when given. Enter, Return and Space press it; with the keyboard's
// focus it draws the design system's focus ring.
class CrmChip : public QAbstractButton {
public:
    CrmChip(shared::IconBuilder leading, bool expands, QWidget* parent = nullptr);
    void setState(const QString& label, bool active);
    bool active() const { return m_active; }
    // The chips in a row 8 apart that scrolls sideways, 36 high; the row is
    // named `objectName`, the scroll area the same and "Scroll".
    static QWidget* row(const QString& objectName, const QList<QAbstractButton*>& chips);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent*) override;

private:
    QFont font(bool bold) const;
    qreal widthFor(const QString& label) const;

    shared::IconBuilder m_leading;
    bool m_expands;
    bool m_active = false;
};

}  // namespace crm
