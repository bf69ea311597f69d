#pragma once

#include "CorvalindApp.h"
#include "app/shell/AppShellStateTestAccess.h"
#include "shell/AppShell.h"

#include <support/FakeCloud.h>
#include <support/VirtualClock.h>
#include <support/Widgets.h>

#include <QAbstractButton>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

using cv::test::settle;

// The whole app on fake clients and a virtual clock, in a window of the runner's size.
class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override { start(); }
    // Saves and other calls still running finish against this fixture, not the next one's.
    void TearDown() override
    {
        settle();
        app.reset();
        settle();
    }

    void start()
    {
        app = std::make_unique<briefing::CorvalindApp>(briefing::AppServices{core, auth, documents, clock});
        app->resize(1280, 720);
        app->show();
        settle();
    }

    briefing::AppShellState& state() const { return app->shell().state(); }
    int currentScreen() const { return app->shell().currentScreen(); }
    QWidget* page(briefing::Screen screen) const { return app->shell().page(static_cast<int>(screen)); }

    // Changes the state's fields directly, then rebuilds.
    template<typename Change>
    void edit(Change&& change)
    {
        briefing::AppShellStateTestAccess::change(state(), std::forward<Change>(change));
    }

    void goTo(briefing::Screen screen)
    {
        edit([screen](auto& fields) { fields.screen = screen; });
    }

    QAbstractButton* control(const char* objectName) const
    {
        return cv::test::findByName<QAbstractButton>(app.get(), QString::fromLatin1(objectName));
    }

    cv::test::FakeCore core;
    cv::test::FakeAuth auth;
    cv::test::FakeDocuments documents;
    cv::test::VirtualClock clock;
    std::unique_ptr<briefing::CorvalindApp> app;
};
