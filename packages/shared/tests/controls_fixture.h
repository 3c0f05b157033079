#pragma once

#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QTest>
#include <QThreadPool>
#include <QVBoxLayout>
#include <QWidget>

#include "screenshot.h"
#include "shared/framework/translations.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/motion.h"
#include "shared/theme/text_styles.h"
#include "testing/await.h"
#include "testing/layout_checks.h"

// How late a program timer may fire on a loaded machine: added to a program
// delay where a test checks that nothing more happens once it is over.
inline constexpr int kTimerSlackMs = 200;

// English texts and a shown, active window to put controls in.
class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Fades and slides end as they start; the tests of an animation turn it back on.
        shared::motion::setDurationScale(0);
        shared::Translations::instance().setLocale(QStringLiteral("en"), QStringLiteral("en"));
        m_window = std::make_unique<QWidget>();
        m_window->setAutoFillBackground(true);
        QPalette palette = m_window->palette();
        palette.setColor(QPalette::Window, shared::AppColors::surface.s2);
        m_window->setPalette(palette);
        m_layout = new QVBoxLayout(m_window.get());
        m_layout->setContentsMargins(16, 16, 16, 16);
        m_layout->setSpacing(12);
    }
    void TearDown() override {
        m_window.reset();
        m_records.clear();
        testing_support::flushEvents();
        shared::motion::setDurationScale(1);
    }

    // Adds `widget` to the window, shows and activates it.
    template <class W>
    W* add(W* widget) {
        m_layout->addWidget(widget);
        show();
        return widget;
    }
    void show(int width = 420) {
        if (!m_window->isVisible()) {
            m_window->resize(width, m_window->sizeHint().height());
            m_window->show();
            QApplication::setActiveWindow(m_window.get());
            EXPECT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
        }
        QApplication::processEvents();
    }

    // A form record that outlives the window's controls, as a screen's controller's does.
    template <class T, class... Args>
    T& record(Args&&... args) {
        auto owned = std::make_shared<T>(std::forward<Args>(args)...);
        m_records.push_back(owned);
        return *owned;
    }

    std::unique_ptr<QWidget> m_window;
    QVBoxLayout* m_layout = nullptr;
    std::vector<std::shared_ptr<void>> m_records;
};

// A sheet of captioned states of one control family: checked as a person
// would look at it, and saved for review.
class Gallery {
public:
    explicit Gallery(const QString& title, int columns = 2) : m_columns(columns) {
        m_sheet.setAutoFillBackground(true);
        QPalette palette = m_sheet.palette();
        palette.setColor(QPalette::Window, shared::AppColors::surface.s2);
        m_sheet.setPalette(palette);
        m_grid = new QGridLayout(&m_sheet);
        m_grid->setContentsMargins(20, 20, 20, 20);
        m_grid->setHorizontalSpacing(28);
        m_grid->setVerticalSpacing(10);
        auto* heading = new QLabel(title);
        shared::TextStyles::bold.style(shared::AppColors::foreground.s1, 20).applyTo(heading);
        m_grid->addWidget(heading, 0, 0, 1, columns);
    }
    QWidget* sheet() { return &m_sheet; }

    // A captioned cell; returns the holder the control goes into.
    template <class W>
    W* add(const QString& caption, W* control) {
        auto* cell = new QWidget;
        auto* column = new QVBoxLayout(cell);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(6);
        auto* label = new QLabel(caption);
        shared::TextStyles::medium.style(shared::AppColors::foreground.s4, 12).applyTo(label);
        column->addWidget(label);
        column->addWidget(control);
        column->addStretch(1);
        const int row = 1 + m_count / m_columns;
        m_grid->addWidget(cell, row, m_count % m_columns);
        ++m_count;
        return control;
    }
    void show(int width) {
        m_sheet.resize(width, m_sheet.sizeHint().height());
        m_sheet.show();
        QApplication::setActiveWindow(&m_sheet);
        (void)QTest::qWaitForWindowActive(&m_sheet);
        QApplication::processEvents();
    }
    // Lets the parses on worker threads and the posted events end (fades and
    // slides already have: the fixture turns them off), checks that no text
    // is cut off and nothing overlaps or sticks out, then saves the picture.
    void save(const QString& name) {
        QThreadPool::globalInstance()->waitForDone();
        testing_support::flushEvents();
        m_sheet.resize(m_sheet.width(), m_sheet.sizeHint().height());
        QApplication::processEvents();
        layout_checks::expectTidy(&m_sheet);
        saveScreenshot(&m_sheet, name);
    }

private:
    QWidget m_sheet;
    QGridLayout* m_grid;
    int m_columns;
    int m_count = 0;
};
