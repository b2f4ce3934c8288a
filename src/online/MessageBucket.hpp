#pragma once
// How many messages a client may send: a bucket that fills at so many a second of game time up to a
// few seconds' worth, so a client that falls behind and sends what it owes at once (a slow machine, a
// stalled link) is not taken for a flood, while one that keeps sending faster than a player can is cut
// down to the sustained rate.

#include <algorithm>

namespace fb {

class MessageBucket {
public:
    MessageBucket(double perSecond, double secondsHeld)
        : _perSecond(perSecond), _capacity(perSecond * secondsHeld), _allowance(_capacity) {}

    // One message at this game time (seconds, never going back): true if it may pass.
    bool Take(double gameSeconds) {
        if (_last >= 0) {
            _allowance = std::min(_capacity, _allowance + (gameSeconds - _last) * _perSecond);
        }
        _last = gameSeconds;
        if (_allowance < 1) {
            return false;
        }
        _allowance -= 1;
        return true;
    }

private:
    double _perSecond;
    double _capacity;
    double _allowance;
    double _last = -1;
};

} // namespace fb
