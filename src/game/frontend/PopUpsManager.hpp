#pragma once
// Named groups of pop-ups. When the menu comes up, the automatic groups are tried in order and at most
// one of them opens a pop-up. A group fires on every n-th level from its offset and then tries its
// pop-ups in turn, starting after the one it showed last time, so offers rotate across visits.

#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "game/ui/PopUpWindow.hpp"

namespace fb {

class PopUpsManager : public Component {
public:
    class PopUpsGroup {
    public:
        PopUpsGroup() = default;
        PopUpsGroup(std::string name, std::vector<Handle<PopUpWindow>> popUps,
                    Handle<PopUpWindow> defaultPopUp = {}, bool autoCall = true, int startShowingAtLevel = 1,
                    int showEachNLevel = 3)
            : _name(std::move(name)), _popUps(std::move(popUps)), _defaultPopUp(defaultPopUp),
              _autoCall(autoCall), _startShowingAtLevel(startShowingAtLevel),
              _showEachNLevel(showEachNLevel) {}

        // "popupsGroup-{0}-index" for this group: where its next rotation starts.
        std::string SaveKey() const { return "popupsGroup-" + _name + "-index"; }
        // The pop-up opened for this level, if the schedule matches and one agrees to open.
        PopUpWindow* PopUpToShow(int currentLevel);
        // The rotation without the schedule: the pop-ups are tried in turn from the saved position, and
        // the one that opens moves the saved position on (the menu's offers button goes this way, so
        // it never shows again what the menu has just offered by itself).
        PopUpWindow* OpenInTurn();

        const std::string& GroupName() const { return _name; }
        bool AutoCall() const { return _autoCall; }
        PopUpWindow* DefaultPopUp() const { return _defaultPopUp.Get(); }
        int Length() const { return int(_popUps.size()); }
        PopUpWindow* operator[](int index) const { return _popUps.at(std::size_t(index)).Get(); }
        // Whether one of the group's pop-ups or its default pop-up is switched on.
        bool AnyShowing() const;

    private:
        std::string _name;
        std::vector<Handle<PopUpWindow>> _popUps;
        Handle<PopUpWindow> _defaultPopUp;
        bool _autoCall = true;
        int _startShowingAtLevel = 1;
        int _showEachNLevel = 3;
        int _lastShownPopUpAtIndex = -1;
    };

    // Scene-set.
    void SetGroups(std::vector<PopUpsGroup> groups) { _groups = std::move(groups); }
    // Scene-set: the menu's other panels (consent, welcome-back coins, shop...). With them set, the
    // automatic groups get their turn once none of them shows, so an offer never covers another panel.
    void SetPanelsToWaitFor(std::vector<Handle<SceneObject>> panels) { _panelsToWaitFor = std::move(panels); }
    // Whether one of the panels above, or a pop-up of a group, is showing.
    bool AnyPanelShowing() const;
    // The first group of that exact name, or null.
    PopUpsGroup* GetGroupByName(const std::string& groupName);

protected:
    // Runs on the first frame, once the scene has set the groups and every pop-up exists.
    void OnFirstFrame() override;

private:
    void CallAutomaticGroups();
    Routine CallWhenFree();

    std::vector<PopUpsGroup> _groups;
    std::vector<Handle<SceneObject>> _panelsToWaitFor;
};

} // namespace fb
