#pragma once
// Keeps a reward button usable only while the broker can serve a rewarded request. Checked one physics
// step after the first frame, at every rewarded or interstitial load and failed rewarded load, and when
// the button shows again, not when an ad is used up.
// A button that cannot be used says why on its caption (no connection, no video to be had, a load
// under way or one that takes long), so no tap leads into a wait that ends in nothing.
// It sits on the button, or on the part of a button that shows while the button pays with an ad (a shop
// cell's "FREE" face, whose coin face shows instead when the coins cover the price): then it keeps the
// button only while that part shows, and leaves it usable when it hides.

#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "game/ads/AdLinks.hpp"

namespace fb {

class Button;
class Text;

class RewardButtonStatus : public Component {
public:
    // Why no rewarded ad can be had right now.
    enum class Unavailable { No, Loading, SlowNetwork, NoVideo, Offline };
    // A load that has not answered after this long (real time) is called slow.
    static constexpr double SlowSeconds = 5;
    // The caption shown for a reason, in English (the catalogues' key; "" for No).
    static const char* ReasonText(Unavailable reason);

    // When set the button is always usable; open to other code.
    bool ForceSkipADCheck = false;

    void CheckButton();
    // What the last check found.
    Unavailable Reason() const { return _reason; }

    // Scene-set, when the status does not sit on the button itself: the button it keeps.
    void SetButton(Handle<Button> button) { _keptButton = button; }
    // Scene-set: the broker asked whether a rewarded ad can be had, and the SDK whose loads it follows.
    void SetAds(AdLinks ads) { _ads = std::move(ads); }
    // Scene-set, optional: the caption that says why while the button cannot be used; it shows its own
    // text again once the button can.
    void SetCaption(Handle<Text> caption) { _caption = caption; }
    // Scene-set, optional: what hides while the caption says why (a count drawn beside it).
    void SetHiddenWhileUnavailable(std::vector<Handle<SceneObject>> objects) { _hidden = std::move(objects); }

protected:
    void OnFirstFrame() override;
    void OnActivate() override;
    void OnDeactivate() override;

private:
    Button* KeptButton() const;
    Routine FirstCheck();
    Routine CheckWhenSlow();
    void ShowReason(Unavailable reason);

    Handle<Button> _rewardButton;
    Handle<Button> _keptButton; // set when the status sits on a part of the button
    AdLinks _ads;
    Handle<Text> _caption;
    std::vector<Handle<SceneObject>> _hidden;
    std::string _ownCaption;
    std::string _ownMessage; // the caption's message, looked up in the current language
    Unavailable _reason = Unavailable::No;
    bool _checked = false;
    bool _firstFrameSeen = false; // the caption's own words are taken
    // When the button began waiting for a load (real seconds), or -1 while it is not waiting.
    double _waitingSince = -1;
};

} // namespace fb
