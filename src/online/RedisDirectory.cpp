/*
 * Turns each directory operation into blocking Redis commands over one connection and copies the
 * answers into a Reply. A match spreads over four keys (header, owner, log, bound); its lease is a
 * key that Redis itself expires, so a process that stops renewing loses its hold without any
 * cleanup. A missing connection reads as a nil Reply, so the lookups return nullopt as they do for
 * a missing key, while GatherAt names the caller.
 */
#include "online/RedisDirectory.hpp"

#include <hiredis/hiredis.h>

#include "engine/core/Log.hpp"

namespace fb {

namespace {
std::string MatchKey(const std::string& match, const char* part) {
    return "flagball:match:" + match + ':' + part;
}
std::string RoomKey(const std::string& code) {
    return "flagball:room:" + code;
}
constexpr const char* GatherKey = "flagball:gather";
// A room or a finished match's record is kept this long (seconds) at most.
constexpr const char* RoomSeconds = "3600";
constexpr const char* FinishedSeconds = "60";
} // namespace

// A copy that owns its text, so it outlives hiredis's reply. Ok() asks for the status "OK" because
// SET with NX answers nil when the key already exists.
struct RedisDirectory::Reply {
    int Type = REDIS_REPLY_NIL;
    std::string Text;
    std::vector<std::string> Items;
    long long Integer = 0;
    bool Ok() const { return Type == REDIS_REPLY_STATUS && Text == "OK"; }
};

RedisDirectory::RedisDirectory(const std::string& address) {
    const timeval timeout{2, 0};
    if (address.rfind("unix:", 0) == 0) {
        _context = redisConnectUnixWithTimeout(address.substr(5).c_str(), timeout);
    } else {
        // "cache:7000" gives host "cache" and port 7000; "cache" alone gets port 6379.
        const std::size_t colon = address.rfind(':');
        const std::string host = colon == std::string::npos ? address : address.substr(0, colon);
        const int port = colon == std::string::npos ? 6379 : std::atoi(address.c_str() + colon + 1);
        _context = redisConnectWithTimeout(host.c_str(), port, timeout);
    }
    // hiredis reports a failed connection through err on a context that still has to be freed; the
    // null pointer left here is what Connected() and Command test.
    if (_context && _context->err) {
        Log::Error(std::string("Redis at ") + address + ": " + _context->errstr);
        redisFree(_context);
        _context = nullptr;
    }
}

RedisDirectory::~RedisDirectory() {
    if (_context) {
        redisFree(_context);
    }
}

bool RedisDirectory::Connected() const {
    return _context != nullptr;
}

RedisDirectory::Reply RedisDirectory::Command(const std::vector<std::string>& words) {
    Reply result;
    if (!_context) {
        return result;
    }
    // Pointers into words, passed with their lengths, so an input holding spaces or zero bytes
    // stays one argument.
    std::vector<const char*> argv;
    std::vector<std::size_t> lengths;
    for (const std::string& word : words) {
        argv.push_back(word.data());
        lengths.push_back(word.size());
    }
    auto* reply =
        static_cast<redisReply*>(redisCommandArgv(_context, int(argv.size()), argv.data(), lengths.data()));
    // A null reply means the command got no answer at all; an error answered by Redis arrives as a
    // reply and is logged further down.
    if (!reply) {
        Log::Error(std::string("Redis: ") + _context->errstr);
        return result;
    }
    result.Type = reply->type;
    result.Integer = reply->integer;
    if (reply->str) {
        result.Text.assign(reply->str, reply->len);
    }
    // Nil elements are left out, so Items can be shorter than the array Redis sent.
    for (std::size_t i = 0; i < reply->elements; ++i) {
        if (reply->element[i]->str) {
            result.Items.emplace_back(reply->element[i]->str, reply->element[i]->len);
        }
    }
    if (reply->type == REDIS_REPLY_ERROR) {
        Log::Error("Redis: " + result.Text);
    }
    freeReplyObject(reply);
    return result;
}

void RedisDirectory::Publish(const std::string& match, const std::string& header, const std::string& owner) {
    Command({"SET", MatchKey(match, "header"), header});
    Command({"SET", MatchKey(match, "owner"), owner, "PX", std::to_string(LeaseMs)});
}

void RedisDirectory::Append(const std::string& match, const std::string& input) {
    Command({"RPUSH", MatchKey(match, "log"), input});
}

void RedisDirectory::Renew(const std::string& match, const std::string& owner, std::uint64_t bound) {
    Command({"SET", MatchKey(match, "bound"), std::to_string(bound)});
    // Sets the key afresh instead of extending it, so a lease that has already run out is created
    // again.
    Command({"SET", MatchKey(match, "owner"), owner, "PX", std::to_string(LeaseMs)});
}

std::optional<std::string> RedisDirectory::Owner(const std::string& match) {
    Reply reply = Command({"GET", MatchKey(match, "owner")});
    if (reply.Type != REDIS_REPLY_STRING) {
        return std::nullopt;
    }
    return reply.Text;
}

std::optional<RedisDirectory::Record> RedisDirectory::Claim(const std::string& match,
                                                            const std::string& owner) {
    Reply header = Command({"GET", MatchKey(match, "header")});
    // NX sets the owner only if no lease exists, and Redis does that in one step, so of several
    // processes claiming at once one wins. The header is checked first, so a match already without
    // one gets no owner key.
    if (header.Type != REDIS_REPLY_STRING ||
        !Command({"SET", MatchKey(match, "owner"), owner, "NX", "PX", std::to_string(LeaseMs)}).Ok()) {
        return std::nullopt;
    }
    Record record;
    record.Header = header.Text;
    record.Inputs = Command({"LRANGE", MatchKey(match, "log"), "0", "-1"}).Items;
    Reply bound = Command({"GET", MatchKey(match, "bound")});
    if (bound.Type == REDIS_REPLY_STRING) {
        record.Bound = std::stoull(bound.Text);
    }
    return record;
}

void RedisDirectory::Finish(const std::string& match) {
    // Without its header nobody takes the match over; the log stays a while for a look.
    Command({"DEL", MatchKey(match, "header"), MatchKey(match, "owner")});
    Command({"EXPIRE", MatchKey(match, "log"), FinishedSeconds});
    Command({"EXPIRE", MatchKey(match, "bound"), FinishedSeconds});
}

void RedisDirectory::OpenRoom(const std::string& code, const std::string& owner) {
    Command({"SET", RoomKey(code), owner, "EX", RoomSeconds});
}

std::optional<std::string> RedisDirectory::RoomOwner(const std::string& code) {
    Reply reply = Command({"GET", RoomKey(code)});
    if (reply.Type != REDIS_REPLY_STRING) {
        return std::nullopt;
    }
    return reply.Text;
}

void RedisDirectory::CloseRoom(const std::string& code) {
    Command({"DEL", RoomKey(code)});
}

std::string RedisDirectory::GatherAt(const std::string& owner) {
    if (!_context) {
        return owner;
    }
    // Five leases, 5 * 1000 = 5000 ms: the first process to set the key gathers, and the others
    // get its name from the GET below.
    if (Command({"SET", GatherKey, owner, "NX", "PX", std::to_string(5 * LeaseMs)}).Ok()) {
        return owner;
    }
    Reply holder = Command({"GET", GatherKey});
    if (holder.Type != REDIS_REPLY_STRING) {
        return GatherAt(owner);
    }
    if (holder.Text == owner) {
        // The holder keeps its place as long as it asks again within those five seconds.
        Command({"PEXPIRE", GatherKey, std::to_string(5 * LeaseMs)});
    }
    return holder.Text;
}

void RedisDirectory::Release(const std::string& owner) {
    if (Command({"GET", GatherKey}).Text == owner) {
        Command({"DEL", GatherKey});
    }
}

} // namespace fb
