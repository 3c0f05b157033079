#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

namespace networking {

// The information card of a tour step, shown as a dialog: the illustration
// in a grey panel with rounded top corners, then the title and the
// description, centred; it has no buttons. The dialog closes by a tap
// beside it or Escape. `card()` is what a tour points at.
class InfoMessagePopupWidget : public QWidget {
    Q_OBJECT
public:
    static inline const QColor kCard = QColor(0xF2, 0xF4, 0xF7);
    static inline const QColor kPanel = QColor(0xE4, 0xE7, 0xEC);

    InfoMessagePopupWidget(const QString& titleKey, const QString& descriptionKey, QWidget* image,
                           QWidget* parent = nullptr);

    QWidget* card() const { return m_card; }

private:
    QWidget* m_card = nullptr;
};

}  // namespace networking
