#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "networking/pages/contacts/add_contact/select_picture_widget.h"
#include "networking/pages/contacts/add_contact/square_crop_dialog.h"
#include "networking/view/popup/menu_popup_widget.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "sheet_test.h"
#include "testing/await.h"

using namespace networking;
using networking_tests::click;
using networking_tests::closed;
using networking_tests::shown;
using testing_support::await;
using testing_support::processEventsUntil;

namespace {

template <class T>
T* topLevel(const QString& name) {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<T*>(top); found && found->objectName() == name && found->isVisible())
            return found;
    return nullptr;
}

// A compressor that writes a file of exactly `size` bytes, or nothing.
SelectPictureWidget::Compressor writing(const QTemporaryDir& dir, qint64 size) {
    return [path = dir.filePath(QStringLiteral("out.jpg")),
            size](QString source) -> QCoro::Task<file_compression_plus::CompressionResult> {
        file_compression_plus::CompressionResult result;
        if (size < 0) co_return result;
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(QByteArray(size, 'x'));
        out.close();
        result.file = path;
        result.originalSize = QFileInfo(source).size();
        result.compressedSize = size;
        co_return result;
    };
}

// How the person ends the file dialog once the path is typed.
enum class Confirm { openButton, enterKey };

// The file dialog shown for a tap on the picture, once it is the active
// window. The tap shows it at once, but its activation comes through the
// event queue: keys typed before then reach a name field without the focus,
// and the dialog only drops the entries it selected for the text so far
// while the field has the focus. Every folder the typed path passes through
// ("/", "/tmp", ...) stays selected, and "Open" goes into the first of them
// instead of accepting the file.
QFileDialog* shownFileDialog() {
    QFileDialog* dialog = nullptr;
    if (!processEventsUntil([&] { return (dialog = topLevel<QFileDialog>(QStringLiteral("pictureFileDialog"))); }))
        return nullptr;
    // The window a person clicks on is the one that becomes active.
    if (!processEventsUntil([&] { return QApplication::activeWindow() == dialog; }, std::chrono::seconds(1)))
        dialog->activateWindow();
    return processEventsUntil([&] { return QApplication::activeWindow() == dialog; }) ? dialog : nullptr;
}

// Clicks into the dialog's file-name field, types `path` and confirms, as a
// person does.
void typePathAndConfirm(QFileDialog* dialog, const QString& path, Confirm confirm) {
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_TRUE(name);
    QTest::mouseClick(name, Qt::LeftButton);
    ASSERT_TRUE(name->hasFocus());
    QTest::keyClicks(name, path);
    ASSERT_EQ(dialog->selectedFiles(), QStringList{path});
    if (confirm == Confirm::enterKey) {
        QTest::keyClick(name, Qt::Key_Return);
        return;
    }
    auto* box = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_TRUE(box && box->button(QDialogButtonBox::Open));
    click(box->button(QDialogButtonBox::Open));
}

struct PickerWindow {
    explicit PickerWindow(PictureViewItem start = {}) : picture(std::move(start)) {
        window.resize(200, 160);
        widget = new SelectPictureWidget(
            &picture, [this](const QString& file) { picked << file; }, [this] { ++removed; }, &window);
        window.show();
    }
    QWidget window;
    shared::Rx<PictureViewItem> picture;
    SelectPictureWidget* widget = nullptr;
    QStringList picked;
    int removed = 0;
};

}  // namespace

class PhotoPicker : public networking_tests::SheetTest {
protected:
    void TearDown() override {
        SelectPictureWidget::setCompressor({});
        SheetTest::TearDown();
    }
    QTemporaryDir dir;
};

// The compressed copy is handed on up to 5,242,880 bytes; one byte more is
// dropped; a compressor that writes nothing fails with "Compression failed".
TEST_F(PhotoPicker, TheCompressedCopyIsKeptUpToFiveMebibytes) {
    struct Case {
        qint64 size;
        bool kept;
    };
    for (const Case& c : {Case{5'242'880, true}, Case{5'242'881, false}, Case{1'024, true}}) {
        SelectPictureWidget::setCompressor(writing(dir, c.size));
        const auto result = await(SelectPictureWidget::compressFile(dir.filePath(QStringLiteral("in.png"))));
        EXPECT_EQ(result.has_value(), c.kept) << c.size;
    }
    SelectPictureWidget::setCompressor(writing(dir, -1));
    try {
        await(SelectPictureWidget::compressFile(dir.filePath(QStringLiteral("in.png"))));
        ADD_FAILURE() << "no error";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "Compression failed");
    }
}

// Without a picture a tap opens the file dialog; a typed path, confirmed by
// "Open" or by Enter, goes through the square crop to the compressor: the
// preview shows the crop, the action gets the compressed copy.
TEST_F(PhotoPicker, APickedFileIsCroppedShownAndHandedOnCompressed) {
    QImage photo(640, 480, QImage::Format_RGB32);
    photo.fill(QColor(0x2A, 0x9D, 0x8F));
    const QString path = dir.filePath(QStringLiteral("portrait.png"));
    ASSERT_TRUE(photo.save(path));
    for (const Confirm confirm : {Confirm::openButton, Confirm::enterKey}) {
        SCOPED_TRACE(confirm == Confirm::openButton ? "Open" : "Enter");
        PickerWindow picker;
        click(picker.widget->tapTarget());
        QFileDialog* dialog = shownFileDialog();
        ASSERT_TRUE(dialog);
        typePathAndConfirm(dialog, path, confirm);
        SquareCropDialog* crop = nullptr;
        ASSERT_TRUE(processEventsUntil(
            [&] { return (crop = topLevel<SquareCropDialog>(QStringLiteral("squareCropDialog"))); }));
        EXPECT_FALSE(topLevel<QFileDialog>(QStringLiteral("pictureFileDialog")));
        // The frame starts on the middle of the picture; dragging the picture
        // moves the square over it, never past its edge.
        EXPECT_DOUBLE_EQ(crop->cropRect().left(), 80.0);
        const QPoint middle = crop->canvas()->rect().center();
        QTest::mousePress(crop->canvas(), Qt::LeftButton, {}, middle);
        QTest::mouseMove(crop->canvas(), middle + QPoint(400, 0));
        QTest::mouseRelease(crop->canvas(), Qt::LeftButton, {}, middle + QPoint(400, 0));
        EXPECT_DOUBLE_EQ(crop->cropRect().left(), 0.0);
        EXPECT_DOUBLE_EQ(crop->cropRect().width(), 480.0);
        QTest::mouseClick(crop->confirmButton(), Qt::LeftButton);

        ASSERT_TRUE(processEventsUntil([&] { return !picker.picked.isEmpty(); }, std::chrono::seconds(20)));
        const std::optional<QString> shownFile = picker.picture.value().file;
        ASSERT_TRUE(shownFile);
        EXPECT_EQ(picker.widget->shownSource(), *shownFile);
        EXPECT_EQ(QImage(*shownFile).size(), QSize(480, 480));
        // The form gets the compressed copy, not the crop the preview shows.
        EXPECT_NE(picker.picked.first(), *shownFile);
        const QImage compressed(picker.picked.first());
        ASSERT_FALSE(compressed.isNull());
        EXPECT_EQ(compressed.width(), compressed.height());
        EXPECT_LE(QFileInfo(picker.picked.first()).size(), SelectPictureWidget::kMaxPictureBytes);
    }
}

// Cancelling the file dialog or the crop changes nothing.
TEST_F(PhotoPicker, CancellingTheDialogOrTheCropChangesNothing) {
    QImage photo(300, 300, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    const QString path = dir.filePath(QStringLiteral("square.png"));
    ASSERT_TRUE(photo.save(path));
    PickerWindow picker;
    click(picker.widget->tapTarget());
    QFileDialog* dialog = shownFileDialog();
    ASSERT_TRUE(dialog);
    click(dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Cancel));
    ASSERT_TRUE(processEventsUntil([] { return !topLevel<QFileDialog>(QStringLiteral("pictureFileDialog")); }));
    EXPECT_TRUE(picker.picked.isEmpty());

    // The person taps again once the picker has heard of the closed dialog
    // (through the event loop, before any later tap) and the first tap's
    // burst is over: a tap less than 400 ms after the previous one only animates.
    ASSERT_TRUE(
        processEventsUntil([&] { return !picker.widget->isPicking() && !picker.widget->tapTarget()->inBurst(); }));
    click(picker.widget->tapTarget());
    dialog = shownFileDialog();
    ASSERT_TRUE(dialog);
    typePathAndConfirm(dialog, path, Confirm::openButton);
    SquareCropDialog* crop = nullptr;
    ASSERT_TRUE(
        processEventsUntil([&] { return (crop = topLevel<SquareCropDialog>(QStringLiteral("squareCropDialog"))); }));
    QTest::mouseClick(crop->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([] { return !topLevel<SquareCropDialog>(QStringLiteral("squareCropDialog")); }));
    EXPECT_FALSE(picker.picture.value().hasPicture());
    EXPECT_TRUE(picker.picked.isEmpty());
}

// With a stored picture a tap opens "update" / "remove"; "remove" clears
// the address, the file and the number and shows the initials.
TEST_F(PhotoPicker, RemoveClearsTheAddressFileAndNumber) {
    PictureViewItem stored;
    stored.imageUrl = QStringLiteral("http://127.0.0.1:9/p.png");
    stored.file = dir.filePath(QStringLiteral("local.png"));
    stored.number = 42;
    stored.name = QStringLiteral("Ana Petrescu");
    PickerWindow picker(stored);
    click(picker.widget->tapTarget());
    auto* menu = shown<SimpleMenuPopupWidget>();
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->rows().size(), 2);
    EXPECT_EQ(menu->items()[0].title, shared::tr(QStringLiteral("update")));
    EXPECT_EQ(menu->items()[1].title, shared::tr(QStringLiteral("remove")));
    click(menu->rows()[1]);
    ASSERT_TRUE(processEventsUntil([&] { return picker.removed == 1; }));
    EXPECT_FALSE(picker.picture.value().imageUrl);
    EXPECT_FALSE(picker.picture.value().file);
    EXPECT_FALSE(picker.picture.value().number);
    EXPECT_TRUE(picker.widget->shownSource().isEmpty());
}

// A company picture is shown and a tap does nothing.
TEST_F(PhotoPicker, ACompanyPictureIgnoresTaps) {
    PictureViewItem logo;
    logo.isCompany = true;
    PickerWindow picker(logo);
    click(picker.widget->tapTarget());
    networking_tests::wait(300);
    EXPECT_FALSE(topLevel<QFileDialog>(QStringLiteral("pictureFileDialog")));
    EXPECT_EQ(networking_tests::nav()->depth(), 0);
}
