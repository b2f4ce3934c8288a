#pragma once
// How a battle went: every second of game time it samples each fraction's units (in its nodes and in
// flight) and nodes. The end screens draw it as a small chart; --timeline writes it as a picture when
// the stage ends.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"

namespace fb {

class GameManager;

struct TimelineSample {
    double Seconds = 0;
    std::map<int, int> Units; // fraction -> units in its nodes and in flight (neutral left out)
    std::map<int, int> Nodes; // fraction -> nodes held
};

class BattleTimeline : public Component {
public:
    explicit BattleTimeline(Handle<GameManager> manager) : _manager(manager) {}

    static constexpr double SampleSeconds = 1;
    // Where the picture goes when the stage ends (the --timeline option); empty: nowhere.
    static void SetOutputFile(std::filesystem::path file);

    const std::vector<TimelineSample>& Samples() const { return _samples; }
    // Samples the battle now (the frame hook does it once a second; the end of the stage once more).
    void Sample();

    // The units chart as RGBA pixels (rows top to bottom), one line per fraction that ever held a node,
    // the player's drawn last and thickest.
    std::vector<std::uint8_t> DrawUnits(int width, int height) const;
    // A larger picture: units above, nodes below.
    bool SavePicture(const std::filesystem::path& file, std::string* error) const;

protected:
    void OnFrame() override;

private:
    Handle<GameManager> _manager;
    std::vector<TimelineSample> _samples;
    double _nextSample = 0;
    bool _ended = false;
};

} // namespace fb
