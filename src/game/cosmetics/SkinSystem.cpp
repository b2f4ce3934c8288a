/*
 * Keeps one list of looks indexed by fraction and paints every node from it. StartSystem fills
 * slot 0 from the saved selection, gathers the bodies that fit the current variant, publishes this
 * system for GetSkin, then visits the nodes and generates looks as higher fractions turn up. Each
 * generated candidate is compared with the looks already in the list, so the player's slot and the
 * body pool must be ready before the first node is visited. Later repaints and GetSkin both read
 * the list through SetOf.
 */
#include "game/cosmetics/SkinSystem.hpp"

#include "engine/core/ColorDifference.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Services.hpp"
#include "engine/core/World.hpp"
#include "game/cosmetics/ColorChecker.hpp"
#include "game/cosmetics/SkinArray.hpp"
#include "game/cosmetics/SkinSaver.hpp"

namespace fb {

namespace {

Handle<SkinSystem>& Running() {
    return Services::Current().Instance<SkinSystem>();
}

// An index outside the list gives null. This matters for an empty kind, whose saved selection
// reads as 0 although there is no item 0.
template <class T> std::shared_ptr<T> At(const std::vector<std::shared_ptr<T>>& list, int index) {
    return index >= 0 && index < int(list.size()) ? list[std::size_t(index)] : nullptr;
}

} // namespace

// The upper bound of the draw is left out, so a list of 3 yields indexes 0 to 2. An empty list
// returns before drawing and leaves the stream where it was.
template <class T> std::shared_ptr<T> SkinSystem::AnyOf(const std::vector<std::shared_ptr<T>>& list) {
    return list.empty() ? nullptr : list[std::size_t(_dressing.Next(0, int(list.size())))];
}

void SkinSystem::StartSystem() {
    if (_dressingSeed) {
        _dressing = SeededRandom(*_dressingSeed);
    } else {
        // A copy of the battle's generator gives a seed that follows the run's without moving it on.
        SeededRandom peek = Random::Generator();
        // Two 32-bit draws fill the halves of the seed. The cast has to come before the shift,
        // because shifting a 32-bit value by 32 is undefined.
        _dressing =
            SeededRandom((std::uint64_t(peek.NextU32()) << 32 | peek.NextU32()) ^ 0x9e3779b97f4a7c15ull);
    }
    const SkinArray& catalogue = *_catalogue;
    if (_fractionsSkins.empty()) {
        _fractionsSkins.push_back(std::make_shared<FractionComplect>());
    }
    if (!_neutralSkin) {
        _neutralSkin = std::make_shared<FractionComplect>();
    }
    // The player's set is changed in place, so anyone already holding a pointer to it sees the new
    // look.
    FractionComplect& player = *_fractionsSkins.front();
    player.SetFractionSkin(At(catalogue.AllFlags, SkinSaver::SavedBodyId()));
    player.SetFractionHat(At(catalogue.AllHats, SkinSaver::SavedHatId()));
    player.SetFractionFace(At(catalogue.AllFaces, SkinSaver::SavedFaceId()));

    const int variant = SkinSaver::CurrentSkinsVariant();
    // Cleared first, so that another start does not list the same bodies twice or keep those of an
    // earlier variant.
    _bodySkinsOfCurrentFlagVariant.clear();
    for (const auto& body : catalogue.AllFlags) {
        if (body->ContainVariantFlag(variant)) {
            _bodySkinsOfCurrentFlagVariant.push_back(body);
        }
    }

    Running() = GetHandle<SkinSystem>();

    for (INode* node : GetWorld().FindObjectsOfType<INode>(true)) {
        const int fraction = node->Fraction();
        if (fraction < 0) {
            node->SetPainter(_neutralSkin);
        } else {
            // With only the player's set in the list, a node of fraction 3 adds three sets, for
            // fractions 1, 2 and 3. Each is appended before the next is generated, which is how
            // the next one is kept apart from it.
            while (fraction >= int(_fractionsSkins.size())) {
                _fractionsSkins.push_back(GenerateRandomComplect());
            }
            node->SetPainter(_fractionsSkins[std::size_t(fraction)]);
        }
        // The node is held through a handle and looked up when the event fires, so one that has
        // gone by then is skipped.
        node->FractionChanged().Subscribe(
            [this, ref = HandleTo(*node)](int newFraction) {
                if (INode* target = ref.Get()) {
                    // No set is generated here: a fraction that had none after the start is
                    // painted with the neutral look.
                    target->SetPainter(SetOf(newFraction));
                }
            },
            this);
    }
}

std::shared_ptr<FractionComplect> SkinSystem::SetOf(int fraction) const {
    if (fraction >= 0 && fraction < int(_fractionsSkins.size())) {
        return _fractionsSkins[std::size_t(fraction)];
    }
    return _neutralSkin ? _neutralSkin : std::make_shared<FractionComplect>();
}

// While no system is running, each call returns a new blank set, so callers can use the result
// without a null check.
std::shared_ptr<FractionComplect> SkinSystem::GetSkin(int fraction) {
    if (SkinSystem* system = Running().Get()) {
        return system->SetOf(fraction);
    }
    return std::make_shared<FractionComplect>();
}

std::shared_ptr<FractionComplect> SkinSystem::GenerateRandomComplect() {
    const SkinArray& catalogue = *_catalogue;
    // With no body in the current variant, any body will do: it shows its default flag, which beats a
    // fraction that cannot be told apart at all.
    const auto& pool =
        _bodySkinsOfCurrentFlagVariant.empty() ? catalogue.AllFlags : _bodySkinsOfCurrentFlagVariant;
    auto complect = std::make_shared<FractionComplect>();

    std::shared_ptr<BodySkin> body = AnyOf(pool);
    if (body) {
        const int length = int(pool.size());
        // A clashing body is swapped for another draw: in a pool of 5, i = 3 and r = 4 give index
        // 7 % 5 = 2. The cap ends the search when every body clashes, as in a pool of one that is
        // already worn. The last candidate is then kept, and the hundredth replacement is not
        // tested.
        for (int i = 0; i < MaxReplacements && (IsFlagHasCopy(body.get()) || IsHasSimilarColor(body.get()));
             ++i) {
            const int r = _dressing.Next(0, length);
            body = pool[std::size_t((i + r) % length)];
        }
    }
    complect->SetFractionSkin(std::move(body));

    // About half the sets draw from all hats, the first included; the others take the first hat
    // directly, without a further draw.
    if (_dressing.Value() > 0.5f) {
        complect->SetFractionHat(AnyOf(catalogue.AllHats));
    } else {
        complect->SetFractionHat(At(catalogue.AllHats, 0));
    }
    complect->SetFractionFace(AnyOf(catalogue.AllFaces));
    return complect;
}

bool SkinSystem::IsFlagHasCopy(const BodySkin* body) const {
    for (const auto& set : _fractionsSkins) {
        // Compares identity, so two separate bodies with equal contents do not count as copies.
        if (set && set->FractionSkin().get() == body) {
            return true;
        }
    }
    return false;
}

bool SkinSystem::IsHasSimilarColor(const BodySkin* body) const {
    for (const auto& set : _fractionsSkins) {
        if (set && ColorChecker::Compare2ColorsSkin(set->FractionSkin().get(), body, SimilarColorDistance)) {
            return true;
        }
    }
    // The player's own colour is kept clear by how alike the colours look, not only by their numbers.
    const FractionComplect* player = _fractionsSkins.empty() ? nullptr : _fractionsSkins.front().get();
    // The tests before DeltaE2000 guard its pointers. With a distance of 20, a difference of 12 is
    // rejected and one of exactly 20 passes.
    return body && player && player->FractionSkin() && _playerClashDistance > 0 &&
           DeltaE2000(player->FractionSkin()->FractionColor, body->FractionColor) < _playerClashDistance;
}

} // namespace fb
