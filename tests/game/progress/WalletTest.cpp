/*
 * Checks the wallet's default balance, then records log lines and raised values over three sets to
 * compare them with the stored result.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.hpp"
#include "engine/runtime/Engine.hpp"
#include "engine/storage/Stores.hpp"
#include "game/progress/Money.hpp"
#include "support/TempDir.hpp"

namespace fb {
namespace {

class WalletTest : public ::testing::Test {
protected:
    test::TempDir dir;
    // Declared after dir, so it is destroyed first, while its data directory still exists.
    Engine engine{{.DataDir = dir.Path(), .Seed = 1}};
};

TEST_F(WalletTest, WalletStartsAtHundredAndEverySetLogsTheDifferenceAndRaises) {
    EXPECT_EQ(Money::MoneyCount(), 100);
    std::vector<int> raised;
    Subscription sub = Money::OnMoneyChange().Subscribe([&](int v) { raised.push_back(v); });
    LogCapture log;
    // The first set measures from an absent key (0), not from the 100 a reader sees.
    Money::SetMoneyCount(100);
    Money::SetMoneyCount(100);
    // From 100 to -20 logs -120; the negative balance is kept, not clamped to 0.
    Money::SetMoneyCount(-20);
    EXPECT_EQ(log.Count("Change money 100"), 1);
    EXPECT_EQ(log.Count("Change money 0"), 1);
    EXPECT_TRUE(log.Contains("Change money -120"));
    EXPECT_EQ(raised, (std::vector<int>{100, 100, -20}));
    EXPECT_EQ(Money::MoneyCount(), -20);
    EXPECT_EQ(Settings::GetInt("Money", 0), -20);
    // The handler holds a reference to the local raised, so it must not outlive this body.
    Money::OnMoneyChange().Unsubscribe(sub);
}

} // namespace
} // namespace fb
