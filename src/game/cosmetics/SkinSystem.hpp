#pragma once
// Dresses the fractions of a battle: the player's saved look, generated looks for the computer
// fractions (no copy and no close colour of a look already handed out), one shared look for neutrals.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Random.hpp"
#include "game/cosmetics/SkinContainer.hpp"

namespace fb {

class SkinSystem : public SkinContainer {
public:
    static constexpr int MaxReplacements = 100;
    static constexpr float SimilarColorDistance = 0.2f;

    // Scene data: element f is the set of fraction f (at least the player's); the neutral set.
    void SetFractionsSkins(std::vector<std::shared_ptr<FractionComplect>> skins) {
        _fractionsSkins = std::move(skins);
    }
    void SetNeutralSkin(std::shared_ptr<FractionComplect> skin) { _neutralSkin = std::move(skin); }
    // Scene-set: how far (CIEDE2000) a computer body's colour must look from the player's, on top of the
    // RGB test every set gets; 0 leaves the RGB test alone. Two blues can be farther apart in RGB than
    // the test's 0.2 and still read as one side at a glance.
    void SetPlayerClashDistance(double distance) { _playerClashDistance = distance; }
    const std::vector<std::shared_ptr<FractionComplect>>& FractionsSkins() const { return _fractionsSkins; }
    // The bodies computer fractions are drawn from: those with a flag in the current variant.
    const std::vector<std::shared_ptr<BodySkin>>& BodySkinsOfCurrentFlagVariant() const {
        return _bodySkinsOfCurrentFlagVariant;
    }

    // Where the looks of the computer fractions are drawn from: a stream of their own, never the battle's
    // generator, so what a player wears (which changes how many draws the dressing makes) cannot change
    // how the battle plays. Set it before StartSystem to dress the same way on every machine (an online
    // match); unset, the stream starts from a seed read off the battle's generator without drawing.
    void SetDressingSeed(std::uint64_t seed) { _dressingSeed = seed; }

    // Once per stage, after the nodes exist with their starting fractions: dresses every node and
    // repaints each one when it changes hands.
    void StartSystem();
    // The set of a fraction; the neutral set for -1 and for a fraction without a set. Never null.
    static std::shared_ptr<FractionComplect> GetSkin(int fraction);
    // A new computer set, not added to the list.
    std::shared_ptr<FractionComplect> GenerateRandomComplect();

private:
    bool IsFlagHasCopy(const BodySkin* body) const;
    bool IsHasSimilarColor(const BodySkin* body) const;
    std::shared_ptr<FractionComplect> SetOf(int fraction) const;
    template <class T> std::shared_ptr<T> AnyOf(const std::vector<std::shared_ptr<T>>& list);

    std::vector<std::shared_ptr<FractionComplect>> _fractionsSkins;
    std::shared_ptr<FractionComplect> _neutralSkin;
    std::vector<std::shared_ptr<BodySkin>> _bodySkinsOfCurrentFlagVariant;
    double _playerClashDistance = 0;
    std::optional<std::uint64_t> _dressingSeed;
    SeededRandom _dressing;
};

} // namespace fb
