#pragma once

#include <QString>
#include <QWidget>

namespace networking {

// The information card of the guided tours: the illustration on a grey panel
// with rounded top corners, the title and the description below it, centred,
// on a light grey card with large rounded corners. No buttons: the dialog
// closes by a tap beside it or Escape. The card casts a soft shadow only
// while the dark appearance is on.
class InfoMessagePopupWidget : public QWidget {
    Q_OBJECT
public:
    InfoMessagePopupWidget(const QString& titleKey, const QString& descriptionKey, QWidget* illustration,
                           QWidget* parent = nullptr);
    // The card the tours point at.
    QWidget* card() const { return m_card; }
    // As high as the card at its own width, whatever width the dialog offers.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

private:
    QWidget* m_card;
};

}  // namespace networking
