#pragma once

#include <support/Widgets.h>

#include <QCoreApplication>
#include <QString>

#include <gtest/gtest.h>

#include <vector>

// Taps the shown buttons of these names on the page, one after the other, letting each
// tap's rebuild run before the next.
inline void tapInTurn(QWidget* page, const std::vector<QString>& names)
{
    for (const QString& name : names) {
        EXPECT_TRUE(cv::test::click(cv::test::findVisibleButton(page, name))) << name.toStdString();
        cv::test::settle();
    }
}
