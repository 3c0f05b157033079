#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QListView>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QWidget>

#include "common/stream.h"
#include "networking/pages/relationships/reminders/keyed_list_model.h"
#include "networking/view_items/form_items.h"
#include "networking/view_items/section_items.h"
#include "networking/view_items/view_items.h"

class QHBoxLayout;
class QScrollArea;
class QStackedLayout;
class QVariantAnimation;

namespace shared {
class BouncingWidget;
class ButtonWidget;
}  // namespace shared

namespace networking {

class CategoryRemindersListWidget;
class YourRemindersSectionWidget;

// A section's white box with curved corners and a soft shadow: the home
// sections' frame.
class HomeBoxWidget : public QWidget {
    Q_OBJECT
public:
    explicit HomeBoxWidget(QWidget* content, QWidget* parent = nullptr);
    QWidget* content() const { return m_content; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_content;
};

// A band that sweeps a light highlight from left to right over whatever its
// owner paints: the loading placeholders. It repaints only its own
// rectangle, takes its pace from the motion settings and stands still while
// animations are disabled.
class ShimmerWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSweepMs = 1200;
    explicit ShimmerWidget(QWidget* parent = nullptr);

    // The highlight's place, 0..1 across the band; -1 when standing still.
    qreal phase() const { return m_phase; }
    bool isSweeping() const;
    int paints() const { return m_paints; }

protected:
    // The placeholder's blank shapes, in this widget's coordinates.
    virtual QList<QRectF> shapes() const = 0;
    virtual qreal shapeRadius() const { return 12; }
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void followMotion();

    QVariantAnimation* m_sweep;
    qreal m_phase = -1;
    int m_paints = 0;
};

// The placeholder of a section header: a bar taking the width and the
// view-all button's box beside it, inset by 24.
class SectionHeaderPlaceholderWidget : public ShimmerWidget {
    Q_OBJECT
public:
    explicit SectionHeaderPlaceholderWidget(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    QList<QRectF> shapes() const override;
};

// The home list's loading placeholder: three section headers, each over a
// box of reminder rows.
class HomePlaceholderWidget : public ShimmerWidget {
    Q_OBJECT
public:
    explicit HomePlaceholderWidget(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    QList<QRectF> shapes() const override;
};

// Five blank cards, half the page width each, 148 high: the suggestions
// while there are none.
class SuggestionsSectionPlaceholderWidget : public ShimmerWidget {
    Q_OBJECT
public:
    explicit SuggestionsSectionPlaceholderWidget(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    QList<QRectF> shapes() const override;
};

// One progress card: the icon, the value in bold with the added count
// after it, the title below.
class ProgressCardWidget : public QWidget {
    Q_OBJECT
public:
    explicit ProgressCardWidget(QWidget* parent = nullptr);
    void setItem(const ProgressCardViewItem& item);
    const ProgressCardViewItem& item() const { return m_item; }
    // " -" for 0, "+3" for 3, nothing without a count.
    static QString addedText(const std::optional<qint64>& change);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ProgressCardViewItem m_item;
};

// The strip of progress cards, scrolling sideways; nothing while there are
// no cards. A tap opens the progress page when the summary is held (then
// runs `onTap`); without it the tap does nothing.
class ProgressHorizontalWidget : public QWidget {
    Q_OBJECT
public:
    explicit ProgressHorizontalWidget(std::function<void()> onTap, QWidget* parent = nullptr);
    // Shows `cards`, reusing the card widgets.
    void setCards(const QList<ProgressCardViewItem>& cards);
    QList<ProgressCardWidget*> cards() const;
    QWidget* row() const { return m_row; }
    void onCardTap();

private:
    std::function<void()> m_onTap;
    QScrollArea* m_scroll;
    QWidget* m_row;
    QHBoxLayout* m_rowLayout;
    QList<shared::BouncingWidget*> m_cards;
};

// The add card: a scan icon in a tinted circle over the "add_contact"
// button. While the glow is on, the button's box casts a soft shadow that
// swells and fades continuously, one second each way; only that rectangle
// repaints, and it stands still while animations are disabled. A tap on the
// card runs `onTap` then `onAdd`; the button runs `onAdd` only.
class ScanAddCardWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGlowMs = 1000;
    ScanAddCardWidget(bool glow, std::function<void()> onAdd, std::function<void()> onTap, QWidget* parent = nullptr);

    void setGlow(bool glow);
    bool glow() const { return m_glow; }
    shared::ButtonWidget* button() const { return m_button; }
    // The glow's spread factor (0..5) and the animation's progress (0..1).
    qreal animation() const { return m_value; }
    bool isAnimating() const;
    QRect glowRect() const;
    int paints() const { return m_paints; }
    QRect lastPaintRect() const { return m_lastPaint; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void followMotion();

    bool m_glow;
    std::function<void()> m_onAdd;
    std::function<void()> m_onTap;
    shared::ButtonWidget* m_button;
    QWidget* m_icon;
    QVariantAnimation* m_animation;
    qreal m_value = 0;
    qreal m_progress = 0;
    int m_paints = 0;
    QRect m_lastPaint;
    bool m_pressed = false;
};

using SuggestionRowsModel = KeyedListModel<ContactViewItem>;

// Paints a suggestion card: the "crm" or "new_key" tag, the avatar (the
// initials, else a person in a tinted circle), the name ("-" for a missing
// first name) and the job title or "no_company_info". The texts are kept
// per card width and row revision.
class RelationshipItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    static QString nameLine(const ContactViewItem& contact);
    static QString jobLine(const ContactViewItem& contact);
    static QString tagKey(const ContactViewItem& contact);
    void setCardSize(QSize size) { m_size = size; }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    qsizetype cachedRows() const { return m_cache.size(); }

private:
    struct Layout {
        QString name;
        QString job;
        QString initials;
    };
    const Layout& layoutOf(const QModelIndex& index, int width) const;
    QSize m_size{180, 148};
    mutable RowLayoutCache<Layout> m_cache;
};

// The relationships strip: the add card, then the suggestions (the CRM and
// recently added contacts that are not in the user's network yet) as one
// sideways list, or the placeholder while there are none. A suggestion's tap
// runs `onTap` and opens the contact form filled with it; the add card opens
// the add menu.
class RelationshipsSectionWidget : public QWidget {
    Q_OBJECT
public:
    RelationshipsSectionWidget(bool glow, std::function<void()> onTap, QWidget* parent = nullptr);

    void setGlow(bool glow);
    // The two entries of the add menu, in order.
    static QList<SimpleMenuItemViewItem> addMenuItems();
    void addContact();

    ScanAddCardWidget* addCard() const { return m_add; }
    QListView* suggestions() const { return m_list; }
    SuggestionRowsModel* model() const { return m_model; }
    QWidget* placeholder() const { return m_placeholder; }
    bool showsPlaceholder() const;
    QWidget* row() const { return m_row; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void update();
    void place();

    std::function<void()> m_onTap;
    QWidget* m_row;
    ScanAddCardWidget* m_add;
    SuggestionRowsModel* m_model;
    RelationshipItemDelegate* m_delegate;
    QListView* m_list;
    QWidget* m_placeholder;
    QStackedLayout* m_stack;
    common::Subscription m_crm;
    common::Subscription m_recent;
    common::Subscription m_mine;
};

// The recent section: a box over the first five recent contacts.
class RecentSectionWidget : public QWidget {
    Q_OBJECT
public:
    RecentSectionWidget(std::function<void(const ContactViewItem&)> onTap, QWidget* parent = nullptr);
    CategoryRemindersListWidget* list() const { return m_list; }
    QWidget* box() const { return m_box; }

private:
    CategoryRemindersListWidget* m_list;
    QWidget* m_box;
};

}  // namespace networking
