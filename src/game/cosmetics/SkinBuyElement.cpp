/*
 * Runs one cell of the skin shop, which shows either a single item or a pack, marks it as locked,
 * owned or worn, and puts it on when pressed. Init() must run before either setup call, because it
 * remembers the flag image's original look before drawing replaces it; the catalogue must be
 * handed in before setup too. The setup calls fill exactly one of _skinElement and _skinPack, and
 * the later methods branch on which is set. Afterwards the change events subscribed in Init() keep
 * the picture and markers current.
 */
#include "game/cosmetics/SkinBuyElement.hpp"

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Translation.hpp"
#include "engine/core/Utf8.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/cosmetics/BodySkin.hpp"
#include "game/cosmetics/FaceSkin.hpp"
#include "game/cosmetics/FlagVariant.hpp"
#include "game/cosmetics/HatSkin.hpp"
#include "game/cosmetics/SkinArray.hpp"
#include "game/cosmetics/SkinPack.hpp"
#include "game/cosmetics/SkinSaver.hpp"
#include "game/progress/Money.hpp"

namespace fb {

namespace {
// These overloads let callers skip the null check: an empty handle is ignored. For images and
// buttons the object that carries them is switched, so whatever hangs below it goes too.
void SetShown(Handle<SceneObject> object, bool shown) {
    if (SceneObject* o = object.Get()) {
        o->SetActive(shown);
    }
}

void SetShown(Handle<Image> image, bool shown) {
    if (Image* i = image.Get()) {
        i->Object().SetActive(shown);
    }
}

void SetShown(Handle<Button> button, bool shown) {
    if (Button* b = button.Get()) {
        b->Object().SetActive(shown);
    }
}

// A long name breaks into short lines under the ball.
std::string CaptionLines(const std::string& name) {
    // Up to 16 letters' width a line (a Chinese or Japanese character is two letters wide); longer names
    // split where the language allows (at a space, after a hyphen or a middle dot, between Chinese or
    // Japanese characters) nearest to even parts, into two lines or, past two lines' worth, three.
    constexpr int OneLine = 16;
    // Decoded first so that indexes count letters, not bytes, and a break cannot fall inside a
    // multi-byte character.
    const std::u32string letters = DecodeUtf8(name);
    // The ranges take in hiragana, katakana and the common Chinese characters; letters outside
    // them, Korean syllables included, count as one.
    auto wide = [](char32_t c) { return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x9FFF); };
    // Running totals, one entry longer than the name, so the last entry is the full width and an
    // empty name still has one. A Latin letter followed by two Chinese characters gives 0, 1, 3,
    // 5.
    std::vector<int> widthBefore(letters.size() + 1, 0); // the width of the letters before each index
    for (std::size_t i = 0; i < letters.size(); ++i) {
        widthBefore[i + 1] = widthBefore[i] + (wide(letters[i]) ? 2 : 1);
    }
    const int width = widthBefore.back();
    if (width <= OneLine) {
        return name;
    }
    // Where a break may go: a space is replaced by the break, the others are kept before it.
    struct Break {
        std::size_t At; // index of the first letter of the next line
        bool Replaces;  // the letter before At is a space, which the break takes
    };
    std::vector<Break> breaks;
    // Starts at 1 so that no break comes before the first letter.
    for (std::size_t i = 1; i < letters.size(); ++i) {
        const char32_t before = letters[i - 1], here = letters[i];
        if (before == U' ') {
            // A hyphen or dot followed by a space is passed over, as the space offers its own
            // break one letter later.
            breaks.push_back({i, true});
        } else if ((before == U'-' || before == U'\u30FB') && here != U' ') {
            // The long-vowel mark and the middle dot are kept from starting a line when they
            // follow another wide character.
            breaks.push_back({i, false});
        } else if (wide(before) && wide(here) && here != U'\u30FB' && here != U'\u30FC') {
            breaks.push_back({i, false});
        }
    }
    // Width 17 to 32 makes two lines, 33 and above three.
    const int lines = width <= 2 * OneLine ? 2 : 3;
    std::vector<Break> chosen;
    std::size_t from = 0;
    for (int k = 1; k < lines; ++k) {
        // The ideal width before break k. "Bosnia and Herzegovina" is 22 wide, so the target is
        // 11; its breaks lie at 7 and 11, and the second wins, giving "Bosnia and" over
        // "Herzegovina".
        const int target = width * k / lines;
        const Break* best = nullptr;
        for (const Break& b : breaks) {
            // Each break must lie beyond the one before it, which also leaves chosen in rising
            // order for the single pass below.
            if (b.At <= from) {
                continue;
            }
            auto distance = [&](const Break& x) { return std::abs(widthBefore[x.At] - target); };
            // The strict comparison keeps the earlier break on a tie.
            if (!best || distance(b) < distance(*best)) {
                best = &b;
            }
        }
        // With no break left the name gets fewer lines than planned; a single long word stays on
        // one line.
        if (!best) {
            break;
        }
        chosen.push_back(*best);
        from = best->At;
    }
    std::u32string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        if (next < chosen.size() && chosen[next].At == i) {
            if (chosen[next].Replaces && !out.empty()) {
                out.pop_back(); // the space the break takes
            }
            out += U'\n';
            ++next;
        }
        out += letters[i];
    }
    return EncodeUtf8(out);
}
// "001_royal" -> "Royal": the name after the position prefix, its first letter capital.
std::string NameFromAsset(const std::string& asset) {
    // The cut is at the first underscore, and later ones become spaces: "012_red_dragon" gives
    // "Red dragon". A name without an underscore is used whole.
    const std::size_t cut = asset.find('_');
    std::string name = cut == std::string::npos ? asset : asset.substr(cut + 1);
    for (char& c : name) {
        if (c == '_') {
            c = ' ';
        }
    }
    // Limited to a to z, so the first byte of a non-ASCII letter is left alone.
    if (!name.empty() && name[0] >= 'a' && name[0] <= 'z') {
        name[0] = char(name[0] - 'a' + 'A');
    }
    return name;
}
} // namespace

// Copies the scene-set handles, the parts and the catalogue link. The subscriptions, the shown
// item and _initialized are left out: a copy that counted as initialized would return early from
// Init() and never listen for itself. A copied cell therefore needs its own Init() and setup.
SkinBuyElement::SkinBuyElement(const SkinBuyElement& other)
    : Component(other), FlagImage(other.FlagImage), EyeImage(other.EyeImage), MouthImage(other.MouthImage),
      HatImage(other.HatImage), NameText(other.NameText), _parts(other._parts), _catalogue(other._catalogue) {
}

void SkinBuyElement::Init() {
    if (_initialized) {
        return;
    }
    _initialized = true;
    // Taken before anything is drawn here; these are the plain ball that UpdateInfo() and
    // DrawPack() return to.
    if (Image* flag = FlagImage.Get()) {
        _defaultFlagSprite = flag->GetSprite();
        _defaultFlagColor = flag->GetColor();
    }
    if (Button* use = _parts.UseThisSkinButton.Get()) {
        use->AddListener([this] { UseThisSkin(); }, this);
    }
    auto inUse = [this](int v) { UpdateInUseMarker(v); };
    // A new flag worn shows on the hat and face cells' balls too.
    _body = SkinSaver::SavedBodyIdChanged().Subscribe(
        [this](int v) {
            UpdateInUseMarker(v);
            UpdateInfo();
        },
        this);
    _face = SkinSaver::SavedFaceIdChanged().Subscribe(inUse, this);
    _hat = SkinSaver::SavedHatIdChanged().Subscribe(inUse, this);
    _variant = SkinSaver::CurrentVariantChanged().Subscribe([this](int v) { OnSkinVersionChanged(v); }, this);
    _money = Money::OnMoneyChange().Subscribe([this](int) { UpdateInfo(); }, this);
    // Flags are named in the player's language, which may change while the shop is open.
    if (Translations* translations = Translations::Current()) {
        _language = translations->Changed().Subscribe([this] { UpdateInfo(); }, this);
    }
}

void SkinBuyElement::OnDestroyed() {
    SkinSaver::SavedBodyIdChanged().Unsubscribe(_body);
    SkinSaver::SavedFaceIdChanged().Unsubscribe(_face);
    SkinSaver::SavedHatIdChanged().Unsubscribe(_hat);
    SkinSaver::CurrentVariantChanged().Unsubscribe(_variant);
    Money::OnMoneyChange().Unsubscribe(_money);
    // The translations may be gone by now, and then there is nothing left to unsubscribe from.
    if (Translations* translations = Translations::Current()) {
        translations->Changed().Unsubscribe(_language);
    }
}

// Clearing the pack matters when a cell is reused, because UpdateInfo() and UseThisSkin() look at
// _skinPack first.
void SkinBuyElement::SetupAsSkin(std::shared_ptr<const SkinElement> element) {
    _skinElement = std::move(element);
    _skinPack = nullptr;
    const SkinArray& catalogue = *_catalogue;
    const SkinElement* e = _skinElement.get();
    int id = -1;
    // The element is looked for in all four lists, and the ones that do not hold it answer -1, so
    // the position found is the one that remains.
    for (int found : {catalogue.IndexOfFlag(e), catalogue.IndexOfHat(e), catalogue.IndexOfFace(e),
                      catalogue.IndexOfFlagVariant(e)}) {
        id = found >= 0 ? found : id;
    }
    if (id < 0) {
        Log::Warning("Given skin element [" + Name() + "] was not recognized!");
        // The fallback is not put on by a press: UseThisSkin() looks the item up again and saves
        // nothing for one found in no list.
        id = 0;
    }
    _id = id;
    SetIsPurchased(SkinSaver::SkinIsUnlocked(e));
    SetIsInUseByPlayer(SkinSaver::IsUsedByPlayer(e));
    UpdateInfo();
}

void SkinBuyElement::SetupAsSkinPack(std::shared_ptr<const SkinPack> pack) {
    _skinPack = std::move(pack);
    _skinElement = nullptr;
    _id = _catalogue->IndexOfPack(_skinPack.get());
    SetIsPurchased(SkinSaver::PackIsUnlocked(_skinPack.get()));
    SetIsInUseByPlayer(PackIsWorn());
    UpdateInfo();
}

// A slot the pack leaves empty counts as matching. A pack with body 4 and hat 2 but no face is
// worn whenever those two ids are saved, whatever the face.
bool SkinBuyElement::PackIsWorn() const {
    if (!_skinPack || !_catalogue) {
        return false;
    }
    const SkinArray& catalogue = *_catalogue;
    const SkinPack& pack = *_skinPack;
    // Without this test a pack with no items would match anything and always show as worn.
    if (!pack.BodyPackSkin && !pack.HatPackSkin && !pack.FacePackSkin) {
        return false;
    }
    return (!pack.BodyPackSkin ||
            catalogue.IndexOfFlag(pack.BodyPackSkin.get()) == SkinSaver::SavedBodyId()) &&
           (!pack.HatPackSkin || catalogue.IndexOfHat(pack.HatPackSkin.get()) == SkinSaver::SavedHatId()) &&
           (!pack.FacePackSkin || catalogue.IndexOfFace(pack.FacePackSkin.get()) == SkinSaver::SavedFaceId());
}

std::string SkinBuyElement::Name() const {
    const std::string& path = _skinElement ? _skinElement->AssetPath()
                              : _skinPack  ? _skinPack->AssetPath
                                           : std::string();
    // Drops folder and extension: "Skins/Hats/003_crown.json" gives "003_crown".
    return std::filesystem::path(path).stem().string();
}

std::string SkinBuyElement::DisplayName() const {
    // A flag is named as players of the current language write its country ("000_br": "Brasil").
    if (_skinElement && _skinElement->Kind() == SkinKind::Body) {
        const std::string asset = Name();
        const std::size_t cut = asset.find('_');
        const Translations* translations = Translations::Current();
        // The part after the underscore is the region code, "br" in "000_br". An asset without
        // one, or a region the translations do not know, falls through to the item's own name
        // below.
        if (const std::string* local = translations && cut != std::string::npos
                                           ? translations->RegionName(asset.substr(cut + 1))
                                           : nullptr) {
            return *local;
        }
    }
    if (_skinElement && !_skinElement->DisplayName().empty()) {
        return _skinElement->DisplayName();
    }
    // Packs and flag styles are named by their asset: "001_royal" shows as "Royal".
    const bool named = _skinPack || (_skinElement && _skinElement->Kind() == SkinKind::FlagVariant);
    // Whatever has no name by now, such as an unnamed hat, gets an empty string, which ShowName()
    // turns into a hidden caption.
    return named ? NameFromAsset(Name()) : std::string();
}

Button* SkinBuyElement::UnlockButton() const {
    return _parts.UnlockButton.Get();
}

// The unlock and use buttons are shown in turn, so a press can mean just one of the two.
void SkinBuyElement::SetIsPurchased(bool purchased) {
    _isPurchased = purchased;
    SetShown(_parts.LockedMarker, !purchased);
    SetShown(_parts.UnlockButton, !purchased);
    SetShown(_parts.UseThisSkinButton, purchased);
}

void SkinBuyElement::SetIsInUseByPlayer(bool inUse) {
    _isInUseByPlayer = inUse;
    SetShown(_parts.IsInUseMarker, inUse);
}

void SkinBuyElement::UpdateInfo() {
    if (_skinPack) {
        DrawPack();
        ShowName(DisplayName());
        return;
    }
    const SkinElement* e = _skinElement.get();
    if (!e) {
        return;
    }
    // Comes first because it fills this cell's images; the code below then corrects the ball and
    // hides what this kind does not use.
    e->ProcessUI(*this);
    const bool named = e->Kind() == SkinKind::Body || e->Kind() == SkinKind::FlagVariant;
    ShowName(named ? DisplayName() : std::string());
    const bool hat = e->Kind() == SkinKind::Hat;
    const bool face = e->Kind() == SkinKind::Face;
    if (hat || face) {
        if (Image* flag = FlagImage.Get()) {
            // A hat or a face is tried on the player's own ball, the flag worn now; a plain ball only
            // when there is none to be had.
            const BodySkin* worn = nullptr;
            if (_catalogue) {
                const auto& flags = _catalogue->AllFlags;
                const int id = SkinSaver::SavedBodyId();
                // The saved id may lie outside the list, so it is checked before use.
                worn = id >= 0 && id < int(flags.size()) ? flags[std::size_t(id)].get() : nullptr;
            }
            // A worn body without a flag sprite also falls back to the plain ball. Colour and
            // sprite switch together, so the default tint does not colour the player's flag.
            const bool own = worn && worn->Flag();
            flag->SetColor(own ? Color::White() : _defaultFlagColor);
            flag->SetSprite(own ? worn->Flag() : _defaultFlagSprite);
        }
    }
    Image* hatImage = HatImage.Get();
    // A hat with no sprite set stays hidden instead of showing an empty image.
    SetShown(HatImage, hat && hatImage && hatImage->GetSprite() != nullptr);
    SetShown(EyeImage, face);
    SetShown(MouthImage, face);
}

void SkinBuyElement::ShowName(const std::string& name) {
    if (Text* text = NameText.Get()) {
        text->SetText(CaptionLines(name));
        // An empty name hides the text object, and a later name brings it back.
        text->Object().SetActive(!name.empty());
    }
}

void SkinBuyElement::DrawPack() {
    const SkinPack& pack = *_skinPack;
    if (pack.HatPackSkin) {
        pack.HatPackSkin->ProcessUI(*this);
    }
    // Each image is switched both ways, so a cell that showed a fuller pack before does not keep
    // its hat or face.
    SetShown(HatImage, pack.HatPackSkin != nullptr);
    if (pack.FacePackSkin) {
        pack.FacePackSkin->ProcessUI(*this);
    }
    SetShown(EyeImage, pack.FacePackSkin != nullptr);
    SetShown(MouthImage, pack.FacePackSkin != nullptr);
    if (pack.BodyPackSkin) {
        pack.BodyPackSkin->ProcessUI(*this);
    } else if (Image* flag = FlagImage.Get()) {
        // The ball is always part of the picture, so without a body it returns to its original
        // look instead of being hidden.
        flag->SetSprite(_defaultFlagSprite);
        flag->SetColor(_defaultFlagColor);
    }
}

void SkinBuyElement::UpdatePurchasedMarker() {
    SetIsPurchased(_skinPack ? SkinSaver::PackIsUnlocked(_skinPack.get())
                             : SkinSaver::SkinIsUnlocked(_skinElement.get()));
}

// The value passed in is ignored and the saved state is read afresh, so one handler serves the
// body, hat and face events alike. A cell with nothing set up is left as it is.
void SkinBuyElement::UpdateInUseMarker(int) {
    if (_skinElement) {
        SetIsInUseByPlayer(SkinSaver::IsUsedByPlayer(_skinElement.get()));
    } else if (_skinPack) {
        SetIsInUseByPlayer(PackIsWorn());
    }
}

// A new variant redraws the cell and rechecks both ownership and use, where a changed hat or face
// id updates the worn marker alone.
void SkinBuyElement::OnSkinVersionChanged(int v) {
    UpdateInfo();
    UpdatePurchasedMarker();
    UpdateInUseMarker(v);
}

void SkinBuyElement::UseThisSkin() {
    if (_skinPack) {
        UsePack();
        return;
    }
    const SkinElement* e = _skinElement.get();
    // A press on an item that is not owned does nothing.
    if (!e || !_isPurchased) {
        return;
    }
    const SkinArray& catalogue = *_catalogue;
    // _id is a bare position and does not say which list it belongs to, so the item is looked up
    // again to choose the saved id to set.
    if (catalogue.IndexOfFlag(e) >= 0) {
        SkinSaver::SetSavedBodyId(_id);
    } else if (catalogue.IndexOfHat(e) >= 0) {
        SkinSaver::SetSavedHatId(_id);
    } else if (catalogue.IndexOfFace(e) >= 0) {
        SkinSaver::SetSavedFaceId(_id);
    } else if (catalogue.IndexOfFlagVariant(e) >= 0) {
        SkinSaver::SetCurrentSkinsVariant(_id);
    }
    SetIsInUseByPlayer(true);
}

// An owned pack is put on whole: its body, hat and face, each one the player owns.
void SkinBuyElement::UsePack() {
    if (!_isPurchased) {
        return;
    }
    const SkinArray& catalogue = *_catalogue;
    const SkinPack& pack = *_skinPack;
    bool any = false;
    // An empty or unowned slot is skipped, and the player keeps what is worn there.
    if (pack.BodyPackSkin && SkinSaver::SkinIsUnlocked(pack.BodyPackSkin.get())) {
        SkinSaver::SetSavedBodyId(catalogue.IndexOfFlag(pack.BodyPackSkin.get()));
        any = true;
    }
    if (pack.HatPackSkin && SkinSaver::SkinIsUnlocked(pack.HatPackSkin.get())) {
        SkinSaver::SetSavedHatId(catalogue.IndexOfHat(pack.HatPackSkin.get()));
        any = true;
    }
    if (pack.FacePackSkin && SkinSaver::SkinIsUnlocked(pack.FacePackSkin.get())) {
        SkinSaver::SetSavedFaceId(catalogue.IndexOfFace(pack.FacePackSkin.get()));
        any = true;
    }
    // Reached when the pack counts as owned but has no item the player owns; nothing was changed,
    // so the marker stays as it was.
    if (!any) {
        Log::Error("Missed skin reference here!");
        return;
    }
    // Asked again instead of set to true: if the pack's hat is not owned and another is worn, the
    // pack is not marked as worn although its body and face were put on.
    SetIsInUseByPlayer(PackIsWorn());
}

} // namespace fb
