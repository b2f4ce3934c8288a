/*
 * Turns the program's argument list into one CommandLine value, or into nothing plus a message.
 * Parsing is a single pass from left to right: each argument is compared with the known option
 * names, and an option that takes a value pulls the next argument in through a small lambda,
 * checks it and stores it. Numeric values go through one strict converter. Rules that tie options
 * to each other are checked after the pass, so the order in which options are given does not
 * matter to them. The first problem found ends the parse. The help text is a separate fixed
 * string, so a new option has to be added in both places.
 */
#include "engine/core/CommandLine.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace fb {

namespace {
// Converts the whole of s with std::from_chars, which ignores the locale and skips no leading
// spaces. On failure out keeps what it held, so callers may read an uninitialised variable only
// after a true result. For an unsigned T a minus sign is refused, while for floating types "inf"
// and "nan" convert, which is why those callers test the range themselves.
template <class T> bool Number(const std::string& s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The end pointer must reach the end of the text: "12x" converts to 12 but stops at the x, so
    // it is refused. A number too large for T comes back with an error code and is refused too.
    return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}
} // namespace

// The adjacent literals join into one string with static lifetime, so the caller must not free it.
const char* CommandLine::Usage() {
    return "usage: flagball [--data-dir DIR] [--headless] [--seed N] [--now ISO-8601]\n"
           "                [--frames N | --seconds S] [--scene NAME] [--script FILE] [--output DIR]\n"
           "                [--offline] [--screen WxH] [--dpi N] [--safe-area X,Y,W,H] [--ads PROFILE]\n"
           "                [--console] [--bot NAME] [--level N] [--autoplay SESSIONS] [--campaign POLICY]\n"
           "                [--record FILE | --replay FILE [--commands-only]]\n"
           "                [--timeline FILE.png] [--stats FILE] [--language CODE]\n"
           "  --data-dir DIR  keep the saves, settings, logs and analytics in DIR\n"
           "  --headless      run without a window or sound (tests, tools, servers)\n"
           "  --seed N        seed every random draw, so a run repeats exactly\n"
           "  --now DATE      start the game clock at this local date and time (YYYY-MM-DDTHH:MM)\n"
           "  --frames N      stop after N frames\n"
           "  --seconds S     stop after S seconds of game time\n"
           "  --scene NAME    open this scene instead of the start-up (Menu, Gameplay)\n"
           "  --script FILE   play a scenario file step by step\n"
           "  --output DIR    where a scenario's screenshots go (default: DATA-DIR/screenshots)\n"
           "  --offline       behave as if there were no internet connection\n"
           "  --screen WxH    pretend to be a phone screen of W by H pixels\n"
           "  --dpi N         pretend the screen has this pixel density\n"
           "  --safe-area X,Y,W,H  pretend the screen's safe area (notch, rounded corners) is this\n"
           "  --version       print the game's version and exit\n"
           "  --help, -h      print this help and exit\n"
           "  --ads PROFILE   how the simulated ad networks answer: fill (default), no-fill, slow,\n"
           "                  flaky (seeded by --seed) or cancel\n"
           "  --console       the developer console (backquote opens it)\n"
           "  --bot NAME      a bot plays the player's side of every battle: idle, casual, greedy, cautious "
           "or expert\n"
           "  --level N       every battle plays level N (1 is the first) whatever the saves hold\n"
           "  --autoplay N    plays N seeded sessions through the whole game, as a player would, then quits\n"
           "  --campaign POLICY  the --bot plays the levels in order as a player would (upgrades, rewards,\n"
           "                  retries) up to a last level, then quits: last=N,buy=cheapest|none,\n"
           "                  "
           "bonus=never|always|x5,session=N,away=HOURS,awayad=0|1,attempts=N,limit=SECONDS\n"
           "  --record FILE   writes a replay of the run (needs --seed); --replay FILE plays one back in a\n"
           "                  fresh data directory and checks it ends in the recorded state (with\n"
           "                  --commands-only from the battle commands it recorded, without the pointer)\n"
           "  --connect HOST:PORT[,HOST:PORT...]  joins an online quick match on a server and plays it\n"
           "                  headless; a lost connection is made again to the next server named\n"
           "  --room CODE|new:N    with --connect: joins a private room, or opens one for N players\n"
           "  --trust FILE.pem     with --connect wss://HOST:PORT: the certificates trusted instead of\n"
           "                  the system's\n"
           "  --timeline FILE.png  writes a chart of each battle's units and nodes when the stage ends\n"
           "  --stats FILE    writes frame, simulation and draw times per second of the run (F3 shows "
           "them)\n"
           "  --language CODE shows the game in this language (es, pt-BR, ar, ja, ..., en-XA for the\n"
           "                  test language) instead of the one chosen in the settings or the system's\n";
}

// The first element of args is already read as an option, so the program's name must be left out
// by the caller. On success *error is not touched; on failure the options read so far are dropped
// with cl. A value option given twice keeps the later value.
std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string* error) {
    CommandLine cl;
    // Returns the empty result itself, so a branch can report and leave in one statement. A null
    // error pointer just drops the message.
    auto fail = [&](std::string message) -> std::optional<CommandLine> {
        if (error)
            *error = std::move(message);
        return std::nullopt;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and moves i past it, so the loop does not read the value as an
        // option. The argument is taken whatever it looks like, which lets "--safe-area
        // -5,0,400,800" through. At the end of the list it returns false and leaves out alone.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size())
                return false;
            out = args[++i];
            return true;
        };
        // Declared inside the loop, so no value carries over from the option before.
        std::string v;
        if (a == "--headless") {
            cl.Headless = true;
        } else if (a == "--offline") {
            cl.Offline = true;
        } else if (a == "--console") {
            cl.Console = true;
        } else if (a == "--bot") {
            if (!value(v) || v.empty())
                return fail("--bot needs a bot name (idle, casual, greedy, cautious or expert)");
            cl.Bot = v;
        } else if (a == "--level") {
            int level = 0;
            // The order of the tests matters: value() fills v before Number reads it, and level is
            // compared only once it has been converted.
            if (!value(v) || !Number(v, level) || level < 1)
                return fail("--level needs a level number (1 is the first)");
            cl.Level = level;
        } else if (a == "--language") {
            if (!value(v) || v.empty())
                return fail("--language needs a language code (en, es, pt-BR, ar, ja, ...)");
            cl.Language = v;
        } else if (a == "--timeline") {
            if (!value(v) || v.empty())
                return fail("--timeline needs a .png file");
            cl.Timeline = v;
        } else if (a == "--record" || a == "--replay") {
            if (!value(v) || v.empty())
                return fail(a + " needs a file");
            (a == "--record" ? cl.Record : cl.Replay) = v;
        } else if (a == "--connect") {
            // Only the presence of a colon is checked here. A list of several servers is kept as
            // one string.
            if (!value(v) || v.find(':') == std::string::npos)
                return fail("--connect needs host:port");
            cl.Connect = v;
        } else if (a == "--trust") {
            if (!value(v) || v.empty())
                return fail("--trust needs a certificate file");
            cl.Trust = v;
        } else if (a == "--room") {
            if (!value(v) || v.empty())
                return fail("--room needs a room code or new:N");
            cl.Room = v;
        } else if (a == "--commands-only") {
            cl.CommandsOnly = true;
        } else if (a == "--autoplay") {
            std::uint64_t sessions = 0;
            // The upper limit of 1000000 also keeps the conversion to int below from losing
            // anything.
            if (!value(v) || !Number(v, sessions) || sessions < 1 || sessions > 1000000)
                return fail("--autoplay needs a number of sessions (1 or more)");
            cl.Autoplay = int(sessions);
        } else if (a == "--campaign") {
            if (!value(v) || v.empty())
                return fail("--campaign needs a policy (a last level at least: last=30)");
            cl.Campaign = v;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after this flag, so a bad option later in the list still makes the
            // whole parse fail.
            cl.Help = true;
        } else if (a == "--version") {
            cl.Version = true;
        } else if (a == "--ads") {
            // The names are checked by the game, which knows the profiles.
            if (!value(v) || v.empty())
                return fail("--ads needs a profile name");
            cl.Ads = v;
        } else if (a == "--data-dir") {
            if (!value(v) || v.empty())
                return fail("--data-dir needs a folder");
            cl.DataDir = v;
        } else if (a == "--seed") {
            std::uint64_t seed;
            // Any unsigned 64-bit value is accepted, zero included; "-1" fails in Number because
            // the type is unsigned.
            if (!value(v) || !Number(v, seed))
                return fail("--seed needs a non-negative integer");
            cl.Seed = seed;
        } else if (a == "--now") {
            if (!value(v))
                return fail("--now needs a date and time (YYYY-MM-DDTHH:MM:SS)");
            // A blank or misspelt date is left to DateTime::Parse to judge, and the message quotes
            // the text back.
            auto dt = DateTime::Parse(v);
            if (!dt)
                return fail("--now: cannot read '" + v + "' as YYYY-MM-DDTHH:MM:SS");
            cl.Now = dt;
        } else if (a == "--frames") {
            long n;
            if (!value(v) || !Number(v, n) || n < 0)
                return fail("--frames needs a non-negative integer");
            cl.Frames = n;
        } else if (a == "--seconds") {
            double s;
            // Written as !(s >= 0) rather than s < 0 so that "nan" is refused as well; isfinite
            // then stops "inf".
            if (!value(v) || !Number(v, s) || !(s >= 0) || !std::isfinite(s)) {
                return fail("--seconds needs a non-negative number");
            }
            cl.Seconds = s;
        } else if (a == "--scene") {
            if (!value(v) || v.empty())
                return fail("--scene needs a scene name");
            cl.Scene = v;
        } else if (a == "--stats") {
            if (!value(v) || v.empty())
                return fail("--stats needs a file");
            cl.Stats = v;
        } else if (a == "--script") {
            if (!value(v) || v.empty())
                return fail("--script needs a file");
            cl.Script = v;
        } else if (a == "--output") {
            if (!value(v) || v.empty())
                return fail("--output needs a folder");
            cl.Output = v;
        } else if (a == "--screen") {
            int w = 0, h = 0;
            auto x = v.npos;
            // x is assigned inside the condition, after value() has filled v. For "1080x1920" x is
            // 4, giving "1080" and "1920". Number's whole-text rule refuses "1080x1920x2". Both
            // sides must lie within 64 to 16384, limits included.
            if (!value(v) || (x = v.find('x')) == v.npos || !Number(v.substr(0, x), w) ||
                !Number(v.substr(x + 1), h) || w < 64 || h < 64 || w > 16384 || h > 16384) {
                return fail("--screen needs WIDTHxHEIGHT in pixels, e.g. 1080x1920");
            }
            cl.ScreenWidth = w;
            cl.ScreenHeight = h;
        } else if (a == "--dpi") {
            float d;
            // The negated comparison refuses "nan" along with zero and negatives, and the upper
            // limit also stops "inf".
            if (!value(v) || !Number(v, d) || !(d > 0) || d > 2000)
                return fail("--dpi needs a positive number");
            cl.Dpi = d;
        } else if (a == "--safe-area") {
            float r[4];
            if (!value(v))
                return fail("--safe-area needs X,Y,W,H");
            std::size_t start = 0;
            // Cuts v at its commas. With "0,44,390,760" start goes 0, 2, 5, 9 and the last part
            // runs to the end of the text.
            for (int k = 0; k < 4; ++k) {
                std::size_t comma = v.find(',', start);
                std::string part = v.substr(start, comma == v.npos ? v.npos : comma - start);
                // A comma must be missing at the fourth part and nowhere else: three numbers fail
                // at k = 2, five at k = 3.
                if (!Number(part, r[k]) || ((comma == v.npos) != (k == 3))) {
                    return fail("--safe-area needs X,Y,W,H in pixels");
                }
                // After the fourth part comma is npos and the sum wraps to 0, which is harmless
                // because the loop ends there.
                start = comma + 1;
            }
            // Has to come before the size test, since a NaN width compares false with <= 0 and
            // would pass it.
            if (!std::isfinite(r[0]) || !std::isfinite(r[1]) || !std::isfinite(r[2]) || !std::isfinite(r[3]))
                return fail("--safe-area needs finite numbers");
            // X and Y may be zero or negative; only the size is restricted.
            if (r[2] <= 0 || r[3] <= 0)
                return fail("--safe-area needs a positive width and height");
            cl.SafeArea = Rect{r[0], r[1], r[2], r[3]};
        } else {
            // Names are compared whole, so "--seed=5" ends here, as does a bare word that no
            // option took as its value.
            return fail("unknown option '" + a + "'");
        }
    }
    // From here on the checks concern pairs of options, and need the complete list to have been
    // read.
    if (cl.Frames && cl.Seconds) {
        return fail("--frames and --seconds cannot be used together");
    }
    if (cl.Record && cl.Replay) {
        return fail("--record and --replay cannot be used together");
    }
    if (cl.CommandsOnly && !cl.Replay) {
        return fail("--commands-only goes with --replay");
    }
    // An empty Bot or Scene counts as not given, which works because the loop refuses empty values
    // for both.
    if (cl.Replay && (cl.Script || !cl.Bot.empty() || cl.Autoplay > 0 || cl.Seed || !cl.Scene.empty())) {
        return fail("--replay takes its seed, scene and input from the file: leave out --seed, --scene, "
                    "--script, --bot and --autoplay");
    }
    // A replay starts from the recorded stores alone, which would not hold the level chosen here.
    if (cl.Level && (cl.Record || cl.Replay)) {
        return fail("--level cannot be used with --record or --replay");
    }
    return cl;
}

} // namespace fb
