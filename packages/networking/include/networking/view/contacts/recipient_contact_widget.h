#pragma once

#include <QString>
#include <QWidget>

class QHBoxLayout;
class QLabel;

namespace networking {

// Whom a reminder is for: a bordered chip with the 20-unit round photo (the
// name's initials without one) and the name.
class RecipientContactWidget : public QWidget {
    Q_OBJECT
public:
    RecipientContactWidget(const QString& photoUrl, const QString& name, QWidget* parent = nullptr);
    // Shows another person in place; the avatar follows only a changed photo or name.
    void setRecipient(const QString& photoUrl, const QString& name);
    QString name() const;
    QWidget* avatar() const { return m_avatar; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QHBoxLayout* m_row;
    QWidget* m_avatar = nullptr;
    QLabel* m_name;
    QString m_photoUrl;
    QString m_avatarName;
};

}  // namespace networking
