#pragma once
// Base of the item assets a fraction can wear or choose: bodies, faces, hats and flag variants.

#include <string>
#include <utility>

namespace fb {

class SkinBuyElement;

// Which of the four item kinds an element is; the shop, the saver and the catalogue branch on it.
enum class SkinKind { Body, Hat, Face, FlagVariant };

class SkinElement {
public:
    virtual ~SkinElement() = default;

    virtual SkinKind Kind() const = 0;

    // Whether the shop lists the item while it is still locked.
    bool ShowIfLocked() const { return _showIfLocked; }
    // The asset the item was loaded from ("Skins/Bodes/000_br.json"); empty for items made in code.
    const std::string& AssetPath() const { return _assetPath; }
    // The name the shop shows and searches ("Côte d'Ivoire", "Top hat"); empty when the asset has none.
    const std::string& DisplayName() const { return _displayName; }
    void SetDisplayName(std::string name) { _displayName = std::move(name); }

    // Draws the item into one shop cell.
    virtual void ProcessUI(SkinBuyElement& element) const = 0;

protected:
    SkinElement(std::string assetPath, bool showIfLocked)
        : _assetPath(std::move(assetPath)), _showIfLocked(showIfLocked) {}

private:
    std::string _assetPath;
    std::string _displayName;
    bool _showIfLocked = true;
};

// The element as the item type T (BodySkin, HatSkin, FaceSkin or FlagVariant) when it is of T's kind,
// else nullptr.
template <class T> const T* SkinAs(const SkinElement* element) {
    return element && element->Kind() == T::ElementKind ? static_cast<const T*>(element) : nullptr;
}

} // namespace fb
