#pragma once

#include <array>
#include <optional>

#include <QColor>
#include <QString>
#include <QWidget>

#include "shared/widgets/scaffolds/mini_app_painted.h"

namespace crm {

// The badge of a person, company or lead on the record screens: the photo
// when there is one (a circle, or a square of curved corners), else the
// initials of the name on a colour that the seed picks. Records of other
// kinds pass seeds of their own ("company:7", "lead:7"), so equal ids do not
// share a colour.
class CrmPhotoAvatar : public QWidget {
    Q_OBJECT
public:
    static constexpr std::array<QRgb, 6> kPalette{0xFF1F7A63, 0xFF1D4FB8, 0xFF9D174D,
                                                  0xFFB54708, 0xFF5B21B6, 0xFF0E7490};

    CrmPhotoAvatar(QString name, QString seed, std::optional<QString> photoUrl, qreal size, bool square = false,
                   QWidget* parent = nullptr);

    // The first character of each of the first two words, upper-cased;
    // punctuation counts, a blank name has none.
    static QString initialsOf(const QString& name);
    // The palette colour of `seed`: its text hash modulo six.
    static QColor colorOf(const QString& seed);
    // 10 under 30, 13 under 50, else 20.
    static qreal textSizeOf(qreal size);

    void setPerson(QString name, QString seed, std::optional<QString> photoUrl);
    const shared::MiniAppPhotoAvatar::Args& args() const { return m_badge->args(); }
    shared::MiniAppPhotoAvatar* badge() const { return m_badge; }

private:
    qreal m_size;
    bool m_square;
    shared::MiniAppPhotoAvatar* m_badge = nullptr;
};

}  // namespace crm
