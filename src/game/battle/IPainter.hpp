#pragma once
// The appearance of one fraction: paints its nodes and the units they send.

namespace fb {

class INode;
class IUnit;

class IPainter {
public:
    virtual ~IPainter() = default;
    virtual void PaintNode(INode& node) = 0;
    virtual void PaintUnit(IUnit& unit) = 0;
};

} // namespace fb
