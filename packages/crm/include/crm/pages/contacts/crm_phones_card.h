#pragma once

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QList>
#include <QWidget>

#include "common/result.h"
#include "crm_domain/modules/contacts/entities/crm_directory_entities.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace shared {
class AnimatedSwitch;
}

namespace crm {

class CrmSheetFrame;

// What the phone sheet was closed with: the number to keep ("+" and its
// digits), or none to remove the phone.
struct CrmPhoneSheetResult {
    bool isMain = false;
    std::optional<QString> number;
    bool operator==(const CrmPhoneSheetResult&) const = default;
};

struct CrmPhoneSheetArgs {
    bool onlyPhone = false;  // the record's only phone: the main one, for good
    QString mainLabel = QStringLiteral("Primary");
    std::optional<crm_domain::CrmContactPhoneEntity> phone;  // none: a new one
    bool showMainSwitch = true;
};

// Adds, changes or removes one phone number. A number is taken only with its
// country code ("+" or "00", then a digit from 1 to 9) and 7 to 15 digits;
// a national number ("0721 123 456") is refused before anything is sent.
class CrmPhoneSheet : public QWidget {
    Q_OBJECT
public:
    static const QString kHint;  // "+373 69 123 456"

    explicit CrmPhoneSheet(CrmPhoneSheetArgs args, QWidget* parent = nullptr);
    // Shows the sheet; its result, or none when it was dismissed.
    static QCoro::Task<std::optional<CrmPhoneSheetResult>> show(CrmPhoneSheetArgs args);

    // The typed text as it is stored ("+" and the digits after the prefix),
    // or the refusal's message.
    static common::Result<QString> numberOf(const QString& text);

    QLineEdit* field() const { return m_field; }
    QLabel* error() const { return m_error; }
    shared::AnimatedSwitch* mainSwitch() const { return m_switch; }
    QPushButton* saveButton() const { return m_save; }
    QWidget* removeButton() const { return m_remove; }
    CrmSheetFrame* frame() const { return m_frame; }

private:
    void save();
    void close(CrmPhoneSheetResult result);

    bool m_wasMain;
    bool m_isMain;
    CrmSheetFrame* m_frame = nullptr;
    QLineEdit* m_field = nullptr;
    QLabel* m_error = nullptr;
    shared::AnimatedSwitch* m_switch = nullptr;
    QPushButton* m_save = nullptr;
    QWidget* m_remove = nullptr;
};

struct CrmPhonesCardArgs {
    QList<crm_domain::CrmContactPhoneEntity> phones;
    bool busy = false;
    std::function<QCoro::Task<>(QList<crm_domain::CrmContactPhoneEntity>)> onChanged;
    QString mainLabel = QStringLiteral("Primary");
    bool single = false;  // at most one phone
};

// The "PHONES" card of a record page: each number with its main mark and a
// call button, and "+ Add phone". A tap on a number opens the phone sheet;
// the card hands the whole new list to its owner, which saves it and passes
// the list back. It keeps exactly one main number.
class CrmPhonesCard : public QWidget {
    Q_OBJECT
public:
    using Phones = QList<crm_domain::CrmContactPhoneEntity>;

    explicit CrmPhonesCard(CrmPhonesCardArgs args, QWidget* parent = nullptr);
    void setArgs(CrmPhonesCardArgs args);
    const CrmPhonesCardArgs& args() const { return m_args; }

    // The list after the sheet answered `result` for the phone at `index`
    // (none: a new phone); none when nothing changes.
    static std::optional<Phones> applied(const Phones& phones, std::optional<int> index,
                                         const CrmPhoneSheetResult& result);
    // Whether the phone at `index` (none: a new one) is, or will be, the only one.
    static bool onlyPhone(const Phones& phones, std::optional<int> index);

    QList<QWidget*> rows() const { return m_rows; }
    QWidget* callButton(int row) const;
    QWidget* addButton() const { return m_add; }
    QLabel* emptyLine() const { return m_empty; }
    QWidget* spinner() const { return m_spinner; }

    // Opens the sheet for the phone at `index`, or for a new one.
    QCoro::Task<> edit(std::optional<int> index);

private:
    void refresh();

    CrmPhonesCardArgs m_args;
    QWidget* m_spinner = nullptr;
    QLabel* m_empty = nullptr;
    QWidget* m_list = nullptr;
    QList<QWidget*> m_rows;
    QWidget* m_add = nullptr;
};

}  // namespace crm
