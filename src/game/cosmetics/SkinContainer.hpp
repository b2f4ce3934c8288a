#pragma once
// Base of the components that dress a node from the catalogue: makes appearance sets by position.

#include <memory>
#include <vector>

#include "engine/core/Component.hpp"
#include "game/cosmetics/FractionComplect.hpp"
#include "game/cosmetics/SkinArray.hpp"

namespace fb {

class SkinContainer : public Component {
public:
    // The container created last, or nullptr once it is gone.
    static SkinContainer* Instance();

    // Scene data: the catalogue the sets are made from.
    void SetCatalogue(SkinArray& catalogue) { _catalogue.Set(catalogue); }

    int FlagCount() const;
    int HatCount() const;
    int FaceCount() const;

    // A new set of the body, hat and face at these positions, bound to no node; a position outside its
    // list leaves that part empty.
    virtual std::shared_ptr<FractionComplect> GenerateComplect(int body, int hat, int face);

protected:
    void OnCreate() override;

    const std::vector<std::shared_ptr<BodySkin>>& BodySkins() const;
    const std::vector<std::shared_ptr<HatSkin>>& HatSkins() const;
    const std::vector<std::shared_ptr<FaceSkin>>& FaceSkins() const;

    SkinArrayLink _catalogue;
};

} // namespace fb
