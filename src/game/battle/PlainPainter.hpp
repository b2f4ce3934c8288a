#pragma once
// The painter a node keeps while no appearance system dresses the fractions: it only remembers the
// fraction it paints for.

#include "game/battle/INode.hpp"
#include "game/battle/IPainter.hpp"
#include "game/battle/IUnit.hpp"

namespace fb {

class PlainPainter : public IPainter {
public:
    explicit PlainPainter(int fraction) : _fraction(fraction) {}
    int Fraction() const { return _fraction; }
    void PaintNode(INode&) override {}
    void PaintUnit(IUnit&) override {}

private:
    int _fraction;
};

} // namespace fb
