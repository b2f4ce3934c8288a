#pragma once
// What several server processes share through a Redis: the process gathering the next quick match, the
// room codes and which process holds each room, and every running match's record (its setup, the tokens
// its players come back with, its input log, how far its clients may play, and which process holds it
// on a lease it renews every turn). A process that finds a match whose lease has run out takes it over
// from this record. One process with no Redis keeps all of this in its own maps instead.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct redisContext;

namespace fb {

class RedisDirectory {
public:
    // address: "unix:/path/to/socket" or "host:port". Connected() says whether it worked.
    explicit RedisDirectory(const std::string& address);
    ~RedisDirectory();
    RedisDirectory(const RedisDirectory&) = delete;
    RedisDirectory& operator=(const RedisDirectory&) = delete;
    bool Connected() const;

    // How long a process's hold on a match or on the quick match lasts unless renewed.
    static constexpr int LeaseMs = 1000;

    struct Record {
        std::string Header;              // "seed humans level token0 token1 ..."
        std::vector<std::string> Inputs; // the input log, in order
        std::uint64_t Bound = 0;         // the frame the clients may play up to
    };
    // A new match held by `owner`.
    void Publish(const std::string& match, const std::string& header, const std::string& owner);
    void Append(const std::string& match, const std::string& input);
    // Renews the owner's lease and records the bound (before the clients hear of it).
    void Renew(const std::string& match, const std::string& owner, std::uint64_t bound);
    // The process holding the match, when its lease holds.
    std::optional<std::string> Owner(const std::string& match);
    // Takes the match for `owner` when no lease holds it; then its record.
    std::optional<Record> Claim(const std::string& match, const std::string& owner);
    void Finish(const std::string& match);

    // Rooms: which process holds a room's players until its match starts.
    void OpenRoom(const std::string& code, const std::string& owner);
    std::optional<std::string> RoomOwner(const std::string& code);
    void CloseRoom(const std::string& code);

    // The quick match: the process gathering the next players. Returns the holder, `owner` itself when
    // nobody else held it (its lease then renewed); Release gives it up.
    std::string GatherAt(const std::string& owner);
    void Release(const std::string& owner);

private:
    struct Reply;
    Reply Command(const std::vector<std::string>& words);

    redisContext* _context = nullptr;
};

} // namespace fb
