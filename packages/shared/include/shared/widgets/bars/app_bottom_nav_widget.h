#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QPointer>
#include <QVariant>
#include <QWidget>

class QLineEdit;
class QTimer;
class QVariantAnimation;
class QStackedLayout;

namespace shared {

// One tab of the bottom bar.
struct AppBottomNavItem {
    // Builds the tab's icon; called with whether this tab is the selected one.
    std::function<QWidget*(bool active, QWidget* parent)> iconBuilder;
    QString labelKey;  // translation key of the label
    int badge = 0;     // no badge at 0 or less
    // Identity of what the badge counts; a change of it bounces the badges.
    std::optional<QVariant> badgeSignature;
};

struct AppBottomNavArgs {
    QList<AppBottomNavItem> items;  // not empty
    int selectedIndex = 0;
    std::function<void(int index)> onTabChange;
    bool hideOnKeyboard = true;
    // When given, the search button shows; debounced text changes come here.
    std::function<void(const QString& text)> onSearchChanged;
    std::function<void(bool searchMode)> onSearchToggled;
    std::optional<QString> searchHintKey;
};

namespace bottom_nav {
// The badge text: the count up to 99, "99+" above; empty when nothing shows.
QString badgeText(int count);
// The badge's scale at `t` (0..1) of its 450 ms bounce: 1 to 1.3 with an
// ease-out over the first 35 %, back to 1 with an elastic ease-out after.
qreal badgeScale(qreal t);
// Whether replacing `before` by `after` bounces the badges at once.
bool shouldBounce(const QList<AppBottomNavItem>& before, const QList<AppBottomNavItem>& after);
// The tab padding left and right in design units: 18 up to four tabs, else 12.
qreal tabSidePadding(int itemCount);
}  // namespace bottom_nav

class BottomNavTab;

// The pill of tabs at the bottom of phone layouts, with count badges that
// pulse while anything is unread and an optional search row. The selected
// tab follows the caller: a tap reports onTabChange; the caller calls
// setArgs with the new selectedIndex. Left and Right keys move between tabs.
class AppBottomNavWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBounceMs = 450;
    static constexpr int kPulseRestMs = 2000;
    static constexpr int kTabChangeMs = 500;
    static constexpr int kSwitchMs = 300;

    explicit AppBottomNavWidget(AppBottomNavArgs args, QWidget* parent = nullptr);
    ~AppBottomNavWidget() override;

    // The space (84h) that pages leave free under their content for the bar.
    static qreal height();

    // Rebuilds with new parameters; bounces the badges when they changed.
    void setArgs(AppBottomNavArgs args);
    const AppBottomNavArgs& args() const { return m_args; }

    // Opens the search when closed, closes it when open.
    void toggleSearch();
    bool searchMode() const { return m_searchMode; }

    // The bottom inset the on-screen keyboard takes (0 when none). The bar
    // follows the input method; platforms that report the keyboard otherwise
    // call setKeyboardHeight.
    int keyboardHeight() const { return m_keyboardHeight; }
    void setKeyboardHeight(int height);

    // State for tests and the page: the active tab, whether a bounce runs,
    // whether the next pulse is waiting.
    int activeIndex() const;
    bool isBouncing() const;
    // True for kTabChangeMs after a tab change: taps on tabs are ignored then.
    bool isChangingTab() const;
    bool isPulseWaiting() const;
    qreal badgeScaleNow() const { return m_badgeScale; }
    QList<BottomNavTab*> tabs() const { return m_tabs; }
    QLineEdit* searchField() const { return m_searchField; }
    QWidget* searchButton() const { return m_searchButton; }

    QSize sizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void build();
    QWidget* buildTabs();
    QWidget* buildSearchRow();
    QWidget* buildSearchButton(QWidget* parent);
    void updateVisibility();
    void tapTab(int index);
    void startBounce();
    void onBounceFinished();
    bool anyBadge() const;
    // The widest label: the room every tab's label has while it is active.
    qreal labelRoom() const;

    AppBottomNavArgs m_args;
    bool m_searchMode = false;
    int m_keyboardHeight = 0;
    int m_activeIndex = 0;
    qint64 m_tabChangeEndsAt = 0;
    qreal m_badgeScale = 1.0;
    QPointer<QVariantAnimation> m_bounce;
    QTimer* m_pulseTimer = nullptr;
    QTimer* m_debounce = nullptr;
    QWidget* m_content = nullptr;
    QList<BottomNavTab*> m_tabs;
    QLineEdit* m_searchField = nullptr;
    QWidget* m_searchButton = nullptr;
    QString m_searchText;
};

// One tab: the icon with its badge, and the label beside it while active.
class BottomNavTab : public QWidget {
    Q_OBJECT
public:
    BottomNavTab(const AppBottomNavItem& item, bool active, qreal sidePadding, QWidget* parent);

    bool isActive() const { return m_active; }
    void setActive(bool active, bool animated);
    QString badgeText() const;
    QString label() const { return m_label; }
    qreal sidePadding() const { return m_sidePadding; }
    void setBadgeScale(qreal scale);
    // The room the label takes beside the icon while the tab is active, at
    // least the label's own width: the bar gives every tab the widest
    // label's room, so that the pill keeps its width whichever tab is active
    // and a tab change moves no tab outside the two that change.
    void setLabelRoom(qreal room);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    std::function<void()> onTap;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void rebuildIcon();
    void placeChildren();
    qreal iconLeft() const;
    QSizeF iconSize() const;

    AppBottomNavItem m_item;
    QString m_label;
    bool m_active;
    qreal m_growth;  // 0 inactive .. 1 grown into the labelled pill
    qreal m_sidePadding;
    qreal m_badgeScale = 1.0;
    qreal m_labelRoom = 0;
    QWidget* m_icon = nullptr;
    QPointer<QVariantAnimation> m_anim;
};

}  // namespace shared
