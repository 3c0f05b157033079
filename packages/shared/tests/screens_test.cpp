/*
 * Tests the base classes that screens are built on: controllers tied to a page by tag, the busy
 * overlay over a view, the page frame with its focus callbacks, and the bottom sheet frame. A
 * small page and controller count openings and closings, and a use case that waits for the test's
 * answer holds a load open for as long as needed. Tests that need a window call openWindow first,
 * then push pages or show sheets on the navigator. Most effects arrive through the event loop, so
 * the checks wait for a condition or flush events before reading state.
 */
#include <gtest/gtest.h>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "common/completer.h"
#include "framework_fixture.h"
#include "screenshot.h"
#include "shared/framework/base_getx_controller.h"
#include "shared/screens/base_page.h"
#include "shared/screens/base_state.h"
#include "shared/screens/base_view.h"
#include "shared/screens/base_view_bottom_sheet_widget.h"
#include "shared/screens/loading_indicator_widget.h"
#include "shared/screens/pending_ids_container_widget.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "shared/widgets/controls/buttons/button_widget.h"

using namespace shared;
using common::Result;
using testing_support::flushEvents;
using testing_support::processEventsUntil;

namespace {

// Kept outside the controller, so that closings can still be read after the controller itself is
// gone.
struct Counters {
    int inits = 0;
    int closes = 0;
};

// Counts each opening and closing after the base class has done its own part.
class PageController : public BaseGetXController {
public:
    explicit PageController(Counters* counters) : m_counters(counters) {}
    void onInit() override {
        BaseGetXController::onInit();
        ++m_counters->inits;
    }
    void onClose() override {
        BaseGetXController::onClose();
        ++m_counters->closes;
    }

private:
    Counters* m_counters;
};

// A page whose fixed tag decides two things at once: with one, the controller is shared under that
// tag and kept when the page closes; without one, the page gets a tag of its own and its
// controller goes with it.
class Page : public QWidget, public BaseState<PageController> {
public:
    Page(Counters* counters, QString fixedTag = {})
        : BaseState([counters] { return std::make_unique<PageController>(counters); }),
          m_fixedTag(std::move(fixedTag)) {
        // Called in the constructor's body, when m_fixedTag is set and the overrides of getTag and
        // keepController are in force. From a base constructor, virtual calls would not reach
        // them. For the same reason dispose runs in this class's destructor, while the tag still
        // exists.
        initState();
    }
    ~Page() override { dispose(); }
    QString getTag() const override { return m_fixedTag.isEmpty() ? BaseState::getTag() : m_fixedTag; }
    bool keepController() const override { return !m_fixedTag.isEmpty(); }

private:
    QString m_fixedTag;
};

// A use case whose answer the test gives when it wants.
class Controlled : public common::UseCaseNoParams<int> {
public:
    // The coroutine stays suspended at co_await until the test completes answer, so the caller's
    // pending ids stay set meanwhile. The answer may be a value or a failure.
    QCoro::Task<Result<int>> call() override {
        auto future = answer.future();
        co_return co_await std::move(future);
    }
    common::Completer<Result<int>> answer;
};

// Both conditions count: a visible container without a child shows no busy sign.
bool overlayShown(PendingIdsContainerWidget* overlay) { return overlay->isVisible() && overlay->child() != nullptr; }

}  // namespace

class ScreenBases : public FrameworkTest {};

TEST_F(ScreenBases, DefaultTagsGiveEachPageItsOwnControllerAndClosingOneDeletesOnlyIt) {
    Counters counters;
    auto first = std::make_unique<Page>(&counters);
    auto second = std::make_unique<Page>(&counters);
    EXPECT_NE(first->tag(), second->tag());
    EXPECT_NE(first->controller(), second->controller());
    EXPECT_EQ(counters.inits, 2);

    // A QPointer turns null when its object is deleted, so it can tell whether the second
    // controller survived without touching freed memory. The first tag is copied for a similar
    // reason: its page is gone when the registry is asked.
    QPointer<PageController> kept = second->controller();
    const QString firstTag = first->tag();
    first.reset();
    flushEvents();
    EXPECT_EQ(counters.closes, 1);
    EXPECT_FALSE(Controllers::isRegistered<PageController>(firstTag));
    EXPECT_TRUE(kept);
    EXPECT_TRUE(Controllers::isRegistered<PageController>(second->tag()));
}

TEST_F(ScreenBases, AKeptControllerIsReusedUnderItsFixedTagWithoutANewInit) {
    Counters counters;
    auto page = std::make_unique<Page>(&counters, "conversations");
    PageController* controller = page->controller();
    page.reset();
    flushEvents();
    EXPECT_EQ(counters.closes, 0);
    ASSERT_TRUE(Controllers::isRegistered<PageController>("conversations"));

    // The page finds the controller already registered under its tag and takes that one, so inits
    // stays at 1 although a second page was built.
    auto again = std::make_unique<Page>(&counters, "conversations");
    EXPECT_EQ(again->controller(), controller);
    EXPECT_EQ(counters.inits, 1);
}

TEST_F(ScreenBases, BusyOverlayFollowsThePendingIdsAlsoWhenTheUseCaseFails) {
    openWindow();
    // The view below is never handed this controller. The two meet only in the id "loadProfile",
    // which the view watches and the launch marks as pending.
    auto* controller = Controllers::put(std::make_unique<BaseGetXController>());
    auto useCase = std::make_shared<Controlled>();
    int clicks = 0;
    auto* view = new BaseView(
        [&clicks](QWidget* parent) {
            auto* button = new QPushButton(QStringLiteral("Go"), parent);
            button->setObjectName("go");
            QObject::connect(button, &QPushButton::clicked, parent, [&clicks] { ++clicks; });
            return button;
        },
        {"loadProfile"}, m_window.get());
    view->setGeometry(0, 0, 400, 300);
    view->show();
    auto* button = view->findChild<QPushButton*>("go");
    EXPECT_FALSE(overlayShown(view->busyOverlay()));

    bool done = false;
    controller->launchUseCaseNoParams<int>(useCase, {"loadProfile"}, [&](const Result<int>&) { done = true; });
    ASSERT_TRUE(processEventsUntil([&] { return overlayShown(view->busyOverlay()); }));
    EXPECT_NE(qobject_cast<LoadingIndicatorWidget*>(view->busyOverlay()->child()), nullptr);
    EXPECT_EQ(view->busyOverlay()->geometry(), view->rect());
    // While it shows, presses stop at the overlay (clicks go through the window, which finds their widget).
    const QPoint onButton = button->mapTo(m_window.get(), button->rect().center());
    QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, onButton);
    EXPECT_EQ(clicks, 0);
    saveScreenshot(view, "base_view_busy");

    useCase->answer.complete(Result<int>(
        common::Left<common::FailurePtr>{common::makeFailure<common::OtherFailure>(QStringLiteral("offline"))}));
    // Waits for both the callback and the hidden overlay, so the test does not depend on which
    // comes first.
    ASSERT_TRUE(processEventsUntil([&] { return done && !view->busyOverlay()->isVisible(); }));
    QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, onButton);
    // The same point now reaches the button. The count is 1, not 2, so the earlier press was
    // swallowed rather than kept for later.
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScreenBases, AFrameWithoutPendingIdsNeverShowsTheOverlay) {
    openWindow();
    BasePage page({.body = [](QWidget* parent) { return new QWidget(parent); }}, m_window.get());
    page.show();
    // The page was given no ids to watch, so a pending id on the root controller must leave its
    // overlay hidden. The id is removed again afterwards because that controller does not belong
    // to the page.
    rootPersistentController().addPendingIds({"anything"});
    flushEvents();
    EXPECT_FALSE(overlayShown(page.busyOverlay()));
    rootPersistentController().removePendingIds({"anything"});
    flushEvents();
}

TEST_F(ScreenBases, PageBodyColourCornersAndTapToHideKeyboard) {
    openWindow();
    QLineEdit* field = nullptr;
    BasePage page({.body =
                       [&field](QWidget* parent) {
                           auto* body = new QWidget(parent);
                           field = new QLineEdit(body);
                           field->setGeometry(10, 10, 200, 30);
                           return body;
                       },
                   .roundedTop = true},
                  m_window.get());
    page.setGeometry(0, 0, 400, 400);
    page.show();
    // A widget gets keyboard focus only in an active window, and activation takes a while, hence
    // the wait below.
    m_window->activateWindow();
    field->setFocus();
    ASSERT_TRUE(processEventsUntil([&] { return field->hasFocus(); }));

    const QImage shot = page.grab().toImage();
    // The middle of the page lies clear of the field, which ends at x 209 and y 39, so the pixel
    // shows the body's own colour. The click at 300, 300 lands on the bare body for the same
    // reason.
    EXPECT_EQ(shot.pixelColor(200, 200), QColor::fromRgba(BasePage::kDefaultBodyColor));
    // The top corners are rounded: the very corner stays unpainted.
    EXPECT_NE(shot.pixelColor(0, 0), QColor::fromRgba(BasePage::kDefaultBodyColor));

    QTest::mouseClick(page.body(), Qt::LeftButton, {}, QPoint(300, 300));
    EXPECT_FALSE(field->hasFocus());
}

TEST_F(ScreenBases, FocusIsLostWhenAPageCoversItAndGainedWhenItCloses) {
    Navigator* navigator = openWindow();
    int lost = 0, gained = 0, visible = 0;
    auto* page = new BasePage({.body = [](QWidget* parent) { return new QWidget(parent); },
                               .onFocusLost = [&] { ++lost; },
                               .onFocusGained = [&] { ++gained; },
                               .onVisibilityGained = [&] { ++visible; }});
    navigator->push(AppRouter::pageRoute(page, {"first", {}}));
    ASSERT_TRUE(processEventsUntil([&] { return gained == 1; }));
    EXPECT_EQ(visible, 1);

    navigator->push(AppRouter::pageRoute(new QWidget, {"second", {}}));
    // The first page stays on the stack under the second and only loses focus. When pop uncovers
    // it, both gained callbacks run again, which brings each count to 2.
    ASSERT_TRUE(processEventsUntil([&] { return lost == 1; }));
    navigator->pop();
    ASSERT_TRUE(processEventsUntil([&] { return gained == 2; }));
    EXPECT_EQ(visible, 2);
}

class BottomSheetFrame : public FrameworkTest {};

TEST_F(BottomSheetFrame, RowButtonsCallBackAndCloseOnlyWhenImplicitBackIsAllowed) {
    // One round per setting: with implicit back allowed the left button closes the sheet, without
    // it the sheet stays and the depth remains 1.
    struct Case {
        bool allowImplicitBack;
        bool closesOnCancel;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        // At a width of 1200 the sheet opens in a desktop dialog without a drag handle; the phone
        // test below uses 500.
        openWindow(1200, 800);
        int saves = 0;
        auto* content = new QWidget;
        content->setMinimumHeight(120);
        auto* sheet = new BaseViewBottomSheetWidget(content, {.titleKey = QStringLiteral("select_date"),
                                                              .allowImplicitBack = c.allowImplicitBack,
                                                              .onRightButtonTap = [&] { ++saves; }});
        AppRouter::showSheetAny(sheet);
        ASSERT_TRUE(processEventsUntil([&] { return sheet->isVisible(); }));
        Navigator* nav = AppRouter::navigator();
        ASSERT_EQ(nav->depth(), 1);
        EXPECT_TRUE(sheet->inDesktopDialog());
        EXPECT_FALSE(sheet->dragHandle()->isVisible());
        framework_test::settle();
        saveScreenshot(m_window.get(), "bottom_sheet_buttons_desktop");

        QTest::mouseClick(sheet->buttonRow()->findChild<ButtonWidget*>("rightButton")->bouncing(), Qt::LeftButton);
        ASSERT_TRUE(processEventsUntil([&] { return saves == 1; }));
        EXPECT_EQ(nav->depth(), 1);  // the sheet stays unless the callback closes it
        QTest::mouseClick(sheet->buttonRow()->findChild<ButtonWidget*>("leftButton")->bouncing(), Qt::LeftButton);
        // The result is ignored on purpose: in the second round the depth should stay at 1, so
        // this wait runs out its 400 ms before the check below decides.
        processEventsUntil([&] { return nav->depth() == 0; }, std::chrono::milliseconds(400));
        EXPECT_EQ(nav->depth(), c.closesOnCancel ? 0 : 1) << c.allowImplicitBack;
        // Each round needs a fresh window and navigator, so the fixture is taken down and set up
        // by hand. SetUp must come last, because the test framework calls TearDown once more when
        // the test ends.
        TearDown();
        SetUp();
    }
}

TEST_F(BottomSheetFrame, PhoneSheetShowsItsHandleAndTheToolbarClosesIt) {
    openWindow(500, 800);
    auto* sheet =
        new BaseViewBottomSheetWidget(new QWidget, {.titleKey = QStringLiteral("select_date"), .showDivider = true});
    AppRouter::showSheetAny(sheet);
    ASSERT_TRUE(processEventsUntil([&] { return sheet->isVisible(); }));
    EXPECT_FALSE(sheet->inDesktopDialog());
    EXPECT_TRUE(sheet->dragHandle()->isVisible());
    // No button callback is given here, and the frame has no button row, so buttonRow() must be
    // checked for null before use.
    EXPECT_EQ(sheet->buttonRow(), nullptr);
    framework_test::settle();
    saveScreenshot(m_window.get(), "bottom_sheet_frame_phone");
    QTest::mouseClick(sheet->findChild<QWidget*>("toolbarClose"), Qt::LeftButton);
    EXPECT_EQ(AppRouter::navigator()->depth(), 0);
}

// A sheet without a title, toolbar or button row, held in a view as the
// mini-apps open theirs: its rows have fixed heights, and the frame still
// gives it its full height, on a phone and in the desktop dialog.
TEST_F(BottomSheetFrame, AnUntitledSheetInAViewShowsItsFullHeight) {
    for (const int width : {500, 1200}) {
        SCOPED_TRACE(width);
        openWindow(width, 800);
        auto* content = new QWidget;
        content->setFixedHeight(120);
        auto* sheet = new BaseViewBottomSheetWidget(content, {});
        // The sheet already exists, so the builder only moves it under the view's parent widget
        // and returns it, which leaves the test a pointer to measure.
        auto* view = new BaseView([sheet](QWidget* parent) {
            sheet->setParent(parent);
            return sheet;
        });
        AppRouter::showSheetAny(view);
        ASSERT_TRUE(processEventsUntil([&] { return sheet->isVisible(); }));
        framework_test::settle();
        EXPECT_GE(content->height(), 120);
        // Height equal to the size hint means the sheet was neither squeezed nor stretched by the
        // view around it.
        EXPECT_EQ(sheet->height(), sheet->sizeHint().height());
        // isVisible alone is also true for a widget clipped away entirely by its parents, so the
        // visible region must not be empty either.
        EXPECT_TRUE(processEventsUntil([&] { return content->isVisible() && !content->visibleRegion().isEmpty(); }));
        TearDown();
        SetUp();
    }
}
