#pragma once
// Reading helpers for the item assets; included by the cosmetics loaders only.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/Sprite.hpp"
#include "game/cosmetics/SkinVariants.hpp"

namespace fb::skinjson {

inline bool ShowIfLocked(const nlohmann::json& j) {
    auto it = j.find("showIfLocked");
    return it != j.end() && it->is_boolean() ? it->get<bool>() : true;
}

// A list of sprite paths; null (or anything but a string) is an empty slot.
inline std::vector<SpritePtr> SpriteList(const nlohmann::json& j, const char* key) {
    std::vector<SpritePtr> out;
    auto it = j.find(key);
    if (it == j.end() || !it->is_array()) {
        return out;
    }
    for (const auto& entry : *it) {
        out.push_back(entry.is_string() ? SkinVariants::LoadSprite(entry.get<std::string>()) : nullptr);
    }
    return out;
}

inline SpritePtr OneSprite(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? SkinVariants::LoadSprite(it->get<std::string>()) : nullptr;
}

} // namespace fb::skinjson
