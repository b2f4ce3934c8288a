/*
 * Checks the ways coins are earned and spent: the win screen with its multiplied bonus, pay for
 * hours away, the extra money offer, the upgrade button and the price check. Components are wired
 * by handles to labels and upgrades, then a frame is usually run so that they start and fill in
 * their texts. Money, level, win position and visit stamp live in shared stores, so a test sets
 * those it depends on before that frame. After it, coin changes reach the button and the price
 * check through an event, without another frame.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/DateTime.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/runtime/Engine.hpp"
#include "engine/storage/Stores.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/economy/ExtraMoney.hpp"
#include "game/economy/GameTimer.hpp"
#include "game/economy/IncomeUpgrade.hpp"
#include "game/economy/MoneyCountCheck.hpp"
#include "game/economy/OnWinBonusReward.hpp"
#include "game/economy/PassiveIncome.hpp"
#include "game/economy/StartUnitUpgrade.hpp"
#include "game/economy/UpgradeDisplayer.hpp"
#include "game/progress/Level.hpp"
#include "game/progress/Money.hpp"
#include "support/TempDir.hpp"

namespace fb {
namespace {

// The three labels go to whichever component a test builds, so the same label holds a win sum in
// one test and a button caption in another.
class RewardsTest : public ::testing::Test {
protected:
    // Tests here freeze the clock, and that setting is not part of the fixture. Going back to
    // system time keeps a frozen date from leaking into the next test.
    ~RewardsTest() override { Clock::UseSystem(); }

    Text* MakeText(const char* name) { return world.CreateObject(name)->AddComponent<Text>(); }

    // A win screen as the battle opens it: the level counter already past the level won.
    OnWinBonusReward* OpenWinScreen(int levelWon) {
        // The counter is one ahead of the level won, yet the pay is for the level won: with no
        // income upgrade bought, winning level 0 pays 400 and winning level 3 pays 700.
        Settings::SetInt(Level::Key, levelWon + 1);
        SceneObject* screen = world.CreateObject("WinScreen");
        auto* income = screen->AddComponent<IncomeUpgrade>();
        auto* bonus = screen->AddComponent<OnWinBonusReward>();
        bonus->SetIncome(income->GetHandle<IncomeUpgrade>());
        bonus->SetTexts(reward->GetHandle<Text>(), rewardBonus->GetHandle<Text>(),
                        multiple->GetHandle<Text>());
        next = world.CreateObject("NextButton");
        // Starts hidden so that a test can see the bonus component switch it on.
        next->SetActive(false);
        bonus->SetNextButton(next->GetHandle());
        // The labels and the multiple are read right after this call, so the screen has to have
        // started by the time it returns.
        engine.RunFrames(1);
        return bonus;
    }

    // The order of these members matters: the folder outlives the engine, and the labels are
    // created through the world, which must be initialised before them.
    test::TempDir dir;
    Engine engine{{.DataDir = dir.Path(), .Seed = 1}};
    World& world = engine.GetWorld();
    Text* reward = MakeText("Reward");
    Text* rewardBonus = MakeText("RewardBonus");
    Text* multiple = MakeText("Multiple");
    SceneObject* next = nullptr;
};

TEST_F(RewardsTest, DecliningPaysTheIncomeOnceAndClimbsTheMultipleToItsEnd) {
    Money::SetMoneyCount(0);
    OnWinBonusReward* first = OpenWinScreen(0);
    EXPECT_EQ(reward->GetText(), "+400");
    EXPECT_EQ(rewardBonus->GetText(), "+1200");
    EXPECT_EQ(multiple->GetText(), "x3");
    int settled = 0;
    first->EventOnGetMoney.Subscribe([&] { ++settled; });
    first->SkipBonus();
    // The second decline must do nothing: the money stays at 400, the event count at 1 and the
    // stored position moves a single step.
    first->SkipBonus();
    EXPECT_EQ(Money::MoneyCount(), 400);
    EXPECT_EQ(settled, 1);
    EXPECT_EQ(Settings::GetInt("WinIndex", -1), 1);

    // Every later decline offers one step more, and the line's last multiple stays on offer.
    const int offered[] = {5, 7, 7};
    // Positions 0, 1 and 2 stand for x3, x5 and x7. The first decline left 1, so the loop sees x5
    // and stores 2, then sees x7 twice while the position stays at 2.
    for (int mult : offered) {
        OnWinBonusReward* bonus = OpenWinScreen(1);
        EXPECT_EQ(bonus->Mult(), mult);
        bonus->SkipBonus();
    }
    EXPECT_EQ(Settings::GetInt("WinIndex", -1), 2);
}

TEST_F(RewardsTest, AskingForTheMultipleStartsTheLineOverWhateverTheAd) {
    // Position 2 offers x7, and winning level 3 pays 700, so the bonus label reads 7 x 700 = 4900.
    Settings::SetInt("WinIndex", 2);
    OnWinBonusReward* bonus = OpenWinScreen(3);
    EXPECT_EQ(multiple->GetText(), "x7");
    EXPECT_EQ(rewardBonus->GetText(), "+4900");
    // No ad can be shown here, so nothing is paid; the line still starts over.
    bonus->UseBonus();
    EXPECT_EQ(Settings::GetInt("WinIndex", -1), 0);
    // 100 is the balance of a player with nothing stored, so this shows that no coin was added.
    EXPECT_EQ(Money::MoneyCount(), 100);
    // A stored position past the line reads as its last multiple instead of reaching beyond it.
    Settings::SetInt("WinIndex", 9);
    EXPECT_EQ(OpenWinScreen(0)->Mult(), 7);
}

TEST_F(RewardsTest, NextButtonShowsTwoAndAHalfSecondsAfterTheScreenOpens) {
    OpenWinScreen(0);
    // The two runs stop at about 2.3 and 2.6 seconds, on either side of the 2.5 second delay, so
    // the test does not hang on the exact frame.
    engine.RunSeconds(2.3);
    EXPECT_FALSE(next->ActiveSelf());
    engine.RunSeconds(0.3);
    EXPECT_TRUE(next->ActiveSelf());
}

TEST_F(RewardsTest, HoursSinceTheLastVisitAtTheBoundaries) {
    const DateTime start{2026, 3, 10, 12, 0, 0};
    struct Case {
        const char* Name;
        const char* Stamp; // nullptr: no stamp yet
        int Hours;
    };
    // Part hours are dropped, so 59 minutes count as 0. A stamp in the future gives a negative
    // number, which callers have to handle, while a missing or unreadable stamp gives 0.
    const Case cases[] = {
        {"first visit", nullptr, 0},
        {"59 minutes", "2026-03-10T11:01:00", 0},
        {"five hours", "2026-03-10T07:00:00", 5},
        {"thirty hours", "2026-03-09T06:00:00", 30},
        {"clock moved back", "2026-03-10T15:00:00", -3},
        {"unreadable stamp", "10/03/2026 07:00", 0},
    };
    for (const Case& c : cases) {
        Clock::Freeze(start);
        Settings::DeleteAll();
        if (c.Stamp) {
            Settings::SetString("LAST_TIME_USE_PassiveIncome", c.Stamp);
        }
        // This call both reads and rewrites the stamp, so asking twice for the same visit would
        // lose the hours.
        EXPECT_EQ(GameTimer::GetHoursSinceLastTime("PassiveIncome"), c.Hours) << c.Name;
        // Every visit restamps, so the next one counts from now.
        EXPECT_EQ(Settings::GetString("LAST_TIME_USE_PassiveIncome"), "2026-03-10T12:00:00") << c.Name;
    }
}

TEST_F(RewardsTest, PassiveIncomePaysByTheHourForADayThenAFullDay) {
    // Zero and negative hours pay nothing, which covers a clock that was moved back.
    EXPECT_EQ(PassiveIncome::RewardFor(0, 3), 0);
    EXPECT_EQ(PassiveIncome::RewardFor(-2, 3), 0);
    // Within a day the pay is hours times a rate that grows with the level: 5 x 100 at level 3 and
    // 23 x 40 at level 0. Past a day the hours stop counting, so 30 hours at level 3 give 1260 and
    // not 3000.
    EXPECT_EQ(PassiveIncome::RewardFor(5, 3), 500);
    EXPECT_EQ(PassiveIncome::RewardFor(23, 0), 920);
    EXPECT_EQ(PassiveIncome::RewardFor(30, 3), 1260);

    Clock::Freeze({2026, 3, 10, 12, 0, 0});
    Settings::SetString("LAST_TIME_USE_PassiveIncome", "2026-03-10T07:00:00");
    Settings::SetInt(Level::Key, 3);
    SceneObject* panel = world.CreateObject("Panel");
    panel->SetActive(false);
    auto* passive = world.CreateObject("PassiveIncome")->AddComponent<PassiveIncome>();
    passive->SetPanel(panel->GetHandle());
    passive->SetTexts(reward->GetHandle<Text>(), rewardBonus->GetHandle<Text>());
    engine.RunFrames(1);
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(reward->GetText(), "+500");
    EXPECT_EQ(rewardBonus->GetText(), "You earned 500 coins while away");
    passive->GetSimpleReward();
    // The starting balance of 100 plus the 500 earned for five hours at level 3.
    EXPECT_EQ(Money::MoneyCount(), 600);
    EXPECT_FALSE(panel->ActiveSelf());
}

TEST_F(RewardsTest, UpgradeButtonBuysAtExactlyThePriceAndNotOneShort) {
    auto* upgrade = world.CreateObject("Upgrade")->AddComponent<StartUnitUpgrade>();
    SceneObject* buttonObject = world.CreateObject("Button");
    auto* image = buttonObject->AddComponent<Image>();
    auto* button = buttonObject->AddComponent<Button>();
    auto* displayer = buttonObject->AddComponent<UpgradeDisplayer>();
    displayer->SetUpgrade(upgrade->GetHandle<AbstractUpgrade>());
    displayer->SetButton(button->GetHandle<Button>(), image->GetHandle<Image>());
    displayer->SetTexts(reward->GetHandle<Text>(), rewardBonus->GetHandle<Text>());
    const Color buy{0, 1, 0, 1}, ads{0, 0, 1, 1}, off{0.5f, 0.5f, 0.5f, 1};
    displayer->SetColors(buy, ads, off);
    displayer->SetUseAd(true);
    Money::SetMoneyCount(339);
    // With one unit upgrade already bought the next costs 100 + 240 = 340, one more than the 339
    // coins held.
    upgrade->SetCount(1);
    engine.RunFrames(1);

    // One short, with no ad to be had: nothing to press, and pressing anyway changes nothing.
    EXPECT_EQ(reward->GetText(), "No AD");
    EXPECT_EQ(rewardBonus->GetText(), "No Money");
    EXPECT_EQ(image->GetColor(), off);
    EXPECT_FALSE(button->Interactable());
    displayer->TryBuyUpgrade();
    EXPECT_EQ(Money::MoneyCount(), 339);
    EXPECT_EQ(upgrade->Count(), 1);

    // The coin event alone brings the button round.
    Money::SetMoneyCount(340);
    EXPECT_EQ(reward->GetText(), "11 Units");
    EXPECT_EQ(rewardBonus->GetText(), "340 <sprite name=coin>");
    EXPECT_EQ(image->GetColor(), buy);
    EXPECT_TRUE(button->Interactable());
    displayer->TryBuyUpgrade();
    EXPECT_EQ(Money::MoneyCount(), 0);
    EXPECT_EQ(Settings::GetInt("StartUnit_Upgrade", 0), 2);
    // The purchase raised the count to 2 and the price to 580 with no coins left, so the button
    // falls back at once, again without a frame.
    EXPECT_EQ(rewardBonus->GetText(), "No Money");
}

TEST_F(RewardsTest, MoneyCheckTellsWhetherThePriceIsCovered) {
    auto* upgrade = world.CreateObject("Upgrade")->AddComponent<IncomeUpgrade>();
    upgrade->SetCount(1); // costs 190
    auto* check = world.CreateObject("Check")->AddComponent<MoneyCountCheck>();
    check->SetLinkedUpgrade(upgrade->GetHandle<AbstractUpgrade>());
    std::string last;
    // Subscribed before the first frame, because the check already reports its result when it
    // starts.
    check->OnFullMoney.Subscribe([&] { last = "full"; });
    check->OnNotFullMoney.Subscribe([&] { last = "short"; });
    Money::SetMoneyCount(189);
    engine.RunFrames(1);
    EXPECT_EQ(last, "short");
    Money::SetMoneyCount(190);
    EXPECT_EQ(last, "full");
}

TEST_F(RewardsTest, ExtraMoneyOffersThreeTimesWhatTheNextWinPays) {
    Settings::SetInt(Level::Key, 2);
    SceneObject* popUp = world.CreateObject("ExtraMoney");
    auto* income = popUp->AddComponent<IncomeUpgrade>();
    income->SetCount(1);
    auto* extra = popUp->AddComponent<ExtraMoney>();
    extra->SetIncome(income->GetHandle<IncomeUpgrade>());
    extra->SetText(reward->GetHandle<Text>());
    // Hidden after wiring and before TryOpen, so the offer is worked out without a frame having
    // run.
    popUp->SetActive(false);
    EXPECT_TRUE(extra->TryOpen());
    // At level 2 with one income upgrade a win pays 400 + 2 x 100 + 30 = 630, and three times that
    // is 1890.
    EXPECT_EQ(extra->MoneyToGet(), 1890);
    EXPECT_EQ(reward->GetText(), "+1890");
}

} // namespace
} // namespace fb
