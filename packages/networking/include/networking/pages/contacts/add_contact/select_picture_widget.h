#pragma once

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QList>
#include <QString>
#include <QWidget>

#include "file_compression_plus/file_compressor.h"
#include "networking/pages/contacts/add_contact/contact_form_items.h"

class QLabel;

namespace shared {
class BouncingWidget;
}

namespace networking {

// The picture of a contact (or of the user) on the contact form: a tap picks
// a new one from the computer's files, crops it to a square and compresses
// it, or removes it. A company picture is shown and never changed. Edits the
// record it is given and reports through its two actions.
class SelectPictureWidget : public QWidget {
    Q_OBJECT
public:
    // The largest compressed picture that is handed on: 5 MiB.
    static constexpr qint64 kMaxPictureBytes = 5'242'880;
    using Compressor = std::function<QCoro::Task<file_compression_plus::CompressionResult>(QString file)>;

    SelectPictureWidget(shared::Rx<PictureViewItem>* item, std::function<void(const QString& compressed)> onPicked,
                        std::function<void()> onRemoved, QWidget* parent = nullptr);

    // The compressor every picker of the service locator's wiring uses; none
    // (or a reset locator) restores the library's own.
    static void setCompressor(Compressor compressor);

    bool _hasPicture() const { return m_item->value().hasPicture(); }
    // A tap: the file dialog without a picture, else the update/remove menu.
    void _onTap();
    // File dialog, square crop, compression; stops where the user cancels.
    QCoro::Task<> getImageFromGallery();
    // The compressed copy of `file`, none when it is larger than 5 MiB;
    // throws "Compression failed" when the compressor writes nothing.
    static QCoro::Task<std::optional<QString>> compressFile(QString file);
    void _deletePicture();

    shared::BouncingWidget* tapTarget() const { return m_tap; }
    // The picture shown: the local file, else the stored address; empty for
    // the initials or the placeholder.
    QString shownSource() const { return m_shown; }
    // From a tap that opened the file dialog until the pick has ended or was
    // cancelled: taps meanwhile do nothing.
    bool isPicking() const { return m_picking; }

private:
    void showPicture();

    shared::Rx<PictureViewItem>* m_item;
    std::function<void(const QString&)> m_onPicked;
    std::function<void()> m_onRemoved;
    shared::BouncingWidget* m_tap = nullptr;
    QWidget* m_frame = nullptr;
    QWidget* m_content = nullptr;
    QString m_shown;
    bool m_picking = false;
    common::Subscription m_subscription;
};

// The row of pictures over the contact form, with the "contact_details"
// heading under it when asked.
class SelectPictureRowWidget : public QWidget {
    Q_OBJECT
public:
    SelectPictureRowWidget(
        QList<shared::Rx<PictureViewItem>*> pictures,
        std::function<void(const QString& file, const shared::Rx<PictureViewItem>& picture)> onPicked,
        bool showDetailsHeading, std::function<void(const shared::Rx<PictureViewItem>& picture)> onDelete,
        QWidget* parent = nullptr);

    QList<SelectPictureWidget*> pictures() const { return m_pictures; }
    QLabel* heading() const { return m_heading; }

private:
    QList<SelectPictureWidget*> m_pictures;
    QLabel* m_heading = nullptr;
};

}  // namespace networking
