#pragma once
// The store's in-app review service. Asking for a review ticket completes a moment later (with an error
// when there is no internet); launching the review flow with a ticket shows the game's own review
// prompt, which the game registers, and completes once the player has closed it. Without a ticket, or
// without a registered prompt, the launch completes with an error. Operations are polled once per frame.

#include <functional>
#include <memory>
#include <optional>

namespace fb {

class ReviewService {
public:
    static constexpr int NoError = 0;
    static constexpr int ErrorNetwork = 1;
    static constexpr int ErrorNoTicket = 2;
    static constexpr int ErrorNoPrompt = 3;
    // Seconds of real time a ticket request takes.
    static constexpr double RequestSeconds = 0.3;

    struct Ticket {
        int Id = 0;
    };

    // One asynchronous operation: done once it has completed, with its error code and, for a request,
    // the ticket.
    class Operation {
    public:
        bool IsDone() const;
        int Error() const { return _error; }
        std::optional<Ticket> GetTicket() const { return _ticket; }
        // Completes it; the prompt's close calls this.
        void Complete(int error);

    private:
        friend class ReviewService;
        double _readyAt = 0;
        bool _done = false;
        int _error = NoError;
        std::optional<Ticket> _ticket;
    };
    using OperationPtr = std::shared_ptr<Operation>;

    // Shows the game's review prompt; the prompt calls the given function when the player has closed it.
    using Prompt = std::function<void(std::function<void()> closed)>;

    ReviewService();
    OperationPtr RequestReviewFlow();
    OperationPtr LaunchReviewFlow(std::optional<Ticket> ticket);

    // The prompt of the running game (one per engine); empty removes it.
    static void SetPrompt(Prompt prompt);

private:
    int _nextTicket = 1;
};

} // namespace fb
