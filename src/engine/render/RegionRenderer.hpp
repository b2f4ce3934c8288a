#pragma once
// A map region: one or more filled polygon rings in its object's local space, tinted per owner, with a
// darker border. The rings come from the stage files.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/render/FillPattern.hpp"
#include "engine/render/WorldDrawable.hpp"

namespace fb {

class RegionRenderer : public WorldDrawable {
public:
    // Replaces the rings and triangulates them once.
    void SetRings(std::vector<std::vector<Vec2>> rings);
    Color FillColor() const { return _fill; }
    void SetFillColor(Color color) { _fill = color; }
    // The border colour: when not set, the fill darkened to 60 %.
    Color BorderColor() const;
    void SetBorderColor(std::optional<Color> color) { _border = color; }
    // Border width in world units.
    void SetBorderWidth(float width) { _borderWidth = width; }
    // A second colour filling the part of the region inside a circle (local units) over the fill, e.g.
    // a new owner's colour spreading from the node; none when unset.
    struct Spread {
        Vec2 Centre;
        float Radius = 0;
        Color Fill;
    };
    void SetSpread(std::optional<Spread> spread) { _spread = spread; }
    const std::optional<Spread>& GetSpread() const { return _spread; }
    // Marks drawn over the fill (and any spread), under the border; none by default.
    const FillPattern& Pattern() const { return _pattern; }
    void SetPattern(FillPattern pattern);
    // A backdrop region never changes while the camera stays (land around a map): the off-screen
    // renderer keeps it in the image under the map instead of drawing it every frame. Backdrop regions
    // sort below all others.
    bool IsBackdrop() const { return _backdrop; }
    void SetBackdrop(bool backdrop) { _backdrop = backdrop; }
    // The largest distance from a local point to the region's outline points.
    float ReachFrom(Vec2 point) const;

    void Draw(RenderContext& context) const override;

private:
    void DrawSpread(RenderContext& context, const std::vector<Vec2>& ring, const std::vector<Vec2>& onScreen,
                    const std::vector<int>& triangles) const;
    // The rings' points on the screen. They are projected again only when what they were projected for
    // changes: the local transforms from the region up and from the camera up, the camera's size and the
    // target's (compared bit for bit, so the points are the ones a new projection would give).
    const std::vector<std::vector<Vec2>>& OnScreen(const RenderContext& context) const;
    void DrawPattern(RenderContext& context) const;
    // Cuts the pattern's marks to the region again when its outline in world units changed.
    void CutMarks() const;
    // What a projection depends on: the local transforms from the region up and from the camera up, the
    // camera's size and the target's, bit for bit.
    std::vector<std::uint32_t> ProjectionKey(const RenderContext& context) const;

    std::vector<std::vector<Vec2>> _rings;
    std::vector<std::vector<int>> _triangles;
    Color _fill{0.8f, 0.8f, 0.8f, 1};
    std::optional<Color> _border;
    float _borderWidth = 0.05f;
    std::optional<Spread> _spread;
    bool _backdrop = false;
    FillPattern _pattern;
    // The pattern's marks cut to the region, in world units, and the world outline they were cut for:
    // made again only when the region moves or the pattern changes.
    mutable std::vector<std::vector<Vec2>> _marks;
    mutable std::vector<Vec2> _marksFor;
    mutable float _marksZ = 0;
    mutable std::vector<std::vector<Vec2>> _onScreen;
    mutable std::vector<std::uint32_t> _onScreenFor;
    // The marks' corners on the screen, in order, and what they were projected for.
    mutable std::vector<Vec2> _marksOnScreen;
    mutable std::vector<std::uint32_t> _marksOnScreenFor;
};

} // namespace fb
