#pragma once
// A permanent upgrade: a persisted purchase count from which its price and effect follow.

#include <string>

namespace fb {

class IUpgrade {
public:
    virtual ~IUpgrade() = default;
    virtual int Count() = 0;
    virtual void SetCount(int count) = 0;
    virtual int Cost() = 0;
    virtual float Value() = 0;
    virtual bool Condition() = 0;
    virtual std::string UpgradeText() = 0;
    virtual void OnUpgrade() = 0;
};

} // namespace fb
