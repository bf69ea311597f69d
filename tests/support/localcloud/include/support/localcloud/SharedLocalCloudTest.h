// A GoogleTest suite that shares one local cloud service: started before the suite's first
// test and stopped after its last, with a client of its own for each test. A suite passes
// itself as `Suite` and may give the service's options by a public static serviceOptions().
//
//     class ProfileTest : public cv::test::SharedLocalCloudTest<ProfileTest> {};
#pragma once

#include "support/localcloud/LocalCloudClient.h"
#include "support/localcloud/LocalCloudProcess.h"

#include <gtest/gtest.h>

#include <memory>

namespace cv::test {

template<typename Suite>
class SharedLocalCloudTest : public ::testing::Test {
public:
    static LocalCloudProcess::Options serviceOptions() { return {}; }

protected:
    static void SetUpTestSuite()
    {
        process = new LocalCloudProcess(Suite::serviceOptions());
        ASSERT_TRUE(process->start()) << process->errorString().toStdString();
    }

    static void TearDownTestSuite()
    {
        delete process;
        process = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(process && process->isRunning());
        client = std::make_unique<LocalCloudClient>(process->baseUrl());
    }

    // A fresh address on each call, so that the suite's tests do not collide.
    static QString uniqueEmail(const char* name)
    {
        static int counter = 0;
        return QStringLiteral("%1.%2@example.com").arg(QLatin1String(name)).arg(++counter);
    }

    static inline LocalCloudProcess* process = nullptr;
    std::unique_ptr<LocalCloudClient> client;
};

} // namespace cv::test
