#pragma once
// A debug light repainted after every frame: green while the broker can serve its kind of ad.

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "game/ads/AdLinks.hpp"

namespace fb {

class Image;

class AdsLoadedObserver : public Component {
public:
    enum class ADTYPE { Inter = 0, Rewarded = 1 };

    // Scene-set.
    void SetIcon(Handle<Image> icon) { _icon = icon; }
    void SetType(ADTYPE type) { _type = type; }

    // Scene-set: the broker asked what is loaded.
    void SetAds(AdLinks ads) { _ads = std::move(ads); }

protected:
    void OnAfterFrame() override;

private:
    Handle<Image> _icon;
    ADTYPE _type = ADTYPE::Inter;
    AdLinks _ads;
};

} // namespace fb
