#pragma once

#include <functional>

#include <QList>
#include <QPointer>
#include <QWidget>

#include "networking/pages/contacts/add_contact/contact_form_items.h"

class QLabel;
class QVBoxLayout;

namespace shared {
class BouncingWidget;
class VectorIconWidget;
}  // namespace shared

namespace networking {

// One section of the contact form: its title in bold, when it has one, and
// one row per field. Built once; `refresh` shows the records again.
class EditSectionWidget : public QWidget {
    Q_OBJECT
public:
    explicit EditSectionWidget(const EditSectionViewItem& section, QWidget* parent = nullptr);

    void refresh();
    QLabel* title() const { return m_title; }
    // The row that shows `index` of the section's fields.
    QWidget* row(int index) const { return m_rows.value(index); }
    int rowCount() const { return int(m_rows.size()); }

private:
    QLabel* m_title = nullptr;
    QList<QWidget*> m_rows;
    QList<std::function<void()>> m_refreshers;
};

// A collapsible group of sections under a "view_less" / "view_more" header.
// A toggle shows or hides the sections and, 300 ms later, hands the expanded
// flag and the first section's offset in the page to `onExpand`.
class ExpandableWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kExpandReportMs = 300;

    ExpandableWidget(const ExpandableViewItem& item, std::function<void(bool expanded, int offset)> onExpand,
                     QWidget* parent = nullptr);

    void refresh();
    bool isExpanded() const { return m_expanded; }
    shared::BouncingWidget* header() const { return m_header; }
    QLabel* headerText() const { return m_headerText; }
    shared::VectorIconWidget* chevron() const { return m_chevron; }
    QList<EditSectionWidget*> sections() const { return m_sections; }

private:
    void apply(bool expanded);

    std::shared_ptr<shared::Rx<bool>> m_controller;
    std::function<void(bool, int)> m_onExpand;
    bool m_expanded = false;
    shared::BouncingWidget* m_header = nullptr;
    QLabel* m_headerText = nullptr;
    shared::VectorIconWidget* m_chevron = nullptr;
    QWidget* m_body = nullptr;
    QList<EditSectionWidget*> m_sections;
    common::Subscription m_subscription;
};

}  // namespace networking
