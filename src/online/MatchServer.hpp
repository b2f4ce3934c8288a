#pragma once
// The server: accepts WebSocket players, puts the next ones waiting together (quick match), and runs
// each match in lockstep. Every frame's inputs are ordered here: a command a player sends is stamped
// for a frame no client has played yet, checked against the server's own battle (a player sends only
// for nodes they hold) and relayed to every player; "upto F" lets the clients play up to frame F. The
// server plays the same battle as the judge and compares the state hashes the clients send.

// Boost 1.74's Asio uses std::exchange without including its header.
#include <utility>

#include <boost/asio.hpp>
#include <boost/asio/ssl/context.hpp>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/scenes/GameplayScene.hpp"

namespace fb {

class RedisDirectory;

struct ServerOptions {
    unsigned short Port = 0; // 0: any free port (said on the first line of output)
    int Humans = 2;
    int Level = 3;
    // Game time runs this many times faster than real time (tests play whole matches in seconds).
    double Speed = 1;
    // Stops after this many matches have ended; 0: runs until stopped.
    int Matches = 0;
    // A match still going after this much game time ends with no winner.
    double MostSeconds = 900;
    // A player away longer than this (game seconds) has its fraction played by a computer.
    double MostAwaySeconds = 30;
    // Where the replays of a divergence go (a folder "divergences" in it); none: they are not written.
    std::optional<std::filesystem::path> DataDir;
    // A Redis several processes share ("unix:/path" or "host:port"): the quick match, the rooms and every
    // match's record live there, so any process reaches a room or takes over a match whose process died.
    // None: this process alone, its own maps the directory.
    std::optional<std::string> Redis;
    // Every this many real seconds, prints the matches playing and how late their turns started
    // ("Turns: ..."); 0: never.
    double ReportSeconds = 0;
    // With a certificate (PEM, its chain after it) and its key (PEM; the certificate's file when none), the
    // server speaks WebSocket over TLS only (wss://), as a browser on an https page needs.
    std::optional<std::filesystem::path> Certificate, Key;
    // The address other processes send players to ("wss://host/path" behind a reverse proxy); none: this
    // process's own on 127.0.0.1.
    std::optional<std::string> PublicAddress;
};

class MatchServer {
public:
    MatchServer(boost::asio::io_context& io, ServerOptions options);
    ~MatchServer();
    unsigned short Port() const;

    // What the log counts (dropped input by kind, divergences, players back and fractions handed over).
    struct Counts {
        int Malformed = 0, NotHeld = 0, TooLarge = 0, Flood = 0, Diverged = 0, Connections = 0, Lookups = 0;
        int Rejoined = 0, HandedOver = 0;
    };
    const Counts& Dropped() const { return _counts; }

    class Session;
    class Match;

private:
    friend class Session;
    friend class Match;
    void Accept();
    // A player for the quick match; false when sent to the process gathering it.
    bool Joined(const std::shared_ptr<Session>& session);
    void OpenRoom(const std::shared_ptr<Session>& session, int humans);
    // Joins the room with this code; false (and the player told why) for a wrong code or too many.
    bool JoinRoom(const std::shared_ptr<Session>& session, const std::string& code);
    void StartMatch(std::vector<std::shared_ptr<Session>> players);
    std::string NewRoomCode();
    int LevelFor(int humans) const;
    void Left(const std::shared_ptr<Session>& session);
    // A player back after losing its connection ("hello rejoin MATCH TOKEN").
    bool Rejoin(const std::shared_ptr<Session>& session, const std::string& id, const std::string& token);
    void MatchEnded(Match& match);
    void TurnLate(std::chrono::steady_clock::duration late);
    void Report();

    boost::asio::io_context& _io;
    ServerOptions _options;
    BattleData _data;
    boost::asio::ip::tcp::acceptor _acceptor;
    std::vector<std::shared_ptr<Session>> _waiting;
    struct Room {
        int Humans = 2;
        std::vector<std::shared_ptr<Session>> Players;
    };
    std::map<std::string, Room> _rooms;
    // Per address: when its minute of lookups began and the wrong codes in it.
    std::map<std::string, std::pair<std::chrono::steady_clock::time_point, int>> _lookups;
    int _matchCount = 0;
    std::map<std::string, std::shared_ptr<Match>> _byId; // matches still playing
    Counts _counts;
    int _ended = 0;
    int _players = 0; // connected players who said hello
    bool _stopping = false;
    std::uint64_t _nextSeed;
    std::unique_ptr<RedisDirectory> _redis;
    std::string _self;             // this process's address, as other processes send players to it
    std::vector<double> _lateness; // ms, of the turns since the last report
    std::unique_ptr<boost::asio::steady_timer> _reportTimer;
    std::unique_ptr<boost::asio::ssl::context> _tls;
};

} // namespace fb
