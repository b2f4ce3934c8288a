#pragma once
// One cell of the skin shop: the image slots an item draws itself into, the owned / worn / locked
// markers, and the use and unlock buttons. A cell shows either one item or one pack.

#include <memory>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/ui/Image.hpp"
#include "game/cosmetics/SkinArray.hpp"

namespace fb {

class Button;
class Text;
class SkinElement;
struct SkinPack;

class SkinBuyElement : public Component {
public:
    SkinBuyElement() = default;
    // A copy of a cell takes its slots, markers and buttons (the template's look); the item it shows,
    // its state and its listeners are its own.
    SkinBuyElement(const SkinBuyElement& other);

    // Set on the cell in the scene; a slot the cell does not have stays empty and is skipped.
    Handle<Image> FlagImage;
    Handle<Image> EyeImage;
    Handle<Image> MouthImage;
    Handle<Image> HatImage;
    // The body's shown name under its ball, on two lines when it is long; hidden for every other item.
    Handle<Text> NameText;

    // Scene-set markers and buttons; any may be absent.
    struct Parts {
        Handle<SceneObject> IsInUseMarker, LockedMarker, UnlockableByMoneyMarker, UnlockableByAdsMarker;
        Handle<Button> UseThisSkinButton, UnlockButton;
        bool UseAfterUnlock = false;
    };
    void SetParts(Parts parts) { _parts = std::move(parts); }

    // Once per cell, when it has been made (later calls do nothing): captures the template's flag look and
    // wires the use button and the listeners.
    void Init();
    void SetupAsSkin(std::shared_ptr<const SkinElement> element);
    void SetupAsSkinPack(std::shared_ptr<const SkinPack> pack);

    const SkinElement* GetSkinElement() const { return _skinElement.get(); }
    const SkinPack* GetSkinPack() const { return _skinPack.get(); }
    // The item's position in the catalogue list of its kind.
    int ID() const { return _id; }
    // The asset's name ("001_crown"), which the shop's filter searches.
    std::string Name() const;
    // The item's shown name ("France", a pack's "Royal", a flag style's "Pixel"), which the filter
    // searches too; empty for unnamed hats and faces.
    std::string DisplayName() const;
    bool UseAfterUnlock() const { return _parts.UseAfterUnlock; }
    Button* UnlockButton() const;
    SceneObject* UnlockableByMoneyMarker() const { return _parts.UnlockableByMoneyMarker.Get(); }
    SceneObject* UnlockableByAdsMarker() const { return _parts.UnlockableByAdsMarker.Get(); }

    bool IsPurchased() const { return _isPurchased; }
    void SetIsPurchased(bool purchased);
    bool IsInUseByPlayer() const { return _isInUseByPlayer; }
    void SetIsInUseByPlayer(bool inUse);

    // Draws the cell's item or pack.
    void UpdateInfo();
    void UpdatePurchasedMarker();
    void UpdateInUseMarker(int);
    void OnSkinVersionChanged(int);
    // The use button: puts an owned item on; for a pack, every owned item of it.
    void UseThisSkin();
    // Whether the player wears every item the pack holds (false for an item cell or an empty pack).
    bool PackIsWorn() const;

    // Scene data: the catalogue the cell's item belongs to.
    void SetCatalogue(SkinArray& catalogue) { _catalogue.Set(catalogue); }

protected:
    void OnDestroyed() override;

private:
    void DrawPack();
    void UsePack();
    void ShowName(const std::string& name);

    Parts _parts;
    std::shared_ptr<const SkinElement> _skinElement;
    std::shared_ptr<const SkinPack> _skinPack;
    int _id = 0;
    bool _isPurchased = false;
    bool _isInUseByPlayer = false;
    SpritePtr _defaultFlagSprite;
    Color _defaultFlagColor = Color::White();
    bool _initialized = false;
    Subscription _body, _face, _hat, _variant, _money, _language;
    SkinArrayLink _catalogue;
};

} // namespace fb
