/*
 * Covers the skin catalogue from loading to shop display: variant fallback, folder order, lookups
 * by kind, ownership read from saves, unlocking by id or by a rewarded ad, and drawing an item in
 * a shop cell. The catalogue appears when it is first asked for, unless one was placed in the
 * world. Tests that need certain saves, a log capture or a placed catalogue therefore set these up
 * before the first catalogue() call.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/storage/Stores.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/ads/AdsPrefab.hpp"
#include "game/cosmetics/CosmeticsFixture.hpp"
#include "game/cosmetics/FlagContainer.hpp"
#include "game/cosmetics/IBodyPreview.hpp"
#include "game/cosmetics/SkinBuyElement.hpp"
#include "game/cosmetics/SkinUnlocker.hpp"
#include "platform/ads/MaxSdk.hpp"

namespace fb::test {
namespace {

using SkinCatalog = CosmeticsTest;

// A variant uses its own slot only if that slot holds a sprite. An empty slot (1), an index past
// the end (3) and a negative index (-1) return slot 0's flag, and ContainVariantFlag reports false
// for them, which tells a real match from a fallback.
TEST_F(SkinCatalog, VariantRuleFallsBackToTheDefaultFlag) {
    SpritePtr red = MakeSprite("red"), blue = MakeSprite("blue");
    BodySkin body(Color::White(), {red, nullptr, blue});
    struct Case {
        int variant;
        SpritePtr flag;
        bool contained;
    };
    for (const Case& c : {Case{0, red, true}, Case{1, red, false}, Case{2, blue, true}, Case{3, red, false},
                          Case{-1, red, false}}) {
        EXPECT_EQ(body.FlagFor(c.variant), c.flag) << "variant " << c.variant;
        EXPECT_EQ(body.ContainVariantFlag(c.variant), c.contained) << "variant " << c.variant;
    }
}

// The same body and face objects are asked before and after the setting changes, so a sprite
// cached at construction or on first use would fail here.
TEST_F(SkinCatalog, SpritesFollowTheStoredVariantAtEachCall) {
    SpritePtr red = MakeSprite("red"), blue = MakeSprite("blue");
    SpritePtr eye0 = MakeSprite("eye0"), eye1 = MakeSprite("eye1"), mouth0 = MakeSprite("mouth0");
    BodySkin body(Color::White(), {red, blue});
    // Two eyes but one mouth: variant 1 gives eye1 with mouth0, so the fallback is decided per
    // part and not for the whole face.
    FaceSkin face({eye0, eye1}, {mouth0});

    Settings::SetInt(SkinSaver::SkinsVariantKey, 1);
    EXPECT_EQ(body.Flag(), blue);
    // Eyes and mouth each fall back over their own slots.
    EXPECT_EQ(face.Eye(), eye1);
    EXPECT_EQ(face.Mouth(), mouth0);

    Settings::SetInt(SkinSaver::SkinsVariantKey, 0);
    EXPECT_EQ(body.Flag(), red);
    EXPECT_EQ(face.Eye(), eye0);
}

TEST_F(SkinCatalog, LoadsTheFoldersInFileOrderAndResolvesPacks) {
    // Must exist before catalogue() is called, since the creation message and the missing file
    // warning are logged while the catalogue is built.
    LogCapture log;
    SkinArray& skins = catalogue();
    EXPECT_TRUE(
        log.Contains(LogLevel::Info, "Skin array was created by request, since there is no one in scene."));

    ASSERT_EQ(skins.AllFlags.size(), 3u);
    // Positions serve as the ids kept in saves, so the file order has to be stable: the file
    // starting with 001 is item 1.
    EXPECT_EQ(skins.AllFlags[1]->AssetPath(), "Skins/Bodes/001_blue.json");
    EXPECT_FALSE(skins.AllFlags[1]->ShowIfLocked());
    EXPECT_EQ(skins.AllFlags[0]->FractionColor, (Color{0.9f, 0.1f, 0.1f, 1}));
    EXPECT_EQ(skins.AllFlags[0]->DisplayName(), "Crimson");
    EXPECT_EQ(skins.AllFlags[1]->DisplayName(), "") << "an item without a name";
    EXPECT_EQ(skins.AllHats.size(), 2u);
    EXPECT_EQ(skins.AllFaces.size(), 1u);
    EXPECT_EQ(skins.AllFlagVariants.size(), 3u);

    ASSERT_EQ(skins.AllPacks.size(), 1u);
    // The pack must point at the very objects in the lists, not at equal copies; this compares
    // pointers. The pack has no face, which gives null and not face 0.
    EXPECT_EQ(skins.AllPacks[0]->BodyPackSkin, skins.AllFlags[1]);
    EXPECT_EQ(skins.AllPacks[0]->HatPackSkin, skins.AllHats[1]);
    EXPECT_EQ(skins.AllPacks[0]->FacePackSkin, nullptr);

    // A listed flag whose file is missing is warned about but keeps its slot.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Flags/lost.png"));
    EXPECT_TRUE(skins.AllFlags[2]->ContainVariantFlag(2));

    // Later uses return the same catalogue without creating another.
    log.Clear();
    EXPECT_EQ(&SkinArray::Instance(), &skins);
    EXPECT_EQ(log.Count("Skin array was created"), 0);
    EXPECT_EQ(engine().GetWorld().FindObjectsOfType<SkinArray>().size(), 1u);
}

TEST_F(SkinCatalog, EachItemIsFoundOnlyInTheListOfItsOwnKind) {
    SkinArray& skins = catalogue();
    // Item 0 of every kind shares position 0, so an index looked up in the wrong list would be 0 too.
    const SkinElement* body = skins.AllFlags[0].get();
    const SkinElement* hat = skins.AllHats[0].get();
    const SkinElement* face = skins.AllFaces[0].get();
    const SkinElement* variant = skins.AllFlagVariants[0].get();
    struct Case {
        const SkinElement* item;
        SkinKind kind;
        int flag, hatIndex, faceIndex, variantIndex;
    };
    // The four number columns are the expected results of the four index lookups. The item's own
    // list gives 0 and the other three give -1.
    for (const Case& c :
         {Case{body, SkinKind::Body, 0, -1, -1, -1}, Case{hat, SkinKind::Hat, -1, 0, -1, -1},
          Case{face, SkinKind::Face, -1, -1, 0, -1}, Case{variant, SkinKind::FlagVariant, -1, -1, -1, 0}}) {
        EXPECT_EQ(c.item->Kind(), c.kind);
        EXPECT_EQ(skins.IndexOfFlag(c.item), c.flag);
        EXPECT_EQ(skins.IndexOfHat(c.item), c.hatIndex);
        EXPECT_EQ(skins.IndexOfFace(c.item), c.faceIndex);
        EXPECT_EQ(skins.IndexOfFlagVariant(c.item), c.variantIndex);
        EXPECT_EQ(SkinAs<BodySkin>(c.item) != nullptr, c.kind == SkinKind::Body);
        EXPECT_EQ(SkinAs<FlagVariant>(c.item) != nullptr, c.kind == SkinKind::FlagVariant);
    }
    // A null item passes through the cast as null, so callers can cast a lookup result without
    // testing it first.
    EXPECT_EQ(SkinAs<HatSkin>(nullptr), nullptr);
}

TEST_F(SkinCatalog, ASceneCatalogueIsUsedAndLaterCopiesRemoveThemselves) {
    LogCapture log;
    // Placed before Instance() is used, so that call finds this catalogue and does not create its
    // own.
    SkinArray* placed = engine().GetWorld().CreateObject("Catalogue")->AddComponent<SkinArray>();
    SceneObject* copy = engine().GetWorld().CreateObject("Copy");
    copy->AddComponent<SkinArray>();
    // The extra catalogue removes its whole object, and the removal shows once a frame has run.
    engine().RunFrames(1);

    EXPECT_EQ(&SkinArray::Instance(), placed);
    EXPECT_EQ(engine().GetWorld().FindObject("Copy"), nullptr);
    EXPECT_EQ(log.Count("Skin array was created"), 0);
}

TEST_F(SkinCatalog, NoSaveOwnsItemZeroOfEachKind) {
    SkinArray& skins = catalogue();
    EXPECT_EQ(skins.UnlockedFlags, (std::vector{skins.AllFlags[0]}));
    EXPECT_EQ(skins.UnlockedHats, (std::vector{skins.AllHats[0]}));
    EXPECT_EQ(skins.UnlockedFaces, (std::vector{skins.AllFaces[0]}));
    EXPECT_EQ(skins.UnlockedFlagVariants, (std::vector{skins.AllFlagVariants[0]}));
    // Packs differ from the other kinds: without a save none is owned, not even pack 0.
    EXPECT_TRUE(skins.UnlockedPacks.empty());
    EXPECT_TRUE(SkinSaver::IsUnlockedFlag(0));
    EXPECT_FALSE(SkinSaver::IsUnlockedFlag(1));
}

// Of the saved bodies 0, 2, 2, 7, -1 the ids 7 and -1 match none of the three bodies and are
// skipped, while the repeated 2 stays twice. That leaves three entries.
TEST_F(SkinCatalog, OwnedItemsFollowTheSavedIdsSkippingIdsPastTheCatalogue) {
    SaveStore::SaveIntList(SkinSaver::BodiesKey, {0, 2, 2, 7, -1});
    SaveStore::SaveIntList(SkinSaver::HatsKey, {1});
    SaveStore::SaveIntList(SkinArray::UnlockedPacksKey, {0});
    SkinArray& skins = catalogue();

    EXPECT_EQ(skins.UnlockedFlags, (std::vector{skins.AllFlags[0], skins.AllFlags[2], skins.AllFlags[2]}));
    // The save lists hat 1 alone, so hat 0 is not owned: item 0 is given when there is no save,
    // not added to an existing one.
    EXPECT_EQ(skins.UnlockedHats, (std::vector{skins.AllHats[1]}));
    EXPECT_EQ(skins.UnlockedPacks, (std::vector{0}));
    EXPECT_TRUE(SkinSaver::PackIsUnlocked(skins.AllPacks[0].get()));
    // The saved list itself keeps the unknown ids.
    EXPECT_EQ(SkinSaver::SavedBodyFlags(), (std::vector{0, 2, 2, 7, -1}));
}

// Stands in for the menu's body preview and records the step of each ChangeBody call, so a test
// can see whether and how often the preview was told to update.
struct FakePreview : Component, IBodyPreview {
    std::vector<int> Steps;
    void ChangeBody(int step) override { Steps.push_back(step); }
};

TEST_F(SkinCatalog, UnlockBodyChecksItsBoundsAndSaves) {
    World& world = engine().GetWorld();
    SceneObject* menu = world.CreateObject("Menu");
    auto* container = menu->AddComponent<FlagContainer>();
    container->SetCatalogue(catalogue());
    auto* unlocker = menu->AddComponent<SkinUnlocker>();
    unlocker->SetCatalogue(catalogue());
    container->SetUnlocker(unlocker);
    LogCapture log;

    // Three bodies make 0 to 2 valid, so -1 and 3 are the nearest ids outside. A refused id logs
    // an error and leaves the owned list alone.
    for (int bad : {-1, 3}) {
        EXPECT_FALSE(container->UnlockBody(bad));
    }
    EXPECT_EQ(log.Count("Body id out of bounds"), 2);
    EXPECT_EQ(SkinSaver::SavedBodyFlags(), (std::vector{0}));

    EXPECT_TRUE(container->UnlockBody(2));
    EXPECT_EQ(SkinSaver::SavedBodyId(), 2);
    // Read from the store and not from the catalogue, to prove the unlock was saved. Success also
    // puts the body on.
    EXPECT_EQ(SaveStore::LoadIntList(SkinSaver::BodiesKey, {}), (std::vector{0, 2}));
}

TEST_F(SkinCatalog, BuyFlagByRewardUnlocksTheSelectedBodyOnlyOnReward) {
    World& world = engine().GetWorld();
    SceneObject* menu = world.CreateObject("Menu");
    auto* container = menu->AddComponent<FlagContainer>();
    container->SetCatalogue(catalogue());
    auto* unlocker = menu->AddComponent<SkinUnlocker>();
    unlocker->SetCatalogue(catalogue());
    auto* preview = menu->AddComponent<FakePreview>();
    container->SetUnlocker(unlocker);
    container->SetMenuSkin(preview);
    // Selects the locked body 1; the call takes no id and unlocks whichever body is selected.
    Settings::SetInt(SkinSaver::BodyIdKey, 1);

    {
        // Without an ads manager the request ends in a warning and must not unlock the body for
        // free.
        LogCapture log;
        container->BuyFlagByReward();
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "No ads manager"));
        EXPECT_FALSE(SkinSaver::IsUnlockedFlag(1));
    }

    // The real ad layer over the simulated SDKs: a skipped ad pays nothing, a watched one unlocks.
    EnsureAdsManager(world);
    // Leaves the simulated SDK time to start and load an ad before one is requested.
    engine().RunSeconds(2.5);
    auto tap = [&](const char* name) { world.FindObject(name)->GetComponent<Button>()->Click(); };
    container->BuyFlagByReward();
    // Stops the test if no ad came up, because the tap below uses the button object it finds by
    // name.
    ASSERT_EQ(MaxSdk::Instance()->ShowingAd(), MaxAdKind::Rewarded);
    tap("AdSkipButton");
    EXPECT_FALSE(SkinSaver::IsUnlockedFlag(1));
    EXPECT_TRUE(preview->Steps.empty());

    // Time for the next ad to load after the skipped one.
    engine().RunSeconds(2);
    container->BuyFlagByReward();
    // The ad has to run for its full time before closing it counts as watched; closing then gives
    // the reward.
    engine().RunSeconds(5.1);
    tap("AdCloseButton");
    EXPECT_TRUE(SkinSaver::IsUnlockedFlag(1));
    // Exactly one call, with step 0, and it came from the rewarded ad: the list was still empty
    // after the skipped one.
    EXPECT_EQ(preview->Steps, (std::vector{0}));
}

TEST_F(SkinCatalog, ShopCellsShowTheItem) {
    World& world = engine().GetWorld();
    SceneObject* cell = world.CreateObject("Cell");
    auto* element = cell->AddComponent<SkinBuyElement>();
    element->SetCatalogue(catalogue());
    auto makeImage = [&](const char* name) {
        SceneObject* object = world.CreateObject(name, cell);
        // A size of 7 by 7 and a half transparent grey are values the item would not set itself,
        // so a change made by ProcessUI is visible.
        object->AddComponent<RectTransform>()->SetSize({7, 7});
        auto* image = object->AddComponent<Image>();
        image->SetColor({0.2f, 0.2f, 0.2f, 0.5f});
        return image;
    };
    Image* flag = makeImage("Flag");
    // Measures at the time of the call, so the same helper serves before and after the cell is
    // redrawn.
    auto size = [flag] {
        return Vec2{flag->GetRectTransform()->Width(), flag->GetRectTransform()->Height()};
    };
    element->FlagImage = flag->GetHandle<Image>();

    SkinArray& skins = catalogue();
    Settings::SetInt(SkinSaver::SkinsVariantKey, 2);
    skins.AllFlags[0]->ProcessUI(*element);
    EXPECT_EQ(flag->GetSprite()->Name(), "Flags/blue.png");
    EXPECT_EQ(flag->GetColor(), Color::White());
    // A body's flag resizes the image, here from 7 by 7 to 1 by 1, and resets the tint to white.
    EXPECT_EQ(size(), (Vec2{1, 1}));

    // A variant's icon keeps the cell's size.
    flag->GetRectTransform()->SetSize({7, 7});
    skins.AllFlagVariants[1]->ProcessUI(*element);
    EXPECT_EQ(flag->GetSprite()->Name(), "UI/icon.png");
    EXPECT_EQ(size(), (Vec2{7, 7}));
}

} // namespace
} // namespace fb::test
