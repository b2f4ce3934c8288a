#pragma once
// An upgrade as a scene component: its count is the stored setting "<UpgradeCode>_Upgrade", loaded once.

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "game/economy/IUpgrade.hpp"

namespace fb {

class AbstractUpgrade : public Component, public IUpgrade {
public:
    int Count() override;
    void SetCount(int count) override;
    bool Condition() override { return true; }
    void OnUpgrade() override {}
    virtual std::string UpgradeCode() const = 0;
    std::string StoredKey() const { return StoredKey(UpgradeCode()); }
    static std::string StoredKey(const std::string& code) { return code + "_Upgrade"; }
    // How many of the upgrade with this code the player has bought, as stored.
    static int StoredCount(const std::string& code);

protected:
    // A float in its shortest general form: 1.05, 1.1, 12.
    static std::string FormatValue(float value);

private:
    int _count = -1;
};

} // namespace fb
