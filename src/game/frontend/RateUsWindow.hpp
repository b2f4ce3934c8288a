#pragma once
// The rate-us flow of the battle: a review ticket is asked for as soon as the window starts; showing the
// window launches the store's review flow with it (asking again first when there is none) and falls back
// to the store page when the flow cannot run. A ticket serves one launch.

#include <memory>
#include <optional>

#include "engine/core/Component.hpp"
#include "platform/ReviewService.hpp"

namespace fb {

class RateUsWindow : public Component {
public:
    static constexpr const char* RateUsKey = "RateUs";

    // Launches the review flow on the window that started last; the argument has no effect.
    static void ActiveWindow(bool status);
    // Wired to the rating controls: reports "rate_us" with the score.
    void SendRateUsData(int score);
    // Wired to the store button: sends the buffered events, remembers the answer, opens the store page.
    void MoveToStore();
    void DirectlyOpen();

    bool HasTicket() const { return _playReviewInfo.has_value(); }

protected:
    void OnFirstFrame() override;

private:
    Routine ReviewRequest(bool force);
    Routine ReviewLaunch();

    std::unique_ptr<ReviewService> _reviewManager;
    std::optional<ReviewService::Ticket> _playReviewInfo;
    RoutineHandle _runningRequest;
    bool _requestRunning = false;
};

} // namespace fb
