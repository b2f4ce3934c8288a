/*
 * Runs the store review flow in two steps, a request that yields a ticket and a launch that uses
 * it. The first frame registers the window and requests a ticket early; ActiveWindow later finds
 * that window and starts ReviewLaunch on it. Both routines share the review manager, the ticket
 * and the running flag. The two methods wired to buttons write the same setting, which marks the
 * player as having answered.
 */
#include "game/frontend/RateUsWindow.hpp"

#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Services.hpp"
#include "engine/storage/Stores.hpp"
#include "game/frontend/ServiceLinks.hpp"
#include "platform/EventsService.hpp"

namespace fb {

namespace {
struct LastRateUsWindow {
    Handle<RateUsWindow> Instance;
};
// The latest window is kept as a handle among the current services, so the static ActiveWindow can
// reach it; a later window replaces an earlier one.
Handle<RateUsWindow>& Instance() {
    return Services::Current().Get<LastRateUsWindow>().Instance;
}
} // namespace

void RateUsWindow::OnFirstFrame() {
    Instance() = GetHandle<RateUsWindow>();
    _runningRequest = StartRoutine(ReviewRequest(false));
}

void RateUsWindow::ActiveWindow(bool) {
    RateUsWindow* window = Instance().Get();
    // An inactive window is refused like a missing one, before any routine is started on it.
    if (!window || !window->IsActive()) {
        Log::Warning("No rate-us window in the scene");
        return;
    }
    window->StartRoutine(window->ReviewLaunch());
}

Routine RateUsWindow::ReviewRequest(bool force) {
    _requestRunning = true;
    if (!_reviewManager) {
        _reviewManager = std::make_unique<ReviewService>();
    }
    ReviewService::OperationPtr request = _reviewManager->RequestReviewFlow();
    co_await WaitUntil([&request] { return request->IsDone(); });
    _requestRunning = false;
    if (request->Error() == ReviewService::NoError) {
        // Only a request without error stores a ticket. The early request passes force as false,
        // so its failure stays silent; a forced one comes from a launch and opens the store page
        // instead.
        _playReviewInfo = request->GetTicket();
    } else if (force) {
        DirectlyOpen();
    }
}

Routine RateUsWindow::ReviewLaunch() {
    if (!_playReviewInfo) {
        // A request still under way is stopped first, so two never run side by side.
        if (_runningRequest) {
            StopRoutine(_runningRequest);
        }
        _runningRequest = StartRoutine(ReviewRequest(true));
        co_await WaitWhile([this] { return _requestRunning; });
    }
    if (!_reviewManager) {
        _reviewManager = std::make_unique<ReviewService>();
    }
    ReviewService::OperationPtr launch = _reviewManager->LaunchReviewFlow(_playReviewInfo);
    co_await WaitUntil([&launch] { return launch->IsDone(); });
    // Dropped whether the launch worked or not, so the next launch requests a new one.
    _playReviewInfo.reset();
    if (launch->Error() != ReviewService::NoError) {
        DirectlyOpen();
    }
}

void RateUsWindow::SendRateUsData(int score) {
    AnalyticsParams params;
    params.Add("show_reason", std::string("new_player")).Add("rate_result", score);
    EventsService::ReportEvent("rate_us", params);
    // Any answer counts: the battle does not ask this player again.
    Settings::SetInt(RateUsKey, 1);
}

void RateUsWindow::MoveToStore() {
    EventsService::SendEventsBuffer();
    Settings::SetInt(RateUsKey, 1);
    DirectlyOpen();
    Log::Warning("Link only for android");
}

void RateUsWindow::DirectlyOpen() {
    Application::OpenUrl(ServiceLinks::StorePage);
}

} // namespace fb
