#pragma once
// The fixture the code lists' tests share: a fresh company database with the
// stock tables, a temporary program folder, its own folder for the saved grid
// layouts and a scripted prompt.
#include "core/db/Connection.h"
#include "stock/db/StockDatabase.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestDatabase.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {
class StockListFixture : public ::testing::TestWithParam<TTestBackend> {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.IsValid());
        ASSERT_TRUE(layouts.isValid());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, layouts.path());
        RegisterStockDatabase();
        db = std::make_unique<TTestDatabase>(GetParam());
        conn = db->Connect();
    }
    TTempHome home;
    QTemporaryDir layouts;
    TPromptScope prompt;
    std::unique_ptr<TTestDatabase> db;
    std::unique_ptr<TConnection> conn;
};
} // namespace
