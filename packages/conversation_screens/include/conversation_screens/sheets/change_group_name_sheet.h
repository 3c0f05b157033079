#pragma once

#include <functional>

#include <qcoro/qcorotask.h>
#include <QWidget>

class QLineEdit;

namespace conversation {

namespace sheets {
class SheetFrame;
}

// Edits a group's name and hands the trimmed name to `onSave`, which answers
// whether the rename succeeded: on true the sheet closes, on false it stays
// with the typed name. The name holds at most 80 characters.
class ChangeGroupNameSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxLength = 80;
    using OnSave = std::function<QCoro::Task<bool>(QString)>;

    ChangeGroupNameSheet(QString title, OnSave onSave, QWidget* parent = nullptr);

    QLineEdit* nameField() const { return m_field; }
    QWidget* saveButton() const { return m_save; }
    QWidget* handle() const;
    bool saving() const { return m_saving; }
    QString _name() const;
    bool _canSave() const;

private:
    QCoro::Task<> _save();
    void setSaving(bool saving);
    void refresh();

    QString m_title;
    OnSave m_onSave;
    sheets::SheetFrame* m_frame;
    QLineEdit* m_field;
    QWidget* m_save;
    bool m_saving = false;
};

}  // namespace conversation
