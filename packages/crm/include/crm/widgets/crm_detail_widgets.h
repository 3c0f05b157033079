#pragma once

#include <functional>
#include <optional>

#include <QColor>
#include <QString>
#include <QWidget>

#include "shared/icons/vector_icon.h"
#include "shared/widgets/tap_area.h"

class QLabel;

namespace crm {

// The white top bar of the record and task pages: a back button (with no
// action it goes back one page) and the title.
class CrmDetailTopBar : public QWidget {
    Q_OBJECT
public:
    explicit CrmDetailTopBar(QString title, std::function<void()> onBack = {}, QWidget* parent = nullptr);
    const QString& title() const { return m_titleText; }

private:
    QString m_titleText;
};

// A 44 by 44 tap target holding one icon; the focus ring shows while it
// has the keyboard focus.
class CrmIconButton : public shared::TapArea {
    Q_OBJECT
public:
    CrmIconButton(shared::IconBuilder icon, std::function<void()> onTap, qreal size = 20,
                  QColor color = QColor::fromRgba(0xFF3D4550), QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    shared::IconBuilder m_icon;
    qreal m_size;
    QColor m_color;
};

// A full-width add button inside a dashed outline: the icon, when given,
// and the label centred ("+ Add task").
class CrmDashedButton : public shared::TapArea {
    Q_OBJECT
public:
    CrmDashedButton(QString label, shared::IconBuilder icon, std::function<void()> onTap, qreal height = 44,
                    QWidget* parent = nullptr);
    QString label() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_label = nullptr;
};

// A 32-high white pill with a grey border, as wide as its label ("Schedule");
// ringed while it has the keyboard focus.
class CrmSmallButton : public shared::TapArea {
    Q_OBJECT
public:
    CrmSmallButton(QString label, std::function<void()> onTap, QWidget* parent = nullptr);
    QString label() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_label = nullptr;
};

// A summary row of the record pages: the leading view, then the caption,
// the value (grey when it is a placeholder such as "None linked") and the
// subtitle, then the trailing view; a divider below unless it is the last.
struct CrmLinkRowArgs {
    QWidget* leading = nullptr;
    QString caption;
    QString value;
    std::optional<QString> subtitle;
    bool muted = false;
    QWidget* trailing = nullptr;
    std::function<void()> onTap;
    bool isLast = false;
};

class CrmLinkRow : public shared::TapArea {
    Q_OBJECT
public:
    explicit CrmLinkRow(CrmLinkRowArgs args, QWidget* parent = nullptr);
    bool hasDivider() const { return !m_isLast; }
    QLabel* valueLabel() const { return m_value; }
    QLabel* subtitleLabel() const { return m_subtitle; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_isLast;
    QLabel* m_value = nullptr;
    QLabel* m_subtitle = nullptr;
};

// The grey of a placeholder value.
inline constexpr QRgb kCrmMutedValue = 0xFF8A94A0;

}  // namespace crm
