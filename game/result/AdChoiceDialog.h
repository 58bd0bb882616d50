#pragma once

#include <functional>
#include <string>

#include "engine/core/Routine.h"
#include "game/frame/DialogBase.h"

namespace game {

// A dialog whose yes asks for a rewarded video and whose no shows an interstitial first. From the
// first accepted press the buttons ignore further presses, until the dialog closes or the video
// ends without paying out (then the player may choose again), so a double press can never bank
// points or change the run's state twice.
class AdChoiceDialog : public DialogBase {
public:
    bool IsBusy() const { return _isBusy; }
    void Update() override;

protected:
    // Asks for the rewarded video of `placementName`; `reward` runs when it pays out.
    void RequestReward(const std::string& placementName, std::function<void()> reward);
    // Runs the no path (a routine on this dialog).
    void Decline(engine::Routine noRoutine);

private:
    bool _isBusy = false;
    bool _awaitingReward = false;
};

}  // namespace game
