#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QWidget>

#include "common/stream.h"
#include "networking/pages/templates/templates_controller.h"
#include "shared/screens/base_page.h"

class QVBoxLayout;

namespace shared {
class ButtonWidget;
class DesktopPopupMenu;
class OptionsListWidget;
}  // namespace shared

namespace networking {

class SectionHeaderWidget;

// The card that invites the user to write a template of their own; its
// button runs `onTap`.
class AddTemplateCardWidget : public QWidget {
    Q_OBJECT
public:
    explicit AddTemplateCardWidget(std::function<void()> onTap, QWidget* parent = nullptr);
    shared::ButtonWidget* button() const { return m_button; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    shared::ButtonWidget* m_button = nullptr;
};

// Every stored template under the card that adds a new one.
class TemplatesPage : public shared::BasePage {
    Q_OBJECT
public:
    explicit TemplatesPage(QWidget* parent = nullptr);
    ~TemplatesPage() override;

    TemplatesController& controller() { return *m_controller; }
    shared::OptionsListWidget* list() const { return m_listWidget; }
    // The details page of row `index`, or "not_found" when it is gone.
    void openTemplate(int index);
    void addTemplate();

private:
    void showItems(const QList<TemplatesRow>& rows);
    std::function<void()> onDone();

    TemplatesController* m_controller;
    QVBoxLayout* m_column = nullptr;
    SectionHeaderWidget* m_header = nullptr;
    shared::OptionListViewItem m_list;
    shared::OptionsListWidget* m_listWidget = nullptr;
    std::vector<common::Subscription> m_subscriptions;
};

// Adds, edits or deletes one template; `onDone` after a save or a delete.
class TemplateDetailsPage : public shared::BasePage {
    Q_OBJECT
public:
    TemplateDetailsPage(std::optional<shared::TemplateViewItem> item, std::function<void()> onDone,
                        QWidget* parent = nullptr);
    ~TemplateDetailsPage() override;

    TemplateDetailsController& controller() { return *m_controller; }
    // Whether the page edits a stored template (and so offers "delete").
    bool isStored() const { return m_item.has_value() && m_item->id != 0; }
    shared::DesktopPopupMenu* menu() const { return m_menu; }
    void onSave();
    void onDelete();

private:
    std::optional<shared::TemplateViewItem> m_item;
    std::function<void()> m_onDone;
    TemplateDetailsController* m_controller;
    shared::DesktopPopupMenu* m_menu = nullptr;
};

}  // namespace networking
