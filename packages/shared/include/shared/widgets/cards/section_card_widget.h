#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QWidget>

class QPushButton;

#include "shared/icons/vector_icon.h"

namespace shared {

// A white rounded card; with a title, a header line (title and count on one
// baseline) and a divider above the children.
class SectionCardWidget : public QWidget {
    Q_OBJECT
public:
    SectionCardWidget(QList<QWidget*> children, std::optional<QString> title = std::nullopt,
                      std::optional<int> count = std::nullopt, QWidget* parent = nullptr);
    bool hasHeader() const { return m_header != nullptr; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_header = nullptr;
};

struct EmptyDataArgs {
    QString text;  // translation key of the message
    qreal textSize = 18;
    std::optional<QColor> color;
    std::optional<VectorIcon> icon;
    std::optional<QString> buttonText;
    std::function<void()> onButtonPressed;
    QWidget* buttonIcon = nullptr;
};

// The "try_again" button of a load that failed: white and outlined, with
// the pointing hand; `onPressed` runs on a click.
QPushButton* tryAgainButton(std::function<void()> onPressed, QWidget* parent);

// The standard empty state: an icon, the message and an optional action.
class EmptyDataWidget : public QWidget {
    Q_OBJECT
public:
    explicit EmptyDataWidget(EmptyDataArgs args, QWidget* parent = nullptr);
    QWidget* button() const { return m_button; }

private:
    QWidget* m_button = nullptr;
};

}  // namespace shared
