#pragma once
// Unlocks the items of a shop list's cells. The common unlock records ownership of the cell's item (or
// of each item of its pack), puts it on when the cell says so, saves and plays a sound.

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "game/cosmetics/SkinArray.hpp"

namespace fb {

class AudioSource;
class SkinBuyElement;
class SkinElement;

class UnlockSkinHandler : public Component {
public:
    // Scene-set.
    void SetAudioSource(Handle<AudioSource> source) { _audioSource = source; }

    // Attaches the handler to a newly made cell: wires its unlock button.
    virtual void Setup(SkinBuyElement& skinBuyElement) = 0;
    virtual void Unlock(SkinBuyElement& skinBuyElement);

    // Scene data: the catalogue whose owned lists grow with each unlock.
    void SetCatalogue(SkinArray& catalogue) { _catalogue.Set(catalogue); }

protected:
    // Points the cell's unlock button at this handler's Unlock.
    void WireUnlockButton(SkinBuyElement& cell);

private:
    void UnlockItem(const SkinElement* item, bool use);

    Handle<AudioSource> _audioSource;
    SkinArrayLink _catalogue;
};

} // namespace fb
