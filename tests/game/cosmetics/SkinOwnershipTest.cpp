/*
 * Checks how skin ownership moves between three places: the worn ids in Settings, the owned lists
 * SkinSaver holds in memory, and the lists in SaveStore that a save writes. A test sets up one
 * place directly, calls SkinSaver, SkinUnlocker or the old-save conversion, and then reads the
 * others, so a write that comes too early, too late or not at all shows up. The catalogue keeps
 * its own unlocked lists beside the saved ids, and the unlock and conversion tests compare both.
 */
#include <array>
#include <limits>

#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/storage/Stores.hpp"
#include "game/cosmetics/ConvertOldSaveSkinToNew.hpp"
#include "game/cosmetics/CosmeticsFixture.hpp"
#include "game/cosmetics/SkinUnlocker.hpp"

namespace fb::test {
namespace {

using SkinOwnership = CosmeticsTest;

// Records the ids an event was raised with and unsubscribes at scope exit, since the events are static.
struct Recorder {
    // Source and Log are borrowed and must outlive the recorder: the handler appends to Log on
    // each raise, and the destructor still needs Source.
    Event<int>& Source;
    std::vector<int>& Log;
    // Declared last so that Log is bound before the handler can run. The handler captures this, so
    // a recorder must not be copied or moved.
    Subscription Token;
    // offset tells apart the events that share one log.
    Recorder(Event<int>& source, std::vector<int>& log, int offset = 0)
        : Source(source), Log(log),
          Token(source.Subscribe([this, offset](int v) { Log.push_back(offset + v); })) {}
    ~Recorder() { Source.Unsubscribe(Token); }
};

TEST_F(SkinOwnership, SelectionWrapsIntoTheCatalogueButIsStoredAsGiven) {
    catalogue(); // the selection wraps over the catalogue registered with the engine
    std::vector<int> raised;
    Recorder recorder(SkinSaver::SavedBodyIdChanged(), raised);
    // Three bodies in the fixture.
    for (auto [stored, read] : std::vector<std::pair<int, int>>{{7, 1}, {3, 0}, {2, 2}, {-1, 2}}) {
        // Writing the key directly goes past SkinSaver and raises nothing, which is why one event
        // is expected below. Reading wraps in both directions: 7 over three bodies gives 1, and -1
        // gives 2, where a plain % would leave -1.
        Settings::SetInt(SkinSaver::BodyIdKey, stored);
        EXPECT_EQ(SkinSaver::SavedBodyId(), read) << "stored " << stored;
    }
    SkinSaver::SetSavedBodyId(7);
    EXPECT_EQ(Settings::GetInt(SkinSaver::BodyIdKey), 7);
    // The event carries the id as it was given, 7, and not the wrapped 1.
    EXPECT_EQ(raised, (std::vector{7}));
    // Two hats: the hat selection wraps over its own count.
    Settings::SetInt(SkinSaver::HatIdKey, 3);
    // 3 over two hats gives 1; wrapped over the three bodies it would give 0.
    EXPECT_EQ(SkinSaver::SavedHatId(), 1);
}

TEST_F(SkinOwnership, SaveDropsDuplicatesExceptAmongFlagVariants) {
    // These calls return the live lists by reference, so the assignments change memory and leave
    // the store alone until Save.
    SkinSaver::SavedBodyFlags() = {0, 3, 3, 1};
    SkinSaver::SavedBodyHats() = {0, 1, 0};
    SkinSaver::SavedFlagVariants() = {0, 2, 2};
    SkinSaver::Save();
    // The first of each duplicate keeps its place, so {0, 3, 3, 1} becomes {0, 3, 1} and is not
    // sorted.
    EXPECT_EQ(SaveStore::LoadIntList(SkinSaver::BodiesKey, {}), (std::vector{0, 3, 1}));
    EXPECT_EQ(SaveStore::LoadIntList(SkinSaver::HatsKey, {}), (std::vector{0, 1}));
    EXPECT_EQ(SaveStore::LoadIntList(SkinSaver::FlagVariantsKey, {}), (std::vector{0, 2, 2}));
    // Save also drops the duplicates from the list in memory, not just from the written copy.
    EXPECT_EQ(SkinSaver::SavedBodyFlags(), (std::vector{0, 3, 1}));
    // Untouched lists are still written whole.
    EXPECT_EQ(SaveStore::LoadIntList(SkinSaver::FacesKey, {}), (std::vector{0}));
}

TEST_F(SkinOwnership, ChangingTheVariantMovesTheBodyToOneThatExistsInIt) {
    catalogue();
    std::vector<int> order;
    Recorder bodies(SkinSaver::SavedBodyIdChanged(), order);
    // Both events share one log so that their order can be checked: {0, 1002} means body 0 was
    // announced first and variant 2 after it.
    Recorder variants(SkinSaver::CurrentVariantChanged(), order, 1000);
    // Bodies: 0 has flags for variants 0 and 2, 1 only the default, 2 variants 0 and 2.
    struct Case {
        int wearing;
        std::vector<int> owned;
        int variant;
        int expectedBody;
        std::vector<int> expectedEvents;
    };
    for (const Case& c : {
             Case{1, {0}, 2, 0, {0, 1002}}, // blue has no variant-2 flag: the lowest body with one
             Case{2, {0}, 2, 2, {1002}},    // green has one: kept
             Case{0, {0}, 1, 0, {1001}},    // nobody has a variant-1 flag: nothing changes
             Case{2, {0}, 0, 0, {0, 1000}}, // back to the default while wearing a body not owned
             Case{2, {0, 2}, 0, 2, {1000}}, // ... or one that is owned
         }) {
        // The variant is not reset between cases. The second case sets 2 while it is already 2,
        // and the event is still expected.
        Settings::SetInt(SkinSaver::BodyIdKey, c.wearing);
        SkinSaver::SavedBodyFlags() = c.owned;
        order.clear();
        SkinSaver::SetCurrentSkinsVariant(c.variant);
        EXPECT_EQ(SkinSaver::SavedBodyId(), c.expectedBody)
            << "wearing " << c.wearing << " variant " << c.variant;
        EXPECT_EQ(order, c.expectedEvents) << "wearing " << c.wearing << " variant " << c.variant;
        EXPECT_EQ(SkinSaver::CurrentSkinsVariant(), c.variant);
    }
}

TEST_F(SkinOwnership, EveryBodyCountsAsOwnedOutsideTheDefaultVariant) {
    SkinArray& skins = catalogue();
    // Outside variant 0 the owned list no longer decides for bodies, but hats still go by theirs:
    // hat 1 stays locked while hat 0 is owned.
    Settings::SetInt(SkinSaver::SkinsVariantKey, 1);
    for (const auto& body : skins.AllFlags) {
        EXPECT_TRUE(SkinSaver::SkinIsUnlocked(body.get()));
    }
    EXPECT_FALSE(SkinSaver::SkinIsUnlocked(skins.AllHats[1].get()));
    EXPECT_TRUE(SkinSaver::SkinIsUnlocked(skins.AllHats[0].get()));
    Settings::SetInt(SkinSaver::SkinsVariantKey, 0);
    EXPECT_FALSE(SkinSaver::SkinIsUnlocked(skins.AllFlags[1].get()));
    EXPECT_FALSE(SkinSaver::SkinIsUnlocked(nullptr));

    Settings::SetInt(SkinSaver::SkinsVariantKey, 2);
    // The variant entry and the worn body are in use at the same time; choosing a variant does not
    // replace the body.
    EXPECT_TRUE(SkinSaver::IsUsedByPlayer(skins.AllFlagVariants[2].get()));
    EXPECT_TRUE(SkinSaver::IsUsedByPlayer(skins.AllFlags[0].get()));
    EXPECT_FALSE(SkinSaver::IsUsedByPlayer(skins.AllFlags[1].get()));
}

struct FakeTracker : Component, IAnalyticSkinTrack {
    std::vector<SkinType> Reports;
    void UnlockNewSkin(SkinType type) override { Reports.push_back(type); }
};

class Unlocking : public SkinOwnership {
protected:
    // The tracker is added before the unlocker, and one frame runs before the unlocker is handed
    // out. By then an unlocker without a tracker has logged its error, which the full-catalogue
    // test relies on.
    SkinUnlocker* MakeUnlocker(bool withTracker) {
        SceneObject* object = engine().GetWorld().CreateObject("Unlocker");
        if (withTracker) {
            tracker = object->AddComponent<FakeTracker>();
        }
        auto* unlocker = object->AddComponent<SkinUnlocker>();
        unlocker->SetCatalogue(catalogue());
        engine().RunFrames(1);
        return unlocker;
    }
    // Points at a component on the unlocker's object and stays null when MakeUnlocker is called
    // without a tracker.
    FakeTracker* tracker = nullptr;
};

TEST_F(Unlocking, OpenHatWithoutSaveChangesMemoryOnly) {
    SkinUnlocker* unlocker = MakeUnlocker(true);
    SkinSaver::SavedBodyHats();
    EXPECT_TRUE(unlocker->OpenHat(1, false, false));
    EXPECT_EQ(SkinSaver::SavedHatId(), 1);
    EXPECT_EQ(SkinSaver::SavedBodyHats(), (std::vector{0, 1}));
    EXPECT_EQ(catalogue().UnlockedHats.back(), catalogue().AllHats[1]);
    // The hat is worn and owned in memory, yet no list has reached the store: wearing and saving
    // are separate steps.
    EXPECT_FALSE(SaveStore::KeyExists(SkinSaver::HatsKey));
    EXPECT_EQ(tracker->Reports, (std::vector{SkinType::hat}));

    // Both hats now count as owned: no further unlock.
    EXPECT_FALSE(unlocker->OpenHat(1, false, true));
    // A refused unlock writes nothing, even with the last argument now true.
    EXPECT_FALSE(SaveStore::KeyExists(SkinSaver::HatsKey));
}

TEST_F(Unlocking, OpenFlagLogsFailingStepsAndReportsNothingWhenFull) {
    // Must exist before MakeUnlocker, because the missing tracker is logged while the unlocker is
    // being set up.
    LogCapture log;
    SkinUnlocker* unlocker = MakeUnlocker(false);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Skin analytic is null"));

    // An id past the catalogue: the last step cannot find the body, the unlock still counts.
    EXPECT_TRUE(unlocker->OpenFlag(9, true));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Error 6"));
    EXPECT_EQ(SaveStore::LoadIntList(SkinSaver::BodiesKey, {}), (std::vector{0, 9}));

    // Whether bodies are left to unlock is judged by the length of this list, not by its contents:
    // three copies of body 0 fill a catalogue of three, so body 1 is refused although nobody owns
    // it.
    catalogue().UnlockedFlags.assign(3, catalogue().AllFlags[0]);
    // Drops the errors logged above, so that the empty log below shows the refusal itself is
    // silent.
    log.Clear();
    EXPECT_FALSE(unlocker->OpenFlag(1, true));
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(SkinSaver::SavedBodyFlags(), (std::vector{0, 9}));
}

TEST_F(Unlocking, OpenFlagReportsToTheTracker) {
    SkinUnlocker* unlocker = MakeUnlocker(true);
    EXPECT_TRUE(unlocker->OpenFlag(2, false));
    EXPECT_EQ(tracker->Reports, (std::vector{SkinType::flag}));
    EXPECT_EQ(SkinSaver::SavedBodyId(), 2);
    EXPECT_EQ(catalogue().UnlockedFlags.back(), catalogue().AllFlags[2]);
}

TEST_F(Unlocking, LockedPicksAreDistinctSeededAndStopWhenTheyRunOut) {
    SkinUnlocker* unlocker = MakeUnlocker(false);
    // -5 marks a slot that was not written. -1 would be ambiguous, since the single pick returns
    // it when nothing is locked.
    std::array<int, 3> slots{-5, -5, -5};
    unlocker->GetLockedFlag(slots);
    EXPECT_EQ(std::vector(slots.begin(), slots.begin() + 2) == (std::vector{1, 2}) ||
                  std::vector(slots.begin(), slots.begin() + 2) == (std::vector{2, 1}),
              true);
    // Bodies 1 and 2 are the two locked ones, so the third slot has no pick and keeps its marker.
    EXPECT_EQ(slots[2], -5);
    std::array<int, 3> again{-5, -5, -5};
    unlocker->GetLockedFlag(again);
    // With no unlock in between, a second call repeats the same picks in the same order.
    EXPECT_EQ(again, slots);

    EXPECT_EQ(unlocker->GetLockedHat(), 1);
    // Changing the live list is enough for the next pick to see it; no save or unlocker call is
    // needed.
    SkinSaver::SavedBodyHats().push_back(1);
    EXPECT_EQ(unlocker->GetLockedHat(), -1);
    EXPECT_EQ(unlocker->GetLockedFace(), -1);
}

TEST_F(SkinOwnership, OldSaveIsConvertedOncePerInstall) {
    // Hats and faces were stored as counts: 3 stands for ids 0, 1 and 2. A count of 0 still leaves
    // face 0 owned.
    Settings::SetInt(ConvertOldSaveSkinToNew::HatsCountKey, 3);
    Settings::SetInt(ConvertOldSaveSkinToNew::FacesCountKey, 0);
    // Bodies were stored one key per entry, with the id as the value. Ids 5 and 2 are added after
    // the default 0 in the order read.
    Settings::SetInt("UnlockedBodes_0", 5);
    Settings::SetInt("UnlockedBodes_1", 2);
    Settings::SetInt("UnlockedBodes_3", 1); // past a gap: not read
    SkinArray& skins = catalogue();

    EXPECT_TRUE(ConvertOldSaveSkinToNew::Convert(skins));
    EXPECT_EQ(Settings::GetInt(ConvertOldSaveSkinToNew::DoneKey), 1);
    // Saved at once, so the converted ownership survives a quit before the next unlock. Hat 2 lies past
    // the fixture's two hats and names nothing.
    EXPECT_EQ(SaveStore::LoadIntList(SkinSaver::HatsKey, {}), (std::vector{0, 1}));
    EXPECT_EQ(SaveStore::LoadIntList(SkinSaver::BodiesKey, {}), (std::vector{0, 5, 2}));
    EXPECT_EQ(SaveStore::LoadIntList(SkinSaver::FacesKey, {}), (std::vector{0}));
    EXPECT_EQ(skins.UnlockedHats.size(), 2u);
    // Id 5 stays in the saved list but has no body among the fixture's three, so the catalogue
    // gets bodies 0 and 2.
    EXPECT_EQ(skins.UnlockedFlags, (std::vector{skins.AllFlags[0], skins.AllFlags[2]}));

    // Set to a value that a second conversion would change back to {0, 1}, so a repeat could not
    // go unnoticed.
    SkinSaver::SavedBodyHats() = {0};
    EXPECT_FALSE(ConvertOldSaveSkinToNew::Convert(skins));
    EXPECT_EQ(SkinSaver::SavedBodyHats(), (std::vector{0}));
}

TEST_F(SkinOwnership, OldSaveCountsAreBoundByTheCatalogue) {
    for (int stored : {1'200'000, std::numeric_limits<int>::max()}) {
        SCOPED_TRACE(stored);
        // Without this the second round would find the conversion already done and return false.
        Settings::DeleteKey(ConvertOldSaveSkinToNew::DoneKey);
        Settings::SetInt(ConvertOldSaveSkinToNew::HatsCountKey, stored);
        Settings::SetInt(ConvertOldSaveSkinToNew::FacesCountKey, stored);
        SkinArray& skins = catalogue();
        LogCapture log;
        EXPECT_TRUE(ConvertOldSaveSkinToNew::Convert(skins));
        // The stored count is cut to the catalogue's size, so neither a huge value nor the largest
        // int makes a list of that length.
        EXPECT_EQ(SaveStore::LoadIntList(SkinSaver::HatsKey, {}).size(), std::size_t(skins.HatCount()));
        EXPECT_EQ(SaveStore::LoadIntList(SkinSaver::FacesKey, {}).size(), std::size_t(skins.FaceCount()));
        // One line per stored count, not one per item.
        EXPECT_EQ(log.Count("Old skin save"), 2);
        EXPECT_LE(log.Lines().size(), 4u);
    }
}

} // namespace
} // namespace fb::test
