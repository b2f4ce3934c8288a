#include "game/battle/StageCatalog.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"

namespace fb {

namespace {
using nlohmann::json;

Vec2 ReadVec2(const json& j) {
    return {j.at(0).get<float>(), j.at(1).get<float>()};
}
Vec3 ReadVec3(const json& j) {
    return {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>()};
}

template <class T> void ReadIf(const json& j, const char* key, T& field) {
    if (j.contains(key)) {
        field = j.at(key).get<T>();
    }
}
} // namespace

bool StageCatalog::ParseStage(const std::string& text, Stage& out, std::string* error) {
    try {
        json j = json::parse(text);
        Stage s;
        ReadIf(j, "name", s.Name);
        ReadIf(j, "screenSize", s.ScreenSize);
        if (j.contains("cameraPos")) {
            s.CameraPos = ReadVec3(j["cameraPos"]);
        }
        if (j.contains("cameraAngle")) {
            s.CameraAngle = ReadVec3(j["cameraAngle"]);
        }
        if (j.contains("mapScale")) {
            s.MapScale = ReadVec3(j["mapScale"]);
        }
        for (const json& r : j.at("regions")) {
            StageRegion region;
            region.Name = r.at("name").get<std::string>();
            region.Node = ReadVec2(r.at("node"));
            if (r.contains("outline")) {
                for (const json& ring : r["outline"]) {
                    std::vector<Vec2> points;
                    for (const json& p : ring) {
                        points.push_back(ReadVec2(p));
                    }
                    region.Outline.push_back(std::move(points));
                }
            }
            s.States.push_back(std::move(region));
        }
        ReadIf(j, "fractionPosition", s.FractionPosition);
        out = std::move(s);
        return true;
    } catch (const std::exception& e) {
        if (error) {
            *error = e.what();
        }
        return false;
    }
}

bool StageCatalog::ParseBalance(const std::string& text, BalanceSave& out, std::string* error) {
    try {
        json j = json::parse(text);
        BalanceSave b;
        for (const json& l : j.at("levels")) {
            LevelBalanceSave r;
            ReadIf(l, "EnemyAgression", r.EnemyAggression);
            ReadIf(l, "EnemyToPlayerAgression", r.EnemyToPlayerAggression);
            ReadIf(l, "EnemyReaction", r.EnemyReaction);
            ReadIf(l, "EnemyStartUnits", r.EnemyStartUnits);
            ReadIf(l, "EnemyGrowLevel", r.EnemyGrowLevel);
            ReadIf(l, "EnemyCount", r.EnemyCount);
            ReadIf(l, "CanKillPlayer", r.CanKillPlayer);
            b.Levels.push_back(r);
        }
        out = std::move(b);
        return true;
    } catch (const std::exception& e) {
        if (error) {
            *error = e.what();
        }
        return false;
    }
}

LevelController StageCatalog::LoadStages(const std::string& folder) {
    LevelController levels;
    for (const std::string& path : Resources::ListFolder(folder, ".json")) {
        std::string text, error;
        Stage stage;
        if (!Resources::ReadText(path, text) || !ParseStage(text, stage, &error)) {
            Log::Error("Stage file skipped: " + path + " " + error);
            continue;
        }
        levels.Stages.push_back(std::move(stage));
    }
    return levels;
}

BalanceSave StageCatalog::LoadBalance(const std::string& assetPath) {
    BalanceSave balance;
    std::string text, error;
    if (!Resources::ReadText(assetPath, text)) {
        Log::Warning("Balance file missing: " + assetPath);
    } else if (!ParseBalance(text, balance, &error)) {
        Log::Error("Balance file unreadable: " + assetPath + " " + error);
    }
    return balance;
}

BattleTuning StageCatalog::LoadTuning(const std::string& assetPath) {
    BattleTuning t;
    std::string text;
    if (!Resources::ReadText(assetPath, text)) {
        Log::Warning("Battle tuning missing, defaults used: " + assetPath);
        return t;
    }
    try {
        json j = json::parse(text);
        ReadIf(j, "unitSpeed", t.UnitSpeed);
        ReadIf(j, "unitRadius", t.UnitRadius);
        ReadIf(j, "unitPoolSize", t.UnitPoolSize);
        ReadIf(j, "arrowCount", t.ArrowCount);
        ReadIf(j, "nodeScale", t.NodeScale);
        ReadIf(j, "nodeRadius", t.NodeRadius);
        ReadIf(j, "nodeLayer", t.NodeLayer);
        ReadIf(j, "unitLayer", t.UnitLayer);
        ReadIf(j, "unitFractionLayers", t.UnitFractionLayers);
    } catch (const std::exception& e) {
        Log::Error("Battle tuning unreadable, defaults used: " + std::string(e.what()));
        return BattleTuning{};
    }
    return t;
}

} // namespace fb
