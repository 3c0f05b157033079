#pragma once

#include <functional>
#include <optional>

#include <QLabel>
#include <QList>
#include <QPalette>
#include <QPixmap>
#include <QString>

#include "shared/icons/vector_icon.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/tap_area.h"

class QHBoxLayout;
class QVBoxLayout;

namespace crm {

class CrmTurningChevron;

// A text style's font and palette made once, for the many labels and
// entries of a page of fields that share it: `palette` (the palette of the
// widgets' class) with the style's text colours, and `base` in the
// background role when given.
struct CrmTextLook {
    QFont font;
    QPalette palette;
    static CrmTextLook of(const shared::TextStyle& style, QPalette palette, std::optional<QColor> base = std::nullopt);
    void applyTo(QWidget* widget) const;
};

// A field's value as one line, cut with an ellipsis at its width.
class CrmValueLabel : public QLabel {
    Q_OBJECT
public:
    explicit CrmValueLabel(QWidget* parent = nullptr);
    void setFullText(const QString& text);
    const QString& fullText() const { return m_full; }
    // One line of the font, whatever the text: the layout gives the width
    // (the label takes what it gets), so the text is not measured for it.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void elide();

    QString m_full;
    int m_fullWidth = -1;
};

// One field of a record page: the icon, the label in a fixed column and the
// value view; at the end a spinner while the field saves, else a down
// chevron when tapping opens a choice. A saving row ignores taps. The row
// is built once per field and follows its field in place.
class CrmFieldRow : public shared::TapArea {
    Q_OBJECT
public:
    struct Args {
        shared::IconBuilder icon = nullptr;
        QString label;
        QWidget* value = nullptr;
        bool saving = false;
        std::function<void()> onTap;
        bool chevron = false;
    };
    explicit CrmFieldRow(Args args, QWidget* parent = nullptr);

    // The icon of a custom field's type; the title icon for any type it does not know.
    static shared::IconBuilder iconOf(const QString& type);
    // A value as text: a blank or absent text shows `empty` muted, any other
    // text as it is, in medium weight.
    static QLabel* text(const std::optional<QString>& text, const QString& empty, QWidget* parent = nullptr);
    static void setText(QLabel* label, const std::optional<QString>& text, const QString& empty);

    void setSaving(bool saving);
    void setOnTap(std::function<void()> onTap);
    bool isSaving() const { return m_saving; }
    bool showsChevron() const;
    const QString& label() const { return m_labelText; }
    // A one-pixel line along the top, between this row and the one above.
    void setDividerAbove(bool divider);
    QWidget* valueView() const { return m_value; }
    // None until the row first saves.
    QWidget* spinner() const { return m_spinner; }
    shared::IconBuilder icon() const { return m_icon; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refreshEnd();

    shared::IconBuilder m_icon;
    QString m_labelText;
    QPixmap m_iconPixmap;
    bool m_dividerAbove = false;
    QHBoxLayout* m_end = nullptr;
    QWidget* m_value = nullptr;
    QWidget* m_spinner = nullptr;
    QWidget* m_chevron = nullptr;
    std::function<void()> m_onTap;
    bool m_chevronWanted;
    bool m_saving = false;
};

// A collapsible card of field rows: a header with the title ("Other" when
// it has none), the number of rows and a chevron that turns when open; when
// open the rows, the first 15 unless all are shown, and with more than 15 a
// footer "Show more (n)" or "Show less". The owner keeps the open and
// show-all state and flips it from the two actions. A section may be given
// its rows' count and their maker instead of the rows: it makes them when it
// first opens, so a closed section costs only its header.
class CrmFieldSection : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowLimit = 15;

    struct Args {
        QString title;
        QList<QWidget*> rows;
        bool expanded = true;
        std::function<void()> onToggle;
        bool showAll = false;
        std::function<void()> onShowMore;
        int limit = kRowLimit;
        // Instead of `rows`: makes the `count` rows when the section first opens.
        std::function<QList<QWidget*>()> makeRows;
        int count = 0;
    };
    explicit CrmFieldSection(Args args, QWidget* parent = nullptr);

    void setExpanded(bool expanded);
    void setShowAll(bool showAll);
    bool isExpanded() const { return m_expanded; }
    bool showsAll() const { return m_showAll; }

    QString title() const;
    QString countText() const;
    // The footer's text; empty without a footer.
    QString footerText() const;
    int rowCount() const { return m_count; }
    int shownRowCount() const;
    // The chevron's turn: 0 pointing down, 0.5 turned half a turn (open).
    qreal chevronTurn() const;
    QWidget* header() const { return m_header; }
    QWidget* footer() const { return m_footer; }
    // The rows made so far: none of a section given a maker until it first opens.
    const QList<QWidget*>& rows() const { return m_rows; }
    bool rowsMade() const { return !m_makeRows; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void place(const QList<QWidget*>& rows);

    QList<QWidget*> m_rows;
    std::function<QList<QWidget*>()> m_makeRows;
    int m_count = 0;
    QVBoxLayout* m_column = nullptr;
    QList<QWidget*> m_dividers;
    bool m_expanded;
    bool m_showAll;
    int m_limit;
    shared::TapArea* m_header = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_countText = nullptr;
    CrmTurningChevron* m_chevron = nullptr;
    shared::TapArea* m_footer = nullptr;
    QLabel* m_footerText = nullptr;
    CrmTurningChevron* m_footerArrow = nullptr;
    QWidget* m_border = nullptr;
};

}  // namespace crm
