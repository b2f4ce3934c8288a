#pragma once
// The painter a node keeps while no appearance system dresses the fractions: it only remembers the
// fraction it paints for and what it was asked to paint.

#include "game/battle/INode.hpp"
#include "game/battle/IPainter.hpp"
#include "game/battle/IUnit.hpp"

namespace fb {

class PlainPainter : public IPainter {
public:
    explicit PlainPainter(int fraction) : _fraction(fraction) {}
    int Fraction() const { return _fraction; }
    int NodesPainted() const { return _nodesPainted; }
    int UnitsPainted() const { return _unitsPainted; }
    void PaintNode(INode&) override { ++_nodesPainted; }
    void PaintUnit(IUnit&) override { ++_unitsPainted; }

private:
    int _fraction;
    int _nodesPainted = 0;
    int _unitsPainted = 0;
};

} // namespace fb
