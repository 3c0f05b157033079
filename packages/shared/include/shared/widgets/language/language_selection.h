#pragma once

#include <functional>

#include <QList>
#include <QWidget>

#include "shared/framework/view_models.h"
#include "shared/icons/vector_icon.h"

class QLabel;

namespace shared {

class ChoiceKeys;

// One language of ChangeLanguagePage.
struct LanguageViewItem : BaseViewItem {
    QString code;  // "en", "ro", "ru"
    QString name;  // translated when the item is built
    VectorIcon flag;
    bool isSelected = false;
};

// The languages the interface can be switched to, in order: (code, name key).
const QList<std::pair<QString, QString>>& selectableLanguages();
// A language as a chooser lists it: its name in the interface language and,
// where that differs, its own name too ("Engleză (English)"), so that a
// person who switched by mistake finds the way back.
QString languageChoiceName(const QString& code, const QString& nameKey);

// A small pill with the current language code in capitals; a tap calls onTap.
class SelectLanguageButtonWidget : public QWidget {
    Q_OBJECT
public:
    SelectLanguageButtonWidget(const QString& languageCode, std::function<void()> onTap, QWidget* parent = nullptr);
    QString shownText() const;
    QWidget* tapTarget() const { return m_tap; }
    // Shows another language in place.
    void setLanguage(const QString& languageCode);

private:
    QWidget* m_tap;
    QLabel* m_label;
    QString m_text;
};

// The list sheet of the languages: a tap on a row closes the sheet and, when
// the row is not the current language, reports its code. The keys start on
// the current language; Up and Down move, Enter or Space chooses. Shown by
// its caller through AppRouter::showSheet.
class LanguageSheet : public QWidget {
    Q_OBJECT
public:
    LanguageSheet(const QString& currentLanguage, std::function<void(const QString&)> onSelect,
                  QWidget* parent = nullptr);

    QList<QWidget*> rows() const { return m_rows; }
    QWidget* closeButton() const { return m_close; }
    QWidget* handle() const { return m_handle; }
    // Whether the row of `code` carries the check mark.
    bool isMarked(const QString& code) const;

protected:
    void paintEvent(QPaintEvent*) override;
    bool event(QEvent* e) override;

private:
    void tapRow(const QString& code);

    QString m_current;
    std::function<void(const QString&)> m_onSelect;
    QList<QWidget*> m_rows;
    QWidget* m_close;
    QWidget* m_handle;
    ChoiceKeys* m_keys = nullptr;
};

// A grid of flag cards with a pending choice; the host confirms it through
// onSaveLanguage(), which reports the code and closes the top route.
class ChangeLanguagePage : public QWidget {
    Q_OBJECT
public:
    ChangeLanguagePage(std::function<void(const QString&)> onSave, const QString& currentLanguage,
                       QWidget* parent = nullptr);

    const QList<LanguageViewItem>& languages() const { return m_languages; }
    QList<QWidget*> cards() const { return m_cards; }
    void onSaveLanguage();

private:
    void select(const QString& code);

    std::function<void(const QString&)> m_onSave;
    QString m_current;
    QList<LanguageViewItem> m_languages;
    QList<QWidget*> m_cards;
};

}  // namespace shared
