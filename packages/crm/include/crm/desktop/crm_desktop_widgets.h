#pragma once

#include <optional>

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace shared {
class CustomNetworkImageWidget;
}

namespace crm {

struct CrmDeskAvatarArgs {
    QString name;
    QString seed;  // chooses the colour
    qreal size = 28;
    std::optional<QString> photoUrl;
    std::optional<QColor> color;  // replaces the chosen one
};

// A person's round avatar in the CRM's task views: the photo once it has
// loaded, otherwise the initials in white on the seed's palette colour.
class CrmDeskAvatar : public QWidget {
    Q_OBJECT
public:
    explicit CrmDeskAvatar(CrmDeskAvatarArgs args, QWidget* parent = nullptr);
    static QColor colorOf(const QString& seed);
    static QString initialsOf(const QString& name);
    QString initials() const { return m_initials; }
    QColor color() const { return m_color; }
    // Whether the photo shows instead of the initials.
    bool showsPhoto() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_initials;
    QColor m_color;
    qreal m_size;
    QPointer<shared::CustomNetworkImageWidget> m_photo;
};

// The done / not done ring of a task: 18 across, outlined 2 wide; done, it is
// filled green with a white check mark.
class CrmDeskRing : public QWidget {
    Q_OBJECT
public:
    explicit CrmDeskRing(bool done, QWidget* parent = nullptr);
    bool isDone() const { return m_done; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_done;
};

}  // namespace crm
