// Built into a copy of the application library for the tests of real
// processes: prints which page the main window shows ("page onboarding",
// "page sign-in", "page workspace <shown name>") and, as QUORVEL_TEST_SCENARIO
// asks, uses the pages with key and mouse events the way a person would:
//   "sign-in <e-mail> <password>"  accepts the terms and starts on the
//                                   onboarding page, then signs in;
//   "sign-out"                      asks to sign out on the workspace and confirms.
// Saves a picture of every page it reports in QUORVEL_SCREENSHOTS as
// sign_in_e2e_<n>_<page>.png.
#include <cstdio>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "presentation/account/onboarding_page.h"
#include "presentation/account/workspace_placeholder_page.h"
#include "presentation/sign_in/desktop_qr_sign_in.h"
#include "presentation/sign_in/sign_in_page.h"
#include "presentation/sign_in/social_auth_section_widget.h"
#include "shared/framework/root_persistent_controller.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "shared/widgets/controls/buttons/button_widget.h"
#include "shared/widgets/controls/checkbox/check_box_widget.h"
#include "shared/widgets/controls/fields/edit_text_rounded_widget.h"

namespace {

void say(const QString& line) {
    std::fprintf(stdout, "%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

template <class T>
T* visible(const QString& name = {}) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        for (T* w : top->findChildren<T*>(name)) {
            if (w->isVisible()) return w;
        }
    }
    return nullptr;
}

void snapshot(const QString& what) {
    static int shots = 0;
    const QString folder = qEnvironmentVariable("QUORVEL_SCREENSHOTS");
    if (folder.isEmpty()) return;
    QWidget* window = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && (!window || top->width() > window->width())) window = top;
    }
    if (window) window->grab().save(QStringLiteral("%1/sign_in_e2e_%2_%3.png").arg(folder).arg(++shots).arg(what));
}

// A press clear of the previous press's burst.
void tap(QWidget* w) {
    if (!w) return;
    QTest::qWait(450);
    QTest::mouseClick(w, Qt::LeftButton);
}

// One key press and release per character, carrying the character's text.
void type(shared::EditTextRoundedWidget* field, const QString& text) {
    QLineEdit* edit = field->lineEdit();
    edit->setFocus();
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &release);
    }
}

class Scenario : public QObject {
public:
    Scenario() : m_words(qEnvironmentVariable("QUORVEL_TEST_SCENARIO").split(u' ', Qt::SkipEmptyParts)) {
        m_timer.setInterval(150);
        connect(&m_timer, &QTimer::timeout, this, [this] { look(); });
        m_timer.start();
    }

private:
    void look() {
        if (m_busy) return;
        m_busy = true;
        const auto done = qScopeGuard([this] { m_busy = false; });
        QString page;
        QString detail;
        QPointer<presentation::OnboardingPage> onboarding;
        if (auto* signIn = visible<presentation::SignInPage>()) {
            page = QStringLiteral("sign-in");
            m_signIn = signIn;
        } else if (QPointer workspace = visible<presentation::WorkspacePlaceholderPage>()) {
            page = QStringLiteral("workspace");
            // The name follows the stored user, which may still be loading.
            [[maybe_unused]] const bool named =
                QTest::qWaitFor([&] { return !workspace || !workspace->shownName().isEmpty(); }, 5000);
            if (workspace) detail = workspace->shownName();
        } else if ((onboarding = visible<presentation::OnboardingPage>()) != nullptr) {
            page = QStringLiteral("onboarding");
        }
        if (page.isEmpty() || page == m_page) return;
        m_page = page;
        QTest::qWait(700);  // the page's first frames and fade
        snapshot(page);
        say(QStringLiteral("page %1%2").arg(page, detail.isEmpty() ? QString() : u' ' + detail));
        if (onboarding && m_words.value(0) == QLatin1String("sign-in"))
            start(onboarding);
        else if (page == QLatin1String("sign-in") && m_words.value(0) == QLatin1String("sign-in") && m_words.size() == 3)
            signIn(m_words[1], m_words[2]);
        else if (page == QLatin1String("workspace") && m_words.value(0) == QLatin1String("sign-out"))
            signOut();
    }

    static void start(presentation::OnboardingPage* page) {
        if (!page->canStart()) {
            auto* terms = static_cast<shared::CheckBoxWidget*>(page->termsCheckBox());
            tap(terms->rows().first());
        }
        if (auto* button = qobject_cast<shared::ButtonWidget*>(page->startButton())) tap(button->bouncing());
        else tap(page->startButton());
    }

    void signIn(QString email, QString password) {
        m_words.clear();  // once
        QPointer<presentation::SignInPage> page = m_signIn;
        type(page->emailField(), email);
        snapshot(QStringLiteral("email"));
        say(QStringLiteral("scenario: typed ") + page->emailField()->lineEdit()->text());
        tap(page->nextButton() ? page->nextButton()->bouncing() : nullptr);
        if (!QTest::qWaitFor([&] { return !page || page->passwordField(); }, 10000) || !page) {
            snapshot(QStringLiteral("no_password_field"));
            say(QStringLiteral("scenario: no password field"));
            return;
        }
        type(page->passwordField(), password);
        snapshot(QStringLiteral("password"));
        tap(page->methodsSection()->primaryButton()->bouncing());
        say(QStringLiteral("scenario: signed in"));
    }

    void signOut() {
        m_words.clear();  // once
        shared::rootPersistentController().addNewEvent(shared::EventViewModel("logout"));
        shared::ButtonWidget* confirm = nullptr;
        if (!QTest::qWaitFor([&] { return (confirm = visible<shared::ButtonWidget>(QStringLiteral("confirmButton"))); },
                             5000)) {
            say(QStringLiteral("scenario: no sign-out question"));
            return;
        }
        QTest::qWait(400);
        snapshot(QStringLiteral("sign_out_question"));
        tap(confirm->bouncing());
        say(QStringLiteral("scenario: signed out"));
    }

    QStringList m_words;
    QTimer m_timer;
    QString m_page;
    QPointer<presentation::SignInPage> m_signIn;
    bool m_busy = false;
};

// Runs once the library is loaded; the pages appear after the entry has run.
const bool g_scheduled = [] {
    QTimer::singleShot(0, QCoreApplication::instance(), [] { new Scenario; });
    return true;
}();

}  // namespace
