/*
 * Hands out operations for the caller to poll. A ticket request finishes by the clock, while a
 * launch finishes when the registered prompt calls back, or at once with an error.
 */
#include "platform/ReviewService.hpp"

#include "engine/core/Application.hpp"
#include "engine/core/Services.hpp"
#include "engine/core/Time.hpp"

namespace fb {

namespace {
struct PromptSlot {
    ReviewService::Prompt Show;
};
PromptSlot& Slot() {
    return Services::Current().Get<PromptSlot>();
}
} // namespace

bool ReviewService::Operation::IsDone() const {
    // A request never sets _done; reaching _readyAt is enough. The test for zero keeps a launch
    // still waiting for its prompt from counting as done.
    return _done || (_readyAt > 0 && Time::RealTimeSinceStartup() >= _readyAt);
}

void ReviewService::Operation::Complete(int error) {
    // The first completion wins, so a prompt that reports its closing twice changes nothing.
    if (!_done) {
        _done = true;
        _readyAt = 0;
        _error = error;
    }
}

ReviewService::ReviewService() = default;

void ReviewService::SetPrompt(Prompt prompt) {
    Slot().Show = std::move(prompt);
}

ReviewService::OperationPtr ReviewService::RequestReviewFlow() {
    auto op = std::make_shared<Operation>();
    op->_readyAt = Time::RealTimeSinceStartup() + RequestSeconds;
    if (Application::InternetReachable()) {
        // Ticket or error is set here already, but means something to the caller only after
        // IsDone.
        op->_ticket = Ticket{_nextTicket++};
    } else {
        op->_error = ErrorNetwork;
    }
    return op;
}

ReviewService::OperationPtr ReviewService::LaunchReviewFlow(std::optional<Ticket> ticket) {
    auto op = std::make_shared<Operation>();
    if (!ticket) {
        op->Complete(ErrorNoTicket);
        return op;
    }
    Prompt& show = Slot().Show;
    if (!show) {
        op->Complete(ErrorNoPrompt);
        return op;
    }
    // The prompt's callback does not keep the operation alive; if the caller has dropped it,
    // closing does nothing.
    std::weak_ptr<Operation> weak = op;
    show([weak] {
        if (auto live = weak.lock()) {
            live->Complete(NoError);
        }
    });
    return op;
}

} // namespace fb
