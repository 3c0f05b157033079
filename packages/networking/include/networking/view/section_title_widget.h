#pragma once

#include <QWidget>

#include "networking/view_items/section_items.h"

class QLabel;

namespace networking {

// A grey caption between the fields of a form: a divider line above it when
// the item asks for one, the translated title, then a small gap.
class SectionTitleWidget : public QWidget {
    Q_OBJECT
public:
    explicit SectionTitleWidget(const SectionTitleViewItem& item, QWidget* parent = nullptr);

    QLabel* title() const { return m_title; }
    QWidget* divider() const { return m_divider; }

private:
    QLabel* m_title = nullptr;
    QWidget* m_divider = nullptr;  // null without a divider
};

}  // namespace networking
