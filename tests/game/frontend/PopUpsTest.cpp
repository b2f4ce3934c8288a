#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/runtime/Engine.hpp"
#include "engine/storage/Stores.hpp"
#include "engine/ui/Image.hpp"
#include "game/frontend/GiftMenu.hpp"
#include "game/frontend/PopUpsManager.hpp"
#include "game/progress/Level.hpp"
#include "support/TempDir.hpp"

namespace fb {
namespace {

// A pop-up that opens only when told to, and remembers every attempt.
struct Probe : PopUpWindow {
    bool Opens = false;
    std::vector<int>* Attempts = nullptr;
    int Id = 0;
    bool TryOpen() override {
        if (Attempts) {
            Attempts->push_back(Id);
        }
        Object().SetActive(Opens);
        return Opens;
    }
};

class PopUpsTest : public ::testing::Test {
protected:
    Probe* Make(int id) {
        auto* p = engine.GetWorld().CreateObject("PopUp" + std::to_string(id))->AddComponent<Probe>();
        p->Id = id;
        p->Attempts = &attempts;
        // Pop-ups start hidden, as in the menu.
        p->Object().SetActive(false);
        return p;
    }
    std::vector<Handle<PopUpWindow>> Handles(std::initializer_list<Probe*> probes) {
        std::vector<Handle<PopUpWindow>> out;
        for (Probe* p : probes) {
            out.push_back(p->GetHandle<PopUpWindow>());
        }
        return out;
    }
    test::TempDir dir;
    Engine engine{{.DataDir = dir.Path(), .Seed = 1}};
    std::vector<int> attempts;
};

TEST_F(PopUpsTest, GroupScheduleTestsOnlyTheRemainder) {
    struct Case {
        int Start, Every, Level;
        bool Fires;
    };
    const Case cases[] = {{1, 3, 1, true}, {1, 3, 4, true}, {1, 3, 2, false}, {1, 3, 0, false},
                          {5, 3, 2, true}, {5, 3, 5, true}, {5, 3, 8, true},  {5, 3, 3, false}};
    Probe* p = Make(0);
    p->Opens = true;
    for (const Case& c : cases) {
        PopUpsManager::PopUpsGroup group("Offers", Handles({p}), {}, true, c.Start, c.Every);
        EXPECT_EQ(group.PopUpToShow(c.Level) != nullptr, c.Fires)
            << c.Start << "/" << c.Every << " at " << c.Level;
    }
}

TEST_F(PopUpsTest, RotationStartsAfterTheLastShownAndSurvivesRestarts) {
    Probe* a = Make(0);
    Probe* b = Make(1);
    Probe* c = Make(2);
    struct Case {
        int Saved;
        std::vector<bool> Opens;
        std::vector<int> Tried;
        int SavedAfter;
    };
    const Case cases[] = {
        {2, {true, false, false}, {2, 0}, 1},     // 2, then 0 opens
        {3, {false, true, false}, {0, 1}, 2},     // 3 mod 3 = 0 first
        {0, {false, false, false}, {0, 1, 2}, 0}, // none opens: nothing saved
        {1, {true, true, true}, {1}, 2},          // the saved value may reach the group length
    };
    for (const Case& k : cases) {
        attempts.clear();
        a->Opens = k.Opens[0];
        b->Opens = k.Opens[1];
        c->Opens = k.Opens[2];
        SaveStore::SaveInt("popupsGroup-Offers-index", k.Saved);
        // A group as a fresh menu visit builds it: the position comes from the save store only.
        PopUpsManager::PopUpsGroup group("Offers", Handles({a, b, c}));
        group.PopUpToShow(1);
        EXPECT_EQ(attempts, k.Tried) << "saved " << k.Saved;
        EXPECT_EQ(SaveStore::LoadInt("popupsGroup-Offers-index", -1), k.SavedAfter);
    }
    Probe* fallback = Make(9);
    fallback->Opens = true;
    a->Opens = b->Opens = c->Opens = false;
    PopUpsManager::PopUpsGroup group("Offers", Handles({a, b, c}), fallback->GetHandle<PopUpWindow>());
    EXPECT_EQ(group.PopUpToShow(4), fallback);
}

// The menu's offers button: the rotation without the schedule, over the same saved position, so after
// the menu has offered the first pop-up by itself the button shows the next one, and the next scheduled
// visit goes on from there.
TEST_F(PopUpsTest, OpeningInTurnGoesOnWithTheScheduledRotation) {
    Probe* a = Make(0);
    Probe* b = Make(1);
    Probe* c = Make(2);
    a->Opens = b->Opens = c->Opens = true;
    PopUpsManager::PopUpsGroup visit("Offers", Handles({a, b, c}));
    EXPECT_EQ(visit.PopUpToShow(1), a);
    EXPECT_EQ(visit.OpenInTurn(), b);
    c->Opens = false;
    EXPECT_EQ(visit.OpenInTurn(), a) << "round again, past one that declines";
    EXPECT_EQ(SaveStore::LoadInt("popupsGroup-Offers-index", -1), 1);
    PopUpsManager::PopUpsGroup nextVisit("Offers", Handles({a, b, c}));
    EXPECT_EQ(nextVisit.PopUpToShow(4), b);
    EXPECT_EQ(attempts, (std::vector<int>{0, 1, 2, 0, 1}));
}

TEST_F(PopUpsTest, MenuArrivalOpensAtMostOneAutomaticGroup) {
    Probe* first = Make(0);
    Probe* second = Make(1);
    Probe* gift = Make(2);
    first->Opens = false;
    second->Opens = true;
    gift->Opens = true;
    auto* manager = engine.GetWorld().CreateObject("Manager")->AddComponent<PopUpsManager>();
    manager->SetGroups({PopUpsManager::PopUpsGroup("A", Handles({first})),
                        PopUpsManager::PopUpsGroup("GiftSkins", Handles({gift}), {}, false),
                        PopUpsManager::PopUpsGroup("B", Handles({second})),
                        PopUpsManager::PopUpsGroup("C", Handles({first}))});
    Settings::SetInt(Level::Key, 4);
    engine.RunFrames(1);
    EXPECT_EQ(attempts, (std::vector<int>{0, 1}))
        << "A declines, the gift group is skipped, B opens, C waits";
    EXPECT_EQ(manager->GetGroupByName("GiftSkins")->Length(), 1);
    EXPECT_EQ(manager->GetGroupByName("giftskins"), nullptr);
}

// Menu visits in a row, each in a fresh engine over the same data (every visit is a restart), with the
// menu's offers group: levels 1, 4, 7, ... and the pop-ups tried in turn from where the last one was shown.
TEST(PopUpsRotation, OffersComeOnTheirLevelsInTurnAcrossRestarts) {
    test::TempDir dir;
    struct Visit {
        int Level;
        std::vector<bool> Opens; // whether the pack, flag set and coins offers have something to give
        int Shown;               // -1: none
    };
    const Visit visits[] = {
        {0, {true, true, true}, -1},    // the first start: nothing before the first battle
        {1, {true, true, true}, 0},     // after the first win
        {1, {true, true, true}, 1},     // back from a lost battle on the same level: the next one
        {2, {true, true, true}, -1},    // off the schedule
        {3, {true, true, true}, -1},    // the gift's level
        {4, {true, true, true}, 2},     // the last one
        {7, {false, true, true}, 1},    // round again; every pack owned: the pack offer declines
        {10, {false, false, false}, -1} // nothing left to offer; the rotation stays where it was
    };
    for (const Visit& v : visits) {
        Engine engine{{.DataDir = dir.Path(), .Seed = 1}};
        World& w = engine.GetWorld();
        Settings::SetInt(Level::Key, v.Level);
        std::vector<Handle<PopUpWindow>> offers;
        std::vector<Probe*> probes;
        for (int i = 0; i < 3; ++i) {
            auto* p = w.CreateObject("Offer" + std::to_string(i))->AddComponent<Probe>();
            p->Opens = v.Opens[std::size_t(i)];
            p->Object().SetActive(false);
            probes.push_back(p);
            offers.push_back(p->GetHandle<PopUpWindow>());
        }
        w.CreateObject("Manager")->AddComponent<PopUpsManager>()->SetGroups(
            {PopUpsManager::PopUpsGroup("Offers", offers, {}, true, 1, 3)});
        engine.RunFrames(2);
        int shown = -1;
        for (int i = 0; i < 3; ++i) {
            if (probes[std::size_t(i)]->Object().ActiveSelf()) {
                EXPECT_EQ(shown, -1) << "two offers at once on level " << v.Level;
                shown = i;
            }
        }
        EXPECT_EQ(shown, v.Shown) << "level " << v.Level;
    }
    Engine engine{{.DataDir = dir.Path(), .Seed = 1}};
    EXPECT_EQ(SaveStore::LoadInt("popupsGroup-Offers-index", -1), 2);
}

TEST_F(PopUpsTest, OffersAndGiftsWaitUntilNoOtherPanelShows) {
    World& w = engine.GetWorld();
    Probe* offer = Make(0);
    Probe* gift = Make(1);
    offer->Opens = gift->Opens = true;
    // The consent asks first; the offer's turn comes once it is answered.
    SceneObject* consent = w.CreateObject("ConsentPanel");
    auto* manager = w.CreateObject("Manager")->AddComponent<PopUpsManager>();
    manager->SetGroups({PopUpsManager::PopUpsGroup("GiftSkins", Handles({gift}), {}, false),
                        PopUpsManager::PopUpsGroup("Offers", Handles({offer}))});
    manager->SetPanelsToWaitFor({consent->GetHandle()});
    Settings::SetInt(Level::Key, 4);
    engine.RunFrames(3);
    EXPECT_TRUE(attempts.empty());
    consent->SetActive(false);
    engine.RunFrames(2);
    EXPECT_EQ(attempts, (std::vector<int>{0}));

    // On a gift's level the gift waits the same way, and for an open offer too.
    attempts.clear();
    Settings::SetInt(Level::Key, 6);
    auto* strip = w.CreateObject("GiftStrip")->AddComponent<GiftMenu>();
    strip->SetGiftElements({});
    strip->SetPopUpsManager(manager->GetHandle<PopUpsManager>());
    engine.RunFrames(3);
    EXPECT_TRUE(attempts.empty()) << "the offer of the earlier visit still shows";
    offer->Object().SetActive(false);
    engine.RunFrames(2);
    EXPECT_EQ(attempts, (std::vector<int>{1}));
}

class GiftTest : public PopUpsTest {
protected:
    // A menu visit: the gift strip with three markers over a manager with the gift group.
    GiftMenu* Visit(int level, std::initializer_list<Probe*> popUps, Probe* fallback = nullptr) {
        Settings::SetInt(Level::Key, level);
        // A new visit builds its pop-ups hidden again.
        for (Probe* p : popUps) {
            p->Object().SetActive(false);
        }
        World& w = engine.GetWorld();
        auto* manager = w.CreateObject("Manager")->AddComponent<PopUpsManager>();
        manager->SetGroups({PopUpsManager::PopUpsGroup(
            "GiftSkins", Handles(popUps),
            fallback ? fallback->GetHandle<PopUpWindow>() : Handle<PopUpWindow>{}, false)});
        auto* gift = w.CreateObject("GiftStrip")->AddComponent<GiftMenu>();
        std::vector<Handle<Image>> markers;
        for (int i = 0; i < 3; ++i) {
            marker[i] = w.CreateObject("Marker")->AddComponent<Image>();
            marker[i]->SetColor(Color::White());
            markers.push_back(marker[i]->GetHandle<Image>());
        }
        gift->SetGiftElements(markers);
        gift->SetOpenElementColor(Gold);
        gift->SetPopUpsManager(manager->GetHandle<PopUpsManager>());
        engine.RunFrames(2);
        return gift;
    }
    int Painted() const {
        int n = 0;
        for (Image* m : marker) {
            n += m->GetColor() == Gold ? 1 : 0;
        }
        return n;
    }
    static constexpr Color Gold{1, 0.8f, 0.2f, 1};
    Image* marker[3] = {};
};

TEST_F(GiftTest, EveryThirdLevelOffersAGiftOnceAndTheStripFillsBetween) {
    Probe* p = Make(0);
    p->Opens = true;
    struct Case {
        int Level, Painted;
        bool Offered;
    };
    const Case cases[] = {{0, 0, false}, {1, 1, false}, {2, 2, false}, {3, 0, true},
                          {4, 1, false}, {5, 2, false}, {6, 0, true}};
    for (const Case& c : cases) {
        attempts.clear();
        Visit(c.Level, {p});
        EXPECT_EQ(Painted(), c.Painted) << "level " << c.Level;
        EXPECT_EQ(!attempts.empty(), c.Offered) << "level " << c.Level;
    }
    // Dealt with on level 6: no second offer on that level; leaving without dealing offers it again.
    p->DoneInteractWithPopUp();
    EXPECT_EQ(Settings::GetInt(GiftMenu::PrevLevelKey), 6);
    attempts.clear();
    Visit(6, {p});
    EXPECT_TRUE(attempts.empty());
    attempts.clear();
    Visit(9, {p});
    Visit(9, {p});
    EXPECT_EQ(attempts.size(), 2u) << "not dealt with: offered on the next visit again";
}

TEST_F(GiftTest, GiftAttemptsWrapTwiceRoundThenAskTheDefault) {
    Probe* a = Make(0);
    Probe* b = Make(1);
    Probe* fallback = Make(9);
    fallback->Opens = true;
    Visit(3, {a, b}, fallback);
    EXPECT_EQ(attempts, (std::vector<int>{1, 0, 1, 0, 1, 9}));
    // The rotation position dealt with is stored modulo the group.
    fallback->DoneInteractWithPopUp();
    EXPECT_EQ(SaveStore::LoadInt(GiftMenu::LastIdKey, -1), 1);
    int seed = SaveStore::LoadInt("RANDOM_SEED", -1);
    EXPECT_GE(seed, 0) << "dealing with a pop-up draws a new battle seed";
}

TEST_F(GiftTest, TooFewMarkersEndTheRoutineWithTheError) {
    Probe* p = Make(0);
    p->Opens = true;
    Settings::SetInt(Level::Key, 5);
    World& w = engine.GetWorld();
    auto* manager = w.CreateObject("Manager")->AddComponent<PopUpsManager>();
    manager->SetGroups({PopUpsManager::PopUpsGroup("GiftSkins", Handles({p}), {}, false)});
    auto* gift = w.CreateObject("GiftStrip")->AddComponent<GiftMenu>();
    gift->SetPopUpsManager(manager->GetHandle<PopUpsManager>());
    LogCapture log;
    engine.RunFrames(2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Out of bounds, in gift elements array"));
}

} // namespace
} // namespace fb
