#pragma once
// Anything that belongs to a fraction: -1 neutral, 0 the player, 1 and up computer fractions.

namespace fb {

class IFractionObject {
public:
    virtual ~IFractionObject() = default;
    virtual int Fraction() const = 0;
    virtual void SetFraction(int fraction) = 0;
};

} // namespace fb
