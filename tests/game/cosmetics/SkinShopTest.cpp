/*
 * Drives the skin shop's list through its cells, filter and purchases without a scene file.
 * MakeList builds the list, its two unlock handlers and a template cell in code; running frames
 * then makes one cell per catalogue item, and the tests click buttons or filter on those cells. A
 * purchase goes from the cell to the money handler, which passes it to the ads handler when the
 * coins fall short. Since cells appear one a frame, a test must run enough frames before it reads
 * Items.
 */
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/SceneObject.hpp"
#include "engine/core/Translation.hpp"
#include "engine/core/World.hpp"
#include "engine/storage/Stores.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "game/cosmetics/BodySkin.hpp"
#include "game/cosmetics/CosmeticsFixture.hpp"
#include "game/cosmetics/HatSkin.hpp"
#include "game/cosmetics/SkinBuyElement.hpp"
#include "game/cosmetics/SkinPack.hpp"
#include "game/cosmetics/SkinUnlockByAdsHandler.hpp"
#include "game/cosmetics/SkinUnlockByMoneyHandler.hpp"
#include "game/cosmetics/SkinsListLoader.hpp"
#include "game/progress/Money.hpp"

namespace fb {
namespace {

class SkinShopTest : public test::CosmeticsTest {
protected:
    // A list of the catalogue's hats (or items of another kind), made of bare cells with every part the
    // handlers touch.
    SkinsListLoader*
    MakeList(int extraHats,
             SkinsListLoader::SkinDisplayType type = SkinsListLoader::SkinDisplayType::OnlyHat) {
        // The extra names are a 1 followed by the index: 10_extra, 11_extra, up to 137_extra for
        // 38 hats. They are added after the fixture's two hats, so their ids start at 2.
        for (int i = 0; i < extraHats; ++i) {
            catalogue().AllHats.push_back(
                std::make_shared<HatSkin>(std::vector<SpritePtr>{MakeSprite("h")}, true,
                                          "Skins/Hats/1" + std::to_string(i) + "_extra.json"));
        }
        World& world = engine().GetWorld();
        listObject = world.CreateObject("HatList");
        SceneObject* content = world.CreateObject("Cells", listObject);
        auto* money = listObject->AddComponent<SkinUnlockByMoneyHandler>();
        money->SetCatalogue(catalogue());
        auto* ads = listObject->AddComponent<SkinUnlockByAdsHandler>();
        ads->SetCatalogue(catalogue());
        // The list is given the money handler alone, so the ads handler is reached through this
        // link.
        money->SetAdsHandler(ads->GetHandle<SkinUnlockByAdsHandler>());
        auto* list = listObject->AddComponent<SkinsListLoader>();
        list->SetCatalogue(catalogue());
        list->SetDisplayType(type);
        list->SetContentRect(content->GetHandle());
        list->SetUnlockSkinHandler(money->GetHandle<UnlockSkinHandler>());
        SceneObject* o = world.CreateObject("Cell", listObject);
        // The template is switched off so that it does not show up as a cell beside those made
        // from it.
        o->SetActive(false);
        auto* cell = o->AddComponent<SkinBuyElement>();
        cell->SetCatalogue(catalogue());
        cell->HatImage = world.CreateObject("Hat", o)->AddComponent<Image>()->GetHandle<Image>();
        SkinBuyElement::Parts parts;
        parts.UnlockButton = world.CreateObject("Unlock", o)->AddComponent<Button>()->GetHandle<Button>();
        parts.UseThisSkinButton = world.CreateObject("Use", o)->AddComponent<Button>()->GetHandle<Button>();
        parts.IsInUseMarker = world.CreateObject("Worn", o)->GetHandle();
        parts.UnlockableByMoneyMarker = world.CreateObject("ByMoney", o)->GetHandle();
        parts.UnlockableByAdsMarker = world.CreateObject("ByAds", o)->GetHandle();
        // An unlocked skin is put on at once, which the purchase tests check through the worn ids.
        parts.UseAfterUnlock = true;
        cell->SetParts(parts);
        list->SetButtonTemplate(cell->GetHandle<SkinBuyElement>());
        return list;
    }

    // Set by MakeList and null before it. Tests switch this object off and on to leave the shop
    // and come back.
    SceneObject* listObject = nullptr;
};

TEST_F(SkinShopTest, ListBuildsOneCellAFrameAndCompletesAtOnceWhenLeftMidway) {
    SkinsListLoader* list = MakeList(38); // 40 hats
    engine().RunFrames(10);
    EXPECT_EQ(list->Items().size(), 10u);
    EXPECT_TRUE(list->IsLoading());
    // Switching the list off finishes the loading within this call: the 30 cells still missing are
    // there on the next line, with no frame run.
    listObject->SetActive(false);
    ASSERT_EQ(list->Items().size(), 40u);
    EXPECT_FALSE(list->IsLoading());
    for (int i = 0; i < 40; ++i) {
        // Ids must run on without a gap or a repeat where the frame-by-frame cells end and those
        // made at once begin, between 9 and 10.
        EXPECT_EQ(list->Items()[std::size_t(i)]->ID(), i);
    }
    // Closed, the cells go away one a frame on the shared runner.
    engine().RunFrames(45);
    for (const auto& cell : list->Items()) {
        EXPECT_FALSE(cell->Object().ActiveSelf());
    }
}

TEST_F(SkinShopTest, FilterIgnoresCaseAccentsIncluded) {
    struct Case {
        const char* Name;
        const char* Text;
        bool Found;
    };
    // Case is ignored beyond ASCII too, as the É and Ł rows show, but an accent still counts in
    // this comparison: "élan" does not find "elan". Empty text matches.
    const Case cases[] = {
        {"001_cap", "CAP", true},    {"001_cap", "", true},      {"002_Élan", "élan", true},
        {"002_élan", "ÉLAN", true},  {"003_Łódź", "łÓdŹ", true}, {"001_cap", "caps", false},
        {"002_elan", "élan", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SkinsListLoader::NameContains(c.Name, c.Text), c.Found) << c.Name << " / " << c.Text;
    }

    SkinsListLoader* list = MakeList(1); // 000_none, 001_cap, 10_extra
    // Five frames cover the three hats with some to spare.
    engine().RunFrames(5);
    list->FilterByName("CAP");
    std::vector<bool> shown;
    for (const auto& cell : list->Items()) {
        shown.push_back(cell->Object().ActiveSelf());
    }
    EXPECT_EQ(shown, (std::vector<bool>{false, true, false}));
}

// The shown names are searched as well, with accents ignored too; the asset names keep their rule.
TEST_F(SkinShopTest, FilterFindsShownNamesWithoutCaseOrAccents) {
    // The named hats join the catalogue after the list is set up but before its first frame, and
    // they still get cells, so the expected rows have six entries.
    SkinsListLoader* list = MakeList(0); // 000_none, 001_cap
    const std::pair<const char*, const char*> named[] = {
        {"10_ci", "Côte d'Ivoire"}, {"11_ax", "Aland Islands"}, {"12_fr", "France"}, {"13_tr", "Türkiye"}};
    for (const auto& [file, name] : named) {
        auto hat = std::make_shared<HatSkin>(std::vector<SpritePtr>{MakeSprite("h")}, true,
                                             std::string("Skins/Hats/") + file + ".json");
        hat->SetDisplayName(name);
        catalogue().AllHats.push_back(hat);
    }
    engine().RunFrames(10);
    struct Case {
        const char* Text;
        std::vector<bool> Shown; // none, cap, ci, ax, fr, tr
    };
    // Accents are dropped on both sides: "cote" finds "Côte", and "ÅLAND" finds the plain "Aland".
    // Asset names are searched alongside, so "_ax" finds a hat whose shown name has no such text,
    // and "an" matches both Aland and France.
    const Case cases[] = {
        {"FRANCE", {false, false, false, false, true, false}},
        {"cote", {false, false, true, false, false, false}},
        {"CÔTE D'", {false, false, true, false, false, false}},
        {"ÅLAND", {false, false, false, true, false, false}},
        {"turkiye", {false, false, false, false, false, true}},
        {"fr", {false, false, false, false, true, false}}, // the code, in the asset name
        {"_ax", {false, false, false, true, false, false}},
        {"an", {false, false, false, true, true, false}},
        {"germany", {false, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        list->FilterByName(c.Text);
        std::vector<bool> shown;
        for (const auto& cell : list->Items()) {
            shown.push_back(cell->Object().ActiveSelf());
        }
        EXPECT_EQ(shown, c.Shown) << c.Text;
    }
}

// Flags are named and found in the player's language, and their English names still find them.
TEST_F(SkinShopTest, FlagsAreNamedAndFoundInThePlayersLanguage) {
    catalogue().AllFlags.clear();
    // The code after the underscore picks the local name: "de" and "tr" have one in the Russian
    // table below, while "xx" has none.
    for (const char* file : {"000_de", "001_tr", "002_xx"}) {
        auto body = std::make_shared<BodySkin>(Color::White(), std::vector<SpritePtr>{MakeSprite("f")}, true,
                                               std::string("Skins/Bodes/") + file + ".json");
        // file is a C string, so one side is made a std::string to compare the text and not the
        // pointers.
        body->SetDisplayName(file == std::string("000_de")   ? "Germany"
                             : file == std::string("001_tr") ? "Türkiye"
                                                             : "Nowhere");
        catalogue().AllFlags.push_back(body);
    }
    // Set before the list is made, so the cells carry the Russian names from the start. The
    // message catalogue is empty because region names are what this test needs.
    Translations::Current()->Use(LanguageInfo{"ru", "Русский", "Cyrl", false, false}, Catalogue{},
                                 Translations::RegionNames{{"de", "Германия"}, {"tr", "Турция"}});
    SkinsListLoader* list = MakeList(0, SkinsListLoader::SkinDisplayType::OnlyFlag);
    engine().RunFrames(10);
    ASSERT_EQ(list->Items().size(), 3u);
    EXPECT_EQ(list->Items()[0]->DisplayName(), "Германия");
    EXPECT_EQ(list->Items()[2]->DisplayName(), "Nowhere") << "a code with no local name keeps the game's";
    struct Case {
        const char* Text;
        std::vector<bool> Shown; // de, tr, xx
    };
    // Each flag can be found by its local name and by the game's own: "TURKIYE" finds the cell
    // that shows "Турция". Cyrillic letters ignore case as well.
    const Case cases[] = {
        {"ГЕРМ", {true, false, false}},    {"германия", {true, false, false}},
        {"germany", {true, false, false}}, {"турция", {false, true, false}},
        {"TURKIYE", {false, true, false}}, {"nowhere", {false, false, true}},
    };
    for (const Case& c : cases) {
        list->FilterByName(c.Text);
        std::vector<bool> shown;
        for (const auto& cell : list->Items()) {
            shown.push_back(cell->Object().ActiveSelf());
        }
        EXPECT_EQ(shown, c.Shown) << c.Text;
    }
    // Switching the language renames the cells at once.
    Translations::Current()->Use(LanguageInfo{"ja", "日本語", "Jpan", false, false}, Catalogue{},
                                 Translations::RegionNames{{"de", "ドイツ"}});
    // Read with no frame run in between, so the cells must follow the language change itself.
    EXPECT_EQ(list->Items()[0]->DisplayName(), "ドイツ");
    // No region names are passed here, so the name set on the skin shows again.
    Translations::Current()->Use("en");
    EXPECT_EQ(list->Items()[0]->DisplayName(), "Germany");
}

// A text typed while the list is still being built, or before it is shown again, holds for every cell.
TEST_F(SkinShopTest, FilterHoldsForCellsMadeLaterAndWhenTheListComesBack) {
    SkinsListLoader* list = MakeList(4); // 000_none, 001_cap, 10_extra ... 13_extra
    // Two frames make two of the six cells. The one that matches, 12_extra at index 4, does not
    // exist yet when the text is set.
    engine().RunFrames(2);
    list->FilterByName("12_EX");
    auto shown = [&] {
        std::vector<bool> out;
        for (const auto& cell : list->Items()) {
            out.push_back(cell->Object().ActiveSelf());
        }
        return out;
    };
    const std::vector<bool> filtered{false, false, false, false, true, false};
    engine().RunFrames(10);
    EXPECT_EQ(shown(), filtered) << "cells made after the text was typed";
    listObject->SetActive(false);
    // Gives the closed list time to put its six cells away, so that reopening really has to show
    // them again.
    engine().RunFrames(10);
    listObject->SetActive(true);
    engine().RunFrames(10);
    EXPECT_EQ(shown(), filtered) << "the list shown again";
    list->FilterByName("");
    // Clearing the text brings back all six, which proves that the others were hidden and not left
    // out.
    EXPECT_EQ(shown(), std::vector<bool>(6, true));
}

TEST_F(SkinShopTest, CoinsBuyAtExactlyThePriceAndOneShortGoesToTheAd) {
    SkinsListLoader* list = MakeList(0);
    // The price is 2000, so this is one coin short.
    Money::SetMoneyCount(1999);
    engine().RunFrames(3);
    // Hat 0 is owned from the start; the cap at index 1 is the first one that can be bought.
    SkinBuyElement* cap = list->Items()[1].Get();
    ASSERT_FALSE(cap->IsPurchased());
    EXPECT_TRUE(cap->UnlockableByAdsMarker()->ActiveSelf());
    EXPECT_FALSE(cap->UnlockableByMoneyMarker()->ActiveSelf());
    cap->UnlockButton()->Click();
    // No broker in this scene: nothing is unlocked and nothing is taken.
    EXPECT_EQ(Money::MoneyCount(), 1999);
    EXPECT_FALSE(cap->IsPurchased());

    Money::SetMoneyCount(2000);
    // The marker has changed without a frame being run, so the cell reacts to the new coin count
    // directly.
    EXPECT_TRUE(cap->UnlockableByMoneyMarker()->ActiveSelf());
    cap->UnlockButton()->Click();
    EXPECT_EQ(Money::MoneyCount(), 0);
    EXPECT_TRUE(cap->IsPurchased());
    EXPECT_TRUE(cap->IsInUseByPlayer());
    EXPECT_EQ(SkinSaver::SavedHatId(), 1);
    // The list is read by its literal key, so renaming the stored key fails here instead of
    // quietly losing saved hats.
    EXPECT_EQ(SaveStore::LoadIntList("SavedBodyHatsArray", {}), (std::vector<int>{0, 1}));
}

TEST_F(SkinShopTest, BoughtPackStaysOwnedBesideTheOffersAndItsUseButtonPutsItBackOn) {
    // A second pack, which the pack offer has already given in this run: the offer saved its own copy
    // of the owned packs, which the catalogue has not read.
    catalogue().AllPacks.push_back(std::make_shared<SkinPack>(*catalogue().AllPacks[0]));
    // Written straight to the store, so the catalogue's own list of owned packs does not know
    // about pack 1.
    SaveStore::SaveIntList(SkinArray::UnlockedPacksKey, {1});
    SkinsListLoader* list = MakeList(0, SkinsListLoader::SkinDisplayType::Pack);
    Money::SetMoneyCount(2000);
    engine().RunFrames(3);
    ASSERT_EQ(list->Items().size(), 2u);
    SkinBuyElement* pack = list->Items()[0].Get();
    ASSERT_FALSE(pack->IsPurchased());
    EXPECT_EQ(pack->DisplayName(), "Blue cap");
    pack->UnlockButton()->Click();
    EXPECT_EQ(Money::MoneyCount(), 0);
    // One purchase puts on each part of the pack: body 1 and hat 1.
    EXPECT_EQ(SkinSaver::SavedBodyId(), 1);
    EXPECT_EQ(SkinSaver::SavedHatId(), 1);
    EXPECT_TRUE(pack->IsInUseByPlayer());
    // Owned in the catalogue (a refresh keeps it) and in the store, the offer's pack kept.
    pack->UpdatePurchasedMarker();
    EXPECT_TRUE(pack->IsPurchased());
    // The bought pack is added to what the store holds. Writing out the catalogue's list alone
    // would give {0} and lose pack 1.
    EXPECT_EQ(SaveStore::LoadIntList(SkinArray::UnlockedPacksKey, {}), (std::vector<int>{1, 0}));

    // Another hat taken off the pack's look: the pack is no longer worn, and its use button puts the
    // whole pack back on.
    SkinSaver::SetSavedHatId(0);
    EXPECT_FALSE(pack->IsInUseByPlayer());
    // The pack goes back on with a balance of 0, so wearing an owned pack costs nothing.
    pack->UseThisSkin();
    EXPECT_EQ(SkinSaver::SavedHatId(), 1);
    EXPECT_EQ(SkinSaver::SavedBodyId(), 1);
    EXPECT_TRUE(pack->IsInUseByPlayer());
}

} // namespace
} // namespace fb
