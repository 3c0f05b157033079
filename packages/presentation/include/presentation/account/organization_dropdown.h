#pragma once

#include <functional>
#include <optional>

#include <QPointer>
#include <QWidget>

#include "presentation/account/organization_item.h"

class QVBoxLayout;

namespace presentation {

// The parameters of OrganizationDropdown.
struct OrganizationDropdownArgs {
    QList<OrganizationSelectableItemPtr> items;
    std::function<void(const OrganizationSelectableItemPtr&)> onSelect;
    // Builds the anchor from (context, whether the panel is open, toggle).
    std::function<QWidget*(QWidget* context, bool isOpen, std::function<void()> toggle)> anchorBuilder;
    std::optional<QString> notListedEmail;  // present and not empty: the "not listed" note
    bool isLoading = false;
    std::optional<qreal> width;  // none: the anchor's width
    bool alignEnd = false;
};

// A drop-down panel of organisations hanging 8 units under an anchor. A press
// outside the anchor and the panel, or Escape in the panel, closes it. Picking
// an option closes the panel, then reports the option; the drop-down never
// changes the selection itself.
class OrganizationDropdown : public QWidget {
    Q_OBJECT
public:
    using Args = OrganizationDropdownArgs;
    static constexpr qreal kGap = 8;
    static constexpr qreal kMaxListHeight = 280;
    static constexpr qreal kRowHeight = 50;

    explicit OrganizationDropdown(Args args, QWidget* parent = nullptr);
    ~OrganizationDropdown() override;

    // Shows new arguments (items, loading, note); the panel follows when open.
    void setArgs(Args args);
    const Args& args() const { return m_args; }

    bool isOpen() const { return m_panel != nullptr; }
    void toggle();
    void close();

    QWidget* anchor() const { return m_anchor; }
    QWidget* panel() const { return m_panel; }
    // The option rows of the open panel, in order.
    QList<QWidget*> optionRows() const { return m_rows; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuildAnchor();
    void open();
    void buildPanelContent();
    void placePanel();
    void pick(const OrganizationSelectableItemPtr& item);

    Args m_args;
    QVBoxLayout* m_layout;
    QWidget* m_anchor = nullptr;
    QPointer<QWidget> m_panel;
    QList<QWidget*> m_rows;
};

}  // namespace presentation
