#pragma once

#include <functional>

#include <QList>
#include <QString>
#include <QWidget>

class QLineEdit;

namespace crm {

// One mode of the composer: its label and hint (shown as given) and whether
// it writes a note.
struct CrmComposerMode {
    QString label;
    QString hint;
    bool note = false;
};

// The composer under a conversation: the mode chips (the first selected), a
// text field whose hint is the mode's (on pale yellow for a note), an attach
// and a send button. The CRM sends nothing yet: both buttons say so and keep
// what was typed.
class CrmComposer : public QWidget {
    Q_OBJECT
public:
    explicit CrmComposer(QList<CrmComposerMode> modes, QWidget* parent = nullptr);
    int selected() const { return m_selected; }
    void select(int index);
    QLineEdit* input() const { return m_input; }
    QWidget* chip(int index) const;
    QWidget* attachButton() const { return m_attach; }
    QWidget* sendButton() const { return m_send; }

private:
    void restyle();

    QList<CrmComposerMode> m_modes;
    int m_selected = 0;
    QList<QWidget*> m_chips;
    QLineEdit* m_input = nullptr;
    QWidget* m_attach = nullptr;
    QWidget* m_send = nullptr;
};

}  // namespace crm
