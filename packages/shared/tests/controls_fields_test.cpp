// The rounded text field, its error line, and the picker and date fields,
// driven by real key and mouse events.
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "controls_fixture.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/screen_scale.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "shared/widgets/controls/fields/edit_text_rounded_widget.h"
#include "shared/widgets/controls/fields/error_field_alert_widget.h"
#include "shared/widgets/controls/fields/selectable_field_widget.h"
#include "testing/await.h"
#include "testing/log_capture.h"

using namespace shared;

namespace {

class FieldsTest : public ControlsTest {
protected:
    // A field and, after it, a plain input that takes the focus away.
    EditTextRoundedWidget* fieldWithNeighbour(EditTextViewItem* item, EditTextRoundedWidget::Options options = {}) {
        auto* field = add(new EditTextRoundedWidget(item, std::move(options)));
        m_next = add(new QLineEdit);
        return field;
    }
    static bool waitFor(const std::function<bool()>& done) { return testing_support::processEventsUntil(done); }
    // Takes the focus away from the field and lets the events it starts run.
    void leave() {
        m_next->setFocus();
        EXPECT_TRUE(waitFor([&] { return m_next->hasFocus(); }));
        testing_support::flushEvents();
    }
    QLineEdit* m_next = nullptr;
};

}  // namespace

TEST_F(FieldsTest, RequiredEmailIsCheckedWhenTheFieldLosesTheFocus) {
    testing_support::LogCapture log;
    auto& item = record<EditTextViewItem>();
    item.keyboardType = TextInputType::emailAddress;
    auto* field = fieldWithNeighbour(&item);

    field->lineEdit()->setFocus();
    QTest::keyClick(field->lineEdit(), Qt::Key_Tab);
    EXPECT_TRUE(waitFor([&] { return m_next->hasFocus(); }));
    ASSERT_TRUE(waitFor([&] { return item.errorMessageKey.has_value(); }));
    EXPECT_EQ(item.errorMessageKey, "field_required") << "the key: the line translates it";
    EXPECT_EQ(field->errorLine()->shownText(), shared::tr("field_required"));

    field->lineEdit()->setFocus();
    QTest::keyClicks(field->lineEdit(), "a");
    EXPECT_FALSE(item.errorMessageKey.has_value()) << "typing clears the error at once";
    QTest::keyClicks(field->lineEdit(), "@host");
    m_next->setFocus();
    ASSERT_TRUE(waitFor([&] { return item.errorMessageKey.has_value(); }));
    EXPECT_EQ(item.errorMessageKey, "invalid_email") << "a one-part domain";
    EXPECT_FALSE(log.contains(QStringLiteral("Localization key"))) << log.all().toStdString();

    field->lineEdit()->setFocus();
    QTest::keyClicks(field->lineEdit(), ".md");
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);  // submit validates too
    EXPECT_FALSE(item.errorMessageKey.has_value());
    EXPECT_EQ(item.text, QStringLiteral("a@host.md"));
}

TEST_F(FieldsTest, OptionalEmailIsNeverCheckedAndAScreenErrorStaysUntilTheTextChanges) {
    auto& optional = record<EditTextViewItem>();
    optional.keyboardType = TextInputType::emailAddress;
    optional.isRequired = false;
    auto* field = fieldWithNeighbour(&optional);
    field->lineEdit()->setFocus();
    leave();
    EXPECT_FALSE(optional.errorMessageKey.has_value());

    auto& valid = record<EditTextViewItem>();
    valid.keyboardType = TextInputType::emailAddress;
    valid.text = QStringLiteral("first.last@mail.example");
    valid.errorMessageKey = QStringLiteral("taken by another account");
    auto* other = add(new EditTextRoundedWidget(&valid));
    other->lineEdit()->setFocus();
    leave();
    EXPECT_EQ(valid.errorMessageKey, QStringLiteral("taken by another account"));
}

TEST_F(FieldsTest, DebounceHandsOnOnlyTheLastTextOfABurst) {
    auto& item = record<EditTextViewItem>();
    item.debounce = true;
    item.keyId = QStringLiteral("name");
    QStringList changes;
    QElapsedTimer sinceTyping;
    qint64 handedOnAfter = -1;
    auto* field = add(new EditTextRoundedWidget(&item, {.onChanged = [&](const QString& text, const auto& keyId) {
        changes << text + u'/' + keyId.value_or(QString());
        handedOnAfter = sinceTyping.elapsed();
    }}));
    field->lineEdit()->setFocus();
    QTest::keyClicks(field->lineEdit(), "abc");
    sinceTyping.start();
    EXPECT_TRUE(changes.isEmpty());
    EXPECT_FALSE(item.text.has_value()) << "the record keeps the older text until the debounce fires";
    ASSERT_TRUE(waitFor([&] { return !changes.isEmpty(); }));
    EXPECT_EQ(changes, QStringList{"abc/name"});
    // A coarse timer may fire up to a twentieth early, rounded to whole milliseconds.
    EXPECT_GE(handedOnAfter, EditTextRoundedWidget::kDebounceMs * 9 / 10) << "handed on after the debounce";
    EXPECT_EQ(item.text, QStringLiteral("abc"));

    auto& dropped = record<EditTextViewItem>();
    dropped.debounce = true;
    bool called = false;
    auto* gone =
        add(new EditTextRoundedWidget(&dropped, {.onChanged = [&](const QString&, const auto&) { called = true; }}));
    gone->lineEdit()->setFocus();
    QTest::keyClicks(gone->lineEdit(), "x");
    delete gone;
    QTest::qWait(EditTextRoundedWidget::kDebounceMs + kTimerSlackMs);
    EXPECT_FALSE(called) << "removing the field drops the pending change";
    EXPECT_FALSE(dropped.text.has_value());
}

TEST_F(FieldsTest, FillAndOutlineFollowFocusTextAndEnabled) {
    auto& item = record<EditTextViewItem>();
    auto* field = fieldWithNeighbour(&item);
    m_next->setFocus();
    EXPECT_EQ(field->fillColor(), AppColors::surface.s3);
    field->lineEdit()->setFocus();
    EXPECT_EQ(field->fillColor(), AppColors::surface.s1) << "an empty focused field is white";
    EXPECT_EQ(field->outlineColor(), AppColors::grey.s2) << "and keeps the grey outline";
    QTest::keyClicks(field->lineEdit(), "x");
    EXPECT_EQ(field->outlineColor(), AppColors::secondary.s2);
    m_next->setFocus();
    EXPECT_EQ(field->outlineColor(), AppColors::grey.s2);

    auto& disabled = record<EditTextViewItem>();
    disabled.enabled = false;
    disabled.text = QStringLiteral("fixed");
    int rightTaps = 0;
    disabled.rightIcon = AppIcons::closeCircle({});
    disabled.onRightIconTap = [&] { ++rightTaps; };
    auto* off = add(new EditTextRoundedWidget(&disabled));
    EXPECT_FALSE(off->lineEdit()->isEnabled());
    EXPECT_EQ(off->lineEdit()->palette().color(QPalette::Disabled, QPalette::Text), AppColors::grey.s400);
    QTest::mouseClick(off->findChild<QWidget*>(QStringLiteral("fieldTrailing")), Qt::LeftButton);
    EXPECT_EQ(rightTaps, 0);
    EXPECT_EQ(off->outlineColor(), AppColors::grey.s2);
}

TEST_F(FieldsTest, SelectableFieldTakesNoTypingAndOpensOnTapOrEnter) {
    auto& item = record<EditTextViewItem>();
    item.type = EditTextType::selectable;
    item.labelKey = QStringLiteral("country");
    int opened = 0;
    auto* field = add(new EditTextRoundedWidget(&item, {.onPressed = [&] { ++opened; }}));
    EXPECT_FALSE(field->lineEdit()->isEnabled());
    QTest::mouseClick(field->box(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(opened, 1);
    auto* tap = field->findChild<BouncingWidget*>(QStringLiteral("fieldTap"));
    tap->setFocus();
    // Once the tap's burst is over, Return opens the field again.
    ASSERT_TRUE(waitFor([&] { return !tap->inBurst(); }));
    QTest::keyClick(tap, Qt::Key_Return);
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(toString(EditTextType::selectable), QStringLiteral("EditTextType.selectable"));
}

TEST_F(FieldsTest, PasswordStartsHiddenAndTheEyeRevealsIt) {
    auto& item = record<EditTextViewItem>();
    item.type = EditTextType::password;
    auto* field = add(new EditTextRoundedWidget(&item));
    EXPECT_EQ(field->lineEdit()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(field->lineEdit()->font().letterSpacing(), 0);
    field->lineEdit()->setFocus();
    QTest::keyClicks(field->lineEdit(), "pw");
    EXPECT_DOUBLE_EQ(field->lineEdit()->font().letterSpacing(), 1.5);
    auto* eye = field->findChild<QWidget*>(QStringLiteral("fieldTrailing"));
    QTest::mouseClick(eye, Qt::LeftButton);
    EXPECT_TRUE(field->isRevealed());
    EXPECT_EQ(field->lineEdit()->echoMode(), QLineEdit::Normal);
    QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
    QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
    EXPECT_DOUBLE_EQ(field->lineEdit()->font().letterSpacing(), 1.5) << "also after everything is deleted";
}

TEST_F(FieldsTest, TheRecordIsTheSourceOfTruthOnRefresh) {
    auto& item = record<EditTextViewItem>();
    item.labelKey = QStringLiteral("Name");
    auto* field = add(new EditTextRoundedWidget(&item));
    EXPECT_EQ(field->shownText(), QString());
    item.text = QStringLiteral("From the controller");
    field->refresh();
    EXPECT_EQ(field->shownText(), QStringLiteral("From the controller"));
    EXPECT_EQ(item.focusNode.data(), field->lineEdit());

    auto& multi = record<EditTextViewItem>();
    multi.multiLine = true;
    auto* area = add(new EditTextRoundedWidget(&multi));
    EXPECT_EQ(area->box()->height(), qRound(units::h(96)));
}

TEST_F(FieldsTest, EnterMovesOnAndSubmitRunsTheRecordsHandlerFirst) {
    auto& first = record<EditTextViewItem>();
    auto& second = record<EditTextViewItem>();
    QStringList order;
    first.onSubmitted = [&] { order << "submitted"; };
    auto* a = add(new EditTextRoundedWidget(&first));
    auto* b = add(new EditTextRoundedWidget(&second, {.onNextFocus = [&] { order << "next"; }}));
    a->lineEdit()->setFocus();
    QTest::keyClick(a->lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(b->lineEdit()->hasFocus()) << "the next action moves the focus on";
    QTest::keyClick(b->lineEdit(), Qt::Key_Enter);
    EXPECT_EQ(order, (QStringList{"submitted", "next"}));
}

TEST_F(FieldsTest, SearchClearsOnlyTheShownTextAndTheSuffixShowsWhileFocused) {
    auto& item = record<EditTextViewItem>();
    item.type = EditTextType::search;
    int changes = 0;
    auto* suffix = new BouncingWidget(new QLabel(QStringLiteral("go")), [] {});
    auto* field = fieldWithNeighbour(
        &item, {.onChanged = [&](const QString&, const auto&) { ++changes; }, .suffixWidget = suffix});
    m_next->setFocus();
    EXPECT_FALSE(suffix->isVisible());
    field->lineEdit()->setFocus();
    EXPECT_TRUE(suffix->isVisible());
    QTest::keyClicks(field->lineEdit(), "ab");
    QTest::mouseClick(field->findChild<QWidget*>(QStringLiteral("fieldTrailing")), Qt::LeftButton);
    EXPECT_EQ(field->shownText(), QString());
    EXPECT_EQ(item.text, QStringLiteral("ab")) << "the record keeps its text";
    EXPECT_EQ(changes, 2);
}

TEST_F(FieldsTest, ErrorLineGrowsFromNothing) {
    shared::motion::setDurationScale(1);  // the reveal itself is checked
    auto* line = add(new ErrorFieldAlertWidget);
    EXPECT_EQ(line->height(), 0);
    line->setMessage(QStringLiteral("Wrong"));
    ASSERT_TRUE(waitFor([&] { return line->height() > 0; }));
    const int midway = line->height();
    EXPECT_TRUE(waitFor([&] { return line->height() > midway; })) << "the line grows, it does not jump";
    line->setMessage(std::nullopt);
    EXPECT_TRUE(waitFor([&] { return line->height() == 0; })) << line->height();
}

TEST_F(FieldsTest, DateFieldShowsTodayInGreyAndWritesThePickedDay) {
    auto& item = record<DateTimeViewItem>(QStringLiteral("birthday"));
    EXPECT_EQ(item.selectItem.text, formatYMd(QDate::currentDate()));
    EXPECT_FALSE(item.selectItem.value.has_value());
    EXPECT_FALSE(item.selectItem.labelKey.has_value());

    std::optional<CalendarPopupRequest> asked;
    std::function<void(const QList<QDateTime>&)> answer;
    auto* field = add(new SelectDateRoundedWidget(&item, true, true, nullptr,
                                                  [&](const CalendarPopupRequest& request, auto onPicked) {
                                                      asked = request;
                                                      answer = std::move(onPicked);
                                                  }));
    auto* input = field->findChild<QLineEdit*>(QStringLiteral("fieldInput"));
    EXPECT_EQ(input->palette().color(QPalette::Disabled, QPalette::Text), AppColors::grey.s400);

    QTest::mouseClick(field->field()->field()->box(), Qt::LeftButton, {}, QPoint(8, 8));
    ASSERT_TRUE(asked.has_value());
    EXPECT_TRUE(asked->futureDates);
    EXPECT_EQ(asked->showTime, true);
    EXPECT_EQ(asked->titleKey, QStringLiteral("birthday"));
    EXPECT_FALSE(asked->initDate.has_value());

    item.selectItem.errorMessageKey = QStringLiteral("field_required");
    answer({});  // confirmed without a day
    EXPECT_FALSE(item.selectItem.value.has_value());
    answer({QDateTime()});
    EXPECT_FALSE(item.selectItem.value.has_value());

    const QDateTime picked(QDate(2027, 3, 5), QTime(14, 30));
    answer({picked});
    EXPECT_EQ(item.selectItem.value, picked);
    EXPECT_FALSE(item.selectItem.errorMessageKey.has_value());
    EXPECT_EQ(input->text(), formatYMd(QDate(2027, 3, 5)));
    EXPECT_EQ(input->palette().color(QPalette::Disabled, QPalette::Text), AppColors::black.s1);
}

TEST_F(FieldsTest, DateFieldOpensFromTheKeyboardAndInitDataSetsTheLabel) {
    auto& labelled = record<DateTimeViewItem>(QStringLiteral("start_date"));
    labelled.initData(QDateTime(QDate(2026, 12, 1), QTime(9, 0)));
    EXPECT_EQ(labelled.selectItem.labelKey, QStringLiteral("start_date"));
    auto& bare = record<DateTimeViewItem>();
    bare.initData(QDateTime(QDate(2026, 12, 1), QTime(9, 0)));
    EXPECT_FALSE(bare.selectItem.labelKey.has_value());

    int opened = 0;
    auto* field =
        add(new SelectDateRoundedWidget(&bare, false, false, nullptr, [&](const CalendarPopupRequest& request, auto) {
            ++opened;
            EXPECT_FALSE(request.titleKey.has_value());
        }));
    field->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(opened, 1);
}

TEST_F(FieldsTest, GalleryIsTidyAndShowsFocus) {
    Gallery gallery(QStringLiteral("Text, picker and date fields"));
    EditTextViewItem normal;
    normal.labelKey = QStringLiteral("First name");
    normal.hintKey = QStringLiteral("Your first name");
    gallery.add("normal (hint)", new EditTextRoundedWidget(&normal));
    EditTextViewItem filled;
    filled.labelKey = QStringLiteral("E-mail");
    filled.text = QStringLiteral("ana@example.md");
    filled.hintSubText = QStringLiteral("We never share it");
    gallery.add("filled, sub-text", new EditTextRoundedWidget(&filled));
    EditTextViewItem disabled;
    disabled.labelKey = QStringLiteral("Account");
    disabled.text = QStringLiteral("read only");
    disabled.enabled = false;
    gallery.add("disabled", new EditTextRoundedWidget(&disabled));
    EditTextViewItem error;
    error.labelKey = QStringLiteral("E-mail");
    error.text = QStringLiteral("ana@");
    error.errorMessageKey = QStringLiteral("Invalid e-mail");
    gallery.add("error", new EditTextRoundedWidget(&error));
    EditTextViewItem focused;
    focused.labelKey = QStringLiteral("Search term");
    focused.text = QStringLiteral("typing");
    auto* focusedField = gallery.add("focused", new EditTextRoundedWidget(&focused));
    EditTextViewItem password;
    password.labelKey = QStringLiteral("Password");
    password.type = EditTextType::password;
    password.text = QStringLiteral("secret");
    gallery.add("password", new EditTextRoundedWidget(&password));
    EditTextViewItem multi;
    multi.labelKey = QStringLiteral("Notes");
    multi.multiLine = true;
    multi.text = QStringLiteral("Two lines\nof notes");
    gallery.add("multi-line", new EditTextRoundedWidget(&multi));
    SelectableRoundedItemViewItem<int> picker;
    picker.labelKey = QStringLiteral("Organisation");
    picker.hintKey = QStringLiteral("Choose one");
    gallery.add("picker", new SelectableFieldWidget(&picker, [] {}));
    DateTimeViewItem date(QStringLiteral("Birthday"));
    gallery.add("date, not set", new SelectDateRoundedWidget(&date, false, false, nullptr, [](auto&&, auto) {}));
    DateTimeViewItem dateSet(QStringLiteral("Start date"));
    dateSet.initData(QDateTime(QDate(2026, 12, 15), QTime(10, 0)));
    dateSet.selectItem.errorMessageKey = QStringLiteral("Pick a later day");
    auto* focusedDate = new SelectDateRoundedWidget(&dateSet, true, true, nullptr, [](auto&&, auto) {});
    gallery.add("date set, error", focusedDate);
    gallery.show(760);
    layout_checks::expectFocusRingShows(focusedField->lineEdit(), focusedField);
    gallery.save(QStringLiteral("controls_fields"));
    layout_checks::expectFocusRingShows(focusedDate, focusedDate);
    gallery.save(QStringLiteral("controls_fields_picker_focused"));
}
