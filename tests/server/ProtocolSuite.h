#pragma once

#include "TestBackend.h"

#include <gtest/gtest.h>

#include <string>

namespace rankd::test {

/// A suite parameter: the backend every test of the suite runs on. Owned by the process.
using BackendOf = TestBackend& (*)();

/// Test names carry the backend's name.
struct BackendName {
    std::string operator()(const ::testing::TestParamInfo<BackendOf>& info) const { return info.param().name(); }
};

/// A fresh database of the suite's backend for each test.
class BackendTest : public ::testing::TestWithParam<BackendOf> {
protected:
    void SetUp() override
    {
        TestBackend& backend = GetParam()();
        std::optional<std::string> database = backend.freshDatabase();
        ASSERT_TRUE(database) << backend.name() << " is not available: " << backend.problem();
        m_database = *database;
    }

    std::string m_database;
};

} // namespace rankd::test
