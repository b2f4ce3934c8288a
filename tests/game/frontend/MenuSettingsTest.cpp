/*
 * Checks the menu's settings switches, the sound and vibration code that obeys them, and the
 * progress reset. The menu writes missing defaults on its first frame; after that a toggle updates
 * the stored key, the switch image and the affected objects within the call. Components outside
 * the menu learn of a switch by reading its key when they start, and some also listen to the
 * menu's events, so it matters whether they start before or after the menu. The reset tests look
 * at both stores, in memory and on disk, because owned skins must survive while other progress
 * goes.
 */
#include <gtest/gtest.h>

#include "engine/animation/Animation.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/runtime/Engine.hpp"
#include "engine/storage/Stores.hpp"
#include "engine/ui/Image.hpp"
#include "game/cosmetics/ConvertOldSaveSkinToNew.hpp"
#include "game/cosmetics/SkinSaver.hpp"
#include "game/frontend/AudioChecker.hpp"
#include "game/frontend/InGameSettings.hpp"
#include "game/frontend/MenuUI.hpp"
#include "game/frontend/VibrationManager.hpp"
#include "game/progress/Level.hpp"
#include "game/progress/Money.hpp"
#include "support/TempDir.hpp"

namespace fb {
namespace {

const Color Off{0.1f, 0.1f, 0.1f, 1};
const Color On{0.9f, 0.9f, 0.9f, 1};

// A menu controller with four switch images, the music source and the two coloured-map objects.
class MenuSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        World& w = engine.GetWorld();
        // An empty scene is enough: the reset ends by loading the menu, and the name has to be
        // known for that.
        w.RegisterScene("Menu", [](World&) {});
        SceneObject* camera = w.CreateObject("Main Camera");
        music = camera->AddComponent<AudioSource>();
        menu = w.CreateObject("MenuUI")->AddComponent<MenuUI>();
        menu->SetCatalogue(SkinArray::Instance());
        // Indexed by the stored value, so the colour for 0 comes first. The pair of map objects
        // further down has the same order.
        menu->ActiveColor = {Off, On};
        for (int i = 0; i < 4; ++i) {
            SceneObject* o = w.CreateObject("Switch" + std::to_string(i));
            images[i] = o->AddComponent<Image>();
            menu->SettingsColor[std::size_t(i)] = images[i]->GetHandle<Image>();
            auto* anim = o->AddComponent<Animation>();
            // Each switch needs a clip of its own, because a toggle is expected to start the
            // animation on the switch pressed.
            anim->AddClip({.Name = "Toggle", .Duration = 0.2f});
            menu->SettingsAnim[std::size_t(i)] = anim->GetHandle<Animation>();
        }
        mapOff = w.CreateObject("MapOff");
        mapOn = w.CreateObject("MapOn");
        menu->ColoredMap = {mapOff->GetHandle(), mapOn->GetHandle()};
        menu->SetMusic(music->GetHandle<AudioSource>());
    }
    Color ColorOf(MenuUI::SwitchIndex i) const { return images[i]->GetColor(); }

    test::TempDir dir;
    Engine engine{{.DataDir = dir.Path(), .Seed = 1}};
    MenuUI* menu = nullptr;
    AudioSource* music = nullptr;
    Image* images[4] = {};
    SceneObject* mapOff = nullptr;
    SceneObject* mapOn = nullptr;
};

TEST_F(MenuSettingsTest, FirstMenuWritesTheDefaultsAndPaintsTheThreeSoundSwitches) {
    // Stored before the first frame, which is when the menu fills in defaults, to show that only
    // missing keys are written.
    Settings::SetInt(MenuUI::VibroKey, 0);
    engine.RunFrames(1);
    EXPECT_EQ(Settings::GetInt(MenuUI::MusicKey), 1);
    EXPECT_EQ(Settings::GetInt(MenuUI::VoicesKey), 1);
    EXPECT_EQ(Settings::GetInt(MenuUI::VibroKey), 0) << "a stored answer is kept";
    EXPECT_EQ(ColorOf(MenuUI::MusicSwitch), On);
    EXPECT_EQ(ColorOf(MenuUI::VoicesSwitch), On);
    EXPECT_EQ(ColorOf(MenuUI::VibrationSwitch), Off);
    EXPECT_TRUE(music->Enabled());
}

TEST_F(MenuSettingsTest, EachSwitchTogglesItsKeyPaintAndEvent) {
    // Lets the menu store its defaults first, as the table starts from them.
    engine.RunFrames(1);
    std::vector<std::string> raised;
    MenuUI::OnMusicModeChanged().Subscribe([&](bool on) { raised.push_back(on ? "music on" : "music off"); });
    MenuUI::OnVoicesModeChanged().Subscribe(
        [&](bool on) { raised.push_back(on ? "voices on" : "voices off"); });
    struct Case {
        // A plain function, not a member pointer: GCC 12's sanitizer build reports the call through a
        // member pointer kept in this table as a misaligned access.
        void (*Toggle)(MenuUI&);
        const char* Key;
        MenuUI::SwitchIndex Index;
        int Stored;
        Color Painted;
    };
    // Starting from the defaults (on, on, on, coloured map off); the coloured map paints in reverse.
    const Case cases[] = {
        {[](MenuUI& m) { m.SetMusic(); }, MenuUI::MusicKey, MenuUI::MusicSwitch, 0, Off},
        {[](MenuUI& m) { m.SetMusic(); }, MenuUI::MusicKey, MenuUI::MusicSwitch, 1, On},
        {[](MenuUI& m) { m.SetVoices(); }, MenuUI::VoicesKey, MenuUI::VoicesSwitch, 0, Off},
        {[](MenuUI& m) { m.SetVibration(); }, MenuUI::VibroKey, MenuUI::VibrationSwitch, 0, Off},
        {[](MenuUI& m) { m.SetColoredMap(); }, MenuUI::ColoredMapKey, MenuUI::ColoredMapSwitch, 1, Off},
        {[](MenuUI& m) { m.SetColoredMap(); }, MenuUI::ColoredMapKey, MenuUI::ColoredMapSwitch, 0, On},
    };
    // State carries over from row to row, so the order of the table matters: the second music row
    // is 1 only because the first left 0. No frame runs in between, so the paint, the music source
    // and the map objects must change inside the call.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Key) + " -> " + std::to_string(c.Stored));
        c.Toggle(*menu);
        EXPECT_EQ(Settings::GetInt(c.Key), c.Stored);
        EXPECT_EQ(ColorOf(c.Index), c.Painted);
        EXPECT_TRUE(images[c.Index]->Object().GetComponent<Animation>()->IsPlaying());
        if (c.Index == MenuUI::MusicSwitch) {
            EXPECT_EQ(music->Enabled(), c.Stored == 1);
        }
        if (c.Index == MenuUI::ColoredMapSwitch) {
            EXPECT_EQ(mapOn->ActiveSelf(), c.Stored == 1);
            EXPECT_EQ(mapOff->ActiveSelf(), c.Stored == 0);
        }
    }
    // Two music toggles and one voices toggle were made, so the list also shows that the vibration
    // and map switches raise neither event.
    EXPECT_EQ(raised, (std::vector<std::string>{"music off", "music on", "voices off"}));
}

TEST_F(MenuSettingsTest, ChannelFollowersReadTheirSwitchOnceAndFollowTheToggles) {
    World& w = engine.GetWorld();
    // A battle sound that starts before any menu has written the defaults is silent.
    auto* early = w.CreateObject("EarlySound");
    early->AddComponent<AudioSource>();
    early->AddComponent<AudioChecker>()->SetObservedChannel(AudioChecker::AudioChannel::Voices);
    auto* battleMusic = w.CreateObject("BattleCamera")->AddComponent<AudioSource>();
    battleMusic->Object().AddComponent<InGameSettings>()->SetMusic(battleMusic->GetHandle<AudioSource>());
    // A disabled menu does not start, so the followers have their first frame while the music and
    // voices keys are still absent, and they read that as off.
    menu->SetEnabled(false);
    engine.RunFrames(1);
    EXPECT_FALSE(early->GetComponent<AudioSource>()->Enabled());
    EXPECT_FALSE(battleMusic->Enabled());
    // The menu now stores 1 for both channels, but the early sound has already read its switch and
    // is not told about the defaults.
    menu->SetEnabled(true);
    engine.RunFrames(1);

    auto* music2 = w.CreateObject("MusicFollower");
    music2->AddComponent<AudioSource>();
    music2->AddComponent<AudioChecker>()->SetObservedChannel(AudioChecker::AudioChannel::Music);
    engine.RunFrames(1);
    EXPECT_TRUE(music2->GetComponent<AudioSource>()->Enabled()) << "the menu has stored 1 by now";
    menu->SetMusic();
    EXPECT_FALSE(music2->GetComponent<AudioSource>()->Enabled());
    // Voices go from 1 to 0 and back to 1. Only the raised event can turn the early sound on,
    // since it does not read the key again.
    menu->SetVoices();
    menu->SetVoices();
    EXPECT_TRUE(early->GetComponent<AudioSource>()->Enabled()) << "switched on by the toggle";
    w.Destroy(music2);
    engine.RunFrames(1);
    menu->SetMusic(); // a destroyed follower is not called
    // The battle camera still exists at this point, so a count of zero also shows that its
    // settings component reads the music switch once and does not subscribe.
    EXPECT_EQ(MenuUI::OnMusicModeChanged().ListenerCount(), 0);
}

TEST_F(MenuSettingsTest, VibrationOffBlocksEveryPatternWithTheLogLine) {
    // Asked before the first frame, while the key is absent. This is the opposite of the sound
    // followers, which take a missing key as off.
    EXPECT_TRUE(VibrationManager::VibrationsEnabled()) << "absent counts as on";
    engine.RunFrames(1);
    menu->SetVibration();
    // Has to exist before the call, as it can only hold what is logged during its lifetime.
    LogCapture log;
    VibrationManager::CallVibration(HapticPattern::Success);
    EXPECT_TRUE(log.Contains("Vibration typeof [Success] is blocked due to disabled vibration mode."));
}

TEST_F(MenuSettingsTest, ResetProgressClearsBothStoresButKeepsOwnedSkinsAndTheSelection) {
    engine.RunFrames(1);
    // Progress is spread over both stores: the level and the consent key are in the settings, the
    // day row is in the save. The reset has to clear each of them.
    Settings::SetInt(Level::Key, 7);
    Money::SetMoneyCount(900);
    Settings::SetInt("GDRP", 1);
    SaveStore::SaveInt("DAY_ROW", 4);
    SkinSaver::SavedBodyFlags().push_back(5);
    SkinSaver::SavedBodyHats().push_back(2);
    SkinSaver::Save();
    SkinSaver::SetSavedBodyId(5);
    SkinSaver::SetSavedHatId(2);
    menu->ResetProgress();
    EXPECT_EQ(Level::Current(), 0);
    // The balance returns to its starting value of 100, not to zero.
    EXPECT_EQ(Money::MoneyCount(), 100);
    EXPECT_FALSE(Settings::HasKey("GDRP"));
    EXPECT_FALSE(SaveStore::KeyExists("DAY_ROW"));
    EXPECT_EQ(SkinSaver::SavedBodyId(), 5);
    EXPECT_EQ(SkinSaver::SavedHatId(), 2);
    // Drops the lists held in memory, so the next two checks have to load them from the store and
    // cannot pass on leftovers.
    SkinSaver::Unload();
    EXPECT_TRUE(SkinSaver::IsUnlockedFlag(5)) << "owned skins are in the new save file";
    EXPECT_TRUE(SkinSaver::IsUnlockedHat(2));
    // The change of scene happens on a frame and not inside the reset itself.
    engine.RunFrames(1);
    EXPECT_EQ(engine.GetWorld().ActiveScene(), "Menu");
}

TEST_F(MenuSettingsTest, ResetProgressOnAFullDiskKeepsTheOldSaveAndItsMark) {
    engine.RunFrames(1);
    SkinSaver::SavedBodyFlags().push_back(5);
    SkinSaver::Save();
    Settings::SetInt(ConvertOldSaveSkinToNew::DoneKey, 1);
    Settings::SetInt(Level::Key, 7);
    // Puts a good copy of both files on disk first. The later checks would mean nothing if the old
    // save had never been written.
    ASSERT_TRUE(engine.GetStores()->FlushAll());
    // A folder squatting on every temp name fails each write, as a full disk does; removals still work.
    std::vector<std::filesystem::path> blockers;
    // Both stores are blocked at the main temp name and at the backup's temp name, four folders in
    // all, so neither route to a new file is open.
    for (const char* store : {Stores::SaveFileName, Stores::SettingsFileName}) {
        for (const char* suffix : {".tmp", ".bak.tmp"}) {
            blockers.push_back(dir / (std::string(store) + suffix));
            std::filesystem::create_directory(blockers.back());
        }
    }
    menu->ResetProgress();
    // The failure has to be reported, since the cleared progress is still only in memory.
    EXPECT_FALSE(engine.GetStores()->FlushAll());

    // What the next start reads: the mark says the owned lists are in the save, and they still are.
    KeyValueStore settings(dir / Stores::SettingsFileName);
    EXPECT_EQ(settings.GetInt(ConvertOldSaveSkinToNew::DoneKey, 0), 1);
    EXPECT_EQ(settings.GetInt(Level::Key, 0), 7);
    KeyValueStore save(dir / Stores::SaveFileName);
    // The mark and the lists have to agree: a mark kept beside a save without the lists would tell
    // the next start that nothing is left to convert, and the skins would be lost. Body 0 is in
    // the list without having been added here.
    EXPECT_EQ(save.GetIntList(SkinSaver::BodiesKey, {}), (std::vector<int>{0, 5}));

    for (const auto& blocker : blockers) {
        std::filesystem::remove(blocker);
    }
    // The reset survived the failed writes in memory, so once the names are free a plain flush
    // completes it: the level disappears from disk and the owned bodies stay.
    EXPECT_TRUE(engine.GetStores()->FlushAll());
    EXPECT_FALSE(KeyValueStore(dir / Stores::SettingsFileName).Has(Level::Key));
    EXPECT_EQ(KeyValueStore(dir / Stores::SaveFileName).GetIntList(SkinSaver::BodiesKey, {}),
              (std::vector<int>{0, 5}));
}

} // namespace
} // namespace fb
