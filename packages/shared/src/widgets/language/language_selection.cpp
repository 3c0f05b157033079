/*
 * Offers the choice of interface language in two forms: a sheet that acts on the first tap, and a
 * page that only marks a card until the choice is saved. Both take their entries from one fixed
 * list and build the shown names the same way. The sheet's rows and the page's cards are kept in
 * list order, so an index means the same language in the list, the widgets and the key handling.
 * Each form closes itself through the router and reports the chosen code to a callback.
 */
#include "shared/widgets/language/language_selection.h"

#include <algorithm>

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/popups/desktop_sheet_dialog.h"
#include "shared/screens/base_view.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "shared/widgets/controls/choice_keys.h"
#include "shared/widgets/controls/controls_focus.h"
#include "widgets/widget_parts.h"

namespace shared {

namespace {
constexpr QRgb kSheetSurface = 0xFFF4F6F8;
constexpr QRgb kHandleBorder = 0xFFE3E8EE;
const QRgb kCloseIcon = shared::AppColors::foreground.s3.rgba();
const QRgb kRowText = shared::AppColors::secondary.s2.rgba();
constexpr QRgb kCardSurface = 0xFFF4F8F7;
constexpr QRgb kCardBorder = 0xFF0D9488;

// A painted box with a fill, a corner radius and an optional border.
class RoundedBox : public QWidget {
public:
    RoundedBox(QColor fill, qreal radius, QWidget* parent = nullptr)
        : QWidget(parent), m_fill(fill), m_radius(radius) {}
    void setBorder(std::optional<QColor> border) {
        m_border = border;
        update();
    }
    // A widget kept in the top-right corner, `inset` from both edges.
    void setCornerWidget(QWidget* corner, int inset) {
        // The box only positions the corner widget and does not take it over as a child or delete
        // a former one. Passing the same widget again simply places it anew.
        m_corner = corner;
        m_inset = inset;
        placeCorner();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(m_border ? QPen(*m_border, 1) : Qt::NoPen);
        p.setBrush(m_fill);
        // The half-pixel inset centres the one-pixel border inside the widget: a box 100 wide is
        // drawn from 0.5 to 99.5, so the stroke is not cut at the edges.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
    }
    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        placeCorner();
    }

private:
    void placeCorner() {
        // The guarded pointer turns null when the corner widget is deleted, so a later resize does
        // nothing here.
        if (!m_corner) return;
        m_corner->adjustSize();
        // The size has to be adjusted first because x depends on it: a box 160 wide with inset 12
        // and a corner 24 wide gives x = 124.
        m_corner->move(width() - m_inset - m_corner->width(), m_inset);
        // Keeps the corner widget above siblings that overlap it.
        m_corner->raise();
    }

    QPointer<QWidget> m_corner;
    int m_inset = 0;
    QColor m_fill;
    qreal m_radius;
    std::optional<QColor> m_border;
};

// A white language row; the whole card takes presses.
class LanguageRow : public RoundedBox {
public:
    // The mark is fixed at construction: it picks the icon here and is only read afterwards. The
    // object name carries the language code, by which the sheet finds the row again.
    LanguageRow(const QString& code, const QString& text, bool marked, std::function<void()> onTap, QWidget* parent)
        : RoundedBox(Qt::white, units::r(12), parent), m_onTap(std::move(onTap)), m_marked(marked) {
        setObjectName(QStringLiteral("languageRow_") + code);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        auto* row = new QHBoxLayout(this);
        const int pad = qRound(units::h(16));
        row->setContentsMargins(pad, pad, pad, pad);
        row->setSpacing(qRound(units::w(12)));
        const VectorIcon mark = marked ? AppIcons::circleCheckedBlue() : AppIcons::unselectCircle();
        row->addWidget(mark.widget(this));
        auto* label = new QLabel(text, this);
        TextStyles::medium.style(QColor(kRowText), 16).applyTo(label);
        row->addWidget(label, 1);
    }
    bool marked() const { return m_marked; }

protected:
    void paintEvent(QPaintEvent* e) override {
        RoundedBox::paintEvent(e);
        // The ring goes over the finished box and appears only with focus, which is why both focus
        // events ask for a repaint.
        if (!hasFocus()) return;
        QPainter p(this);
        paintFocusRing(p, QRectF(rect()), units::r(12));
    }
    void focusInEvent(QFocusEvent* e) override {
        RoundedBox::focusInEvent(e);
        update();
    }
    void focusOutEvent(QFocusEvent* e) override {
        RoundedBox::focusOutEvent(e);
        update();
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        // Dragging off the row before letting go cancels the tap, since a release outside its
        // bounds is dropped.
        if (rect().contains(e->position().toPoint()) && m_onTap) m_onTap();
    }
    void keyPressEvent(QKeyEvent* e) override {
        if (widget_parts::isPressKey(e) && m_onTap) {
            m_onTap();
            return;
        }
        // Other keys get the default treatment, which leaves them for the parent widget.
        QWidget::keyPressEvent(e);
    }

private:
    std::function<void()> m_onTap;
    bool m_marked;
};

class SheetHandle : public QWidget {
public:
    explicit SheetHandle(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("dragHandle"));
        // The bar takes the upper 5 units and the remaining 8 are blank space below it.
        setFixedHeight(qRound(units::h(5) + units::h(8)));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal w = units::h(36);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(kHandleBorder));
        // Centres the bar across the sheet: a width of 360 with a bar of 36 starts it at 162.
        p.drawRoundedRect(QRectF((width() - w) / 2, 0, w, units::h(5)), units::r(3), units::r(3));
    }
};
}  // namespace

// The order matters: rows, cards and key positions are matched to these entries by index. The
// second string is a translation key, not a name to show.
const QList<std::pair<QString, QString>>& selectableLanguages() {
    static const QList<std::pair<QString, QString>> languages{{QStringLiteral("en"), QStringLiteral("english")},
                                                              {QStringLiteral("ro"), QStringLiteral("romanian")},
                                                              {QStringLiteral("ru"), QStringLiteral("russian")}};
    return languages;
}

// Gives the translated name followed by the language's own name, so Romanian seen from an English
// interface becomes "Romanian (Română)". When both are the same apart from letter case, the
// translated name stands alone.
QString languageChoiceName(const QString& code, const QString& nameKey) {
    const QString translated = shared::tr(nameKey);
    // English's own name without the country that Qt's locale data adds ("American English").
    const QLocale locale(code);
    QString own = locale.language() == QLocale::English ? QLocale::languageToString(QLocale::English)
                                                        : locale.nativeLanguageName();
    // Must come before the capital letter is set, because an empty string has no first character
    // to change.
    if (own.isEmpty()) return translated;
    own[0] = own[0].toUpper();
    if (own.compare(translated, Qt::CaseInsensitive) == 0) return translated;
    return translated + QStringLiteral(" (") + own + u')';
}

// ---- SelectLanguageButtonWidget ----

SelectLanguageButtonWidget::SelectLanguageButtonWidget(const QString& languageCode, std::function<void()> onTap,
                                                       QWidget* parent)
    : QWidget(parent), m_text(languageCode.toUpper()) {
    setObjectName(QStringLiteral("selectLanguageButton"));
    QColor fill = QColor::fromRgba(0xFF080808);
    // The alpha makes the dark fill 8 percent opaque, so the pill tints whatever lies behind it.
    fill.setAlphaF(0.08);
    auto* pill = new RoundedBox(fill, units::r(100));
    auto* l = new QHBoxLayout(pill);
    l->setContentsMargins(qRound(units::h(10)), qRound(units::h(4)), qRound(units::h(10)), qRound(units::h(4)));
    m_label = new QLabel(m_text, pill);
    TextStyles::medium.style(QColor(Qt::black), 14).applyTo(m_label);
    l->addWidget(m_label);
    // The tap wrapper gets the pill as its content and is the only item in the outer layout, so
    // the label is reached through the stored pointer when the language changes.
    m_tap = new BouncingWidget(pill, std::move(onTap), true, this);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_tap);
}

QString SelectLanguageButtonWidget::shownText() const { return m_text; }

// Changes the stored text and the label together, so shownText() keeps agreeing with what is on
// screen.
void SelectLanguageButtonWidget::setLanguage(const QString& languageCode) {
    m_text = languageCode.toUpper();
    m_label->setText(m_text);
}

// ---- LanguageSheet ----

LanguageSheet::LanguageSheet(const QString& currentLanguage, std::function<void(const QString&)> onSelect,
                             QWidget* parent)
    : QWidget(parent), m_current(currentLanguage), m_onSelect(std::move(onSelect)) {
    setObjectName(QStringLiteral("languageSheet"));
    auto* column = new QVBoxLayout(this);
    const int side = qRound(units::h(12));
    column->setContentsMargins(side, qRound(units::h(8)), side, qRound(units::h(16)));
    column->setSpacing(0);
    m_handle = new SheetHandle(this);
    column->addWidget(m_handle);

    auto* header = new QWidget(this);
    header->setFixedHeight(qRound(units::h(48)));
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(qRound(units::h(8)), 0, 0, 0);
    auto* title = new QLabel(shared::tr(QStringLiteral("change_language")), header);
    title->setObjectName(QStringLiteral("languageSheetTitle"));
    TextStyles::bold.style(AppColors::foreground.s1, 18).applyTo(title);
    headerRow->addWidget(title, 1);
    auto* closeBox = new QWidget;
    closeBox->setFixedSize(qRound(units::h(44)), qRound(units::h(44)));
    auto* closeLayout = new QVBoxLayout(closeBox);
    closeLayout->setContentsMargins(0, 0, 0, 0);
    closeLayout->addWidget(AppIcons::closeThin({.color = QColor::fromRgba(kCloseIcon), .width = units::h(20)}).widget(),
                           0, Qt::AlignCenter);
    // Closing this way pops the sheet without calling the selection callback, so the language
    // stays as it was.
    m_close = new BouncingWidget(
        closeBox, [this] { AppRouter::pop(this); }, true, header);
    m_close->setObjectName(QStringLiteral("languageSheetClose"));
    headerRow->addWidget(m_close);
    column->addWidget(header);
    column->addSpacing(qRound(units::h(4)));

    for (const auto& [code, key] : selectableLanguages()) {
        // The tap handler keeps its own copy of the code, as the loop's names end with each pass.
        const QString c = code;
        auto* row = new LanguageRow(
            code, languageChoiceName(code, key), code == m_current, [this, c] { tapRow(c); }, this);
        // Space before and after each row adds up to 8 units between neighbours but leaves 4 at
        // the ends.
        column->addSpacing(qRound(units::h(4)));
        column->addWidget(row);
        column->addSpacing(qRound(units::h(4)));
        m_rows << row;
    }
    // The rows are handed over as a function that returns the present list. An index becomes a
    // code through the language list, which works because the rows were added in that order.
    // Keyboard choice thus ends in the same tapRow() as a press.
    m_keys = ChoiceKeys::forRows(
        this, [this] { return m_rows; }, [this](int index) { tapRow(selectableLanguages().at(index).first); });
}

// Finds the row by its object name; an unknown code gives false. The cast relies on the list
// holding nothing but LanguageRow objects.
bool LanguageSheet::isMarked(const QString& code) const {
    for (QWidget* row : m_rows)
        if (row->objectName() == QStringLiteral("languageRow_") + code) return static_cast<LanguageRow*>(row)->marked();
    return false;
}

void LanguageSheet::tapRow(const QString& code) {
    // The sheet closes first; the callback runs only for another language.
    const auto onSelect = m_onSelect;
    // The comparison, like the copy of the callback, is made before the pop, so neither needs a
    // member of the sheet afterwards. Tapping the current language just closes the sheet.
    const bool changed = code != m_current;
    AppRouter::pop(this);
    if (changed && onSelect) onSelect(code);
}

bool LanguageSheet::event(QEvent* e) {
    // The drag handle is hidden while the sheet is shown as a desktop dialog. That can change when
    // the sheet gets another parent, so it is checked then as well as on showing.
    if (e->type() == QEvent::ParentChange || e->type() == QEvent::Show)
        m_handle->setVisible(!DesktopSheetDialog::isShown(this));
    // The sheet opens with the keys on the current language.
    if (e->type() == QEvent::Show) {
        const QList<std::pair<QString, QString>>& languages = selectableLanguages();
        const auto current = std::find_if(languages.begin(), languages.end(),
                                          [this](const auto& language) { return language.first == m_current; });
        // The iterator distance is the row index: "ru" gives 2. A current language outside the
        // list puts the keys on the first row.
        m_keys->moveTo(current == languages.end() ? 0 : int(current - languages.begin()));
    }
    return QWidget::event(e);
}

void LanguageSheet::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool dialog = DesktopSheetDialog::isShown(this);
    const qreal radius = dialog ? DesktopSheetDialog::kRadius : units::r(16);
    QPainterPath path;
    // Outside a dialog the shape reaches one radius below the widget, which cuts off its lower
    // corners and leaves the bottom edge straight. With height 400 and radius 16 it ends at 416.
    // In a dialog all four corners stay round.
    path.addRoundedRect(dialog ? QRectF(rect()) : QRectF(rect()).adjusted(0, 0, 0, radius), radius, radius);
    p.fillPath(path, QColor::fromRgba(kSheetSurface));
}

// ---- ChangeLanguagePage ----

ChangeLanguagePage::ChangeLanguagePage(std::function<void(const QString&)> onSave, const QString& currentLanguage,
                                       QWidget* parent)
    : QWidget(parent), m_onSave(std::move(onSave)), m_current(currentLanguage) {
    setObjectName(QStringLiteral("changeLanguagePage"));
    for (const auto& [code, key] : selectableLanguages()) {
        LanguageViewItem item;
        item.code = code;
        item.name = languageChoiceName(code, key);
        item.flag = code == QLatin1String("en") ? AppIcons::en() : AppIcons::getFlag(code);
        // If the current language is not in the list, no item is selected and the page opens
        // without a marked card.
        item.isSelected = code == currentLanguage;
        m_languages << item;
    }
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* view = new BaseView([this](QWidget* context) {
        auto* content = new QWidget(context);
        auto* grid = new QGridLayout(content);
        grid->setContentsMargins(0, qRound(units::h(24)), 0, qRound(units::h(24)));
        grid->setSpacing(12);
        // Cards are appended in the order of the languages, because select() uses one index for
        // both lists.
        for (int i = 0; i < m_languages.size(); ++i) {
            const LanguageViewItem& item = m_languages[i];
            auto* card = new RoundedBox(QColor::fromRgba(kCardSurface), units::r(20));
            auto* column = new QVBoxLayout(card);
            column->setContentsMargins(0, qRound(units::h(16)), 0, 0);
            column->setSpacing(0);
            auto* flag = new QLabel(card);
            const int side = qRound(units::h(80));
            flag->setPixmap(VectorIcon(item.flag.relativePath(), std::nullopt, std::nullopt).roundPixmap(side, 2));
            flag->setFixedSize(side, side);
            column->addWidget(flag, 0, Qt::AlignHCenter);
            auto* name = new QLabel(item.name, card);
            name->setAlignment(Qt::AlignCenter);
            name->setContentsMargins(0, qRound(units::h(8)), 0, qRound(units::h(8)));
            TextStyles::bold.style(AppColors::foreground.s1, 14).applyTo(name);
            column->addWidget(name);
            column->addStretch(1);
            // The mark is left out of the column layout, since the card itself keeps it in the
            // corner. Its object name is how select() finds it later.
            auto* mark = new VectorIconWidget(AppIcons::circleUncheckedIcon(), card);
            mark->setObjectName(QStringLiteral("languageMark"));
            card->setCornerWidget(mark, qRound(units::h(12)));
            // Copied so that the handler holds the code itself and not a reference to the list
            // item.
            const QString code = item.code;
            auto* tap = new BouncingWidget(card, [this, code] { select(code); });
            tap->setObjectName(QStringLiteral("languageCard_") + code);
            // Room for the 80-unit flag, the 16-unit top margin and 60 units for the name below.
            tap->setMinimumHeight(qRound(units::h(80) + units::h(16) + units::h(60)));
            // Two cards to a line: indexes 0, 1 and 2 go to row 0 column 0, row 0 column 1 and row
            // 1 column 0.
            grid->addWidget(tap, i / 2, i % 2);
            m_cards << tap;
        }
        return content;
    });
    outer->addWidget(view);
    select(QString());  // draws the marks of the state the page was built with
}

// Moves the selection to one code and redraws every card to match. An empty code leaves the
// selection alone and only redraws. The callback is not involved: a choice is reported on saving.
void ChangeLanguagePage::select(const QString& code) {
    if (!code.isEmpty())
        for (auto& item : m_languages) item.isSelected = item.code == code;
    for (int i = 0; i < m_cards.size(); ++i) {
        // Both casts rely on how the page was built: each entry is a tap wrapper whose child is a
        // RoundedBox.
        auto* tap = static_cast<BouncingWidget*>(m_cards[i]);
        auto* card = static_cast<RoundedBox*>(tap->child());
        const bool selected = m_languages[i].isSelected;
        card->setBorder(selected ? std::optional<QColor>(QColor::fromRgba(kCardBorder)) : std::nullopt);
        auto* mark = card->findChild<VectorIconWidget*>(QStringLiteral("languageMark"));
        mark->setIcon(selected ? AppIcons::circleChecked() : AppIcons::circleUncheckedIcon());
        // Placed again after the icon change, since placing also adjusts the mark to its current
        // size.
        card->setCornerWidget(mark, qRound(units::h(12)));
    }
}

// Reports the selected code, or the initial language when nothing is selected. Unlike the sheet,
// it calls back even if the language is unchanged, and does so before the page is popped.
void ChangeLanguagePage::onSaveLanguage() {
    QString code = m_current;
    for (const auto& item : m_languages)
        if (item.isSelected) {
            code = item.code;
            break;
        }
    if (m_onSave) m_onSave(code);
    AppRouter::pop(this);
}

}  // namespace shared
