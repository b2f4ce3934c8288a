#pragma once
// How a battle went: every second of game time it samples each fraction's units (in its nodes and in
// flight) and nodes. The end screens draw it as a small chart; --timeline writes it as a picture when
// the stage ends, or when the battle is left unfinished: the level and outcome over a legend of the
// fractions, the units over time, and the nodes held as steps, on a time axis with marks.

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"

namespace fb {

class GameManager;

struct TimelineSample {
    double Seconds = 0;
    std::map<int, int> Units; // fraction -> units in its nodes and in flight (neutral left out)
    std::map<int, int> Nodes; // fraction -> nodes held
};

// How a fraction appears in the picture's legend and lines.
struct TimelineFraction {
    std::string Name;
    Color Colour = Color::White();
};

class BattleTimeline : public Component {
public:
    explicit BattleTimeline(Handle<GameManager> manager) : _manager(manager) {}

    // Names and colours of the fractions, as the battle shows them; set by the scene (the skins and the
    // colours players can tell apart). Unset: "You" and "Computer N" in the battle's colours.
    std::function<TimelineFraction(int fraction)> Describe;
    TimelineFraction DescribeFraction(int fraction) const;
    // The picture's heading: the level (as players count), the stage and how the battle ended so far.
    std::string Heading() const;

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
    void OnDestroyed() override;

private:
    // Writes the picture to the --timeline file, if one was asked for.
    void WriteOutput();

    Handle<GameManager> _manager;
    std::vector<TimelineSample> _samples;
    double _nextSample = 0;
    bool _ended = false;
    bool _written = false;
    // Kept from the battle, for a picture written once the stage controller has gone.
    int _level = 0;
    std::string _stage;
    std::string _outcome = "unfinished";
    // Each fraction as it looked when first sampled: the skins may be gone when an unfinished battle's
    // picture is written.
    std::map<int, TimelineFraction> _described;
};

} // namespace fb
