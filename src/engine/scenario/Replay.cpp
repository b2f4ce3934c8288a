#include "engine/scenario/Replay.hpp"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/storage/OutputFile.hpp"

namespace fb {

namespace {
constexpr const char* Magic = "flagball-replay";

// Xors in each byte, then multiplies, so the order of the bytes counts as well as their values.
// The unsigned type wraps on overflow by rule, and reading unsigned char keeps bytes above 127 the
// same on every platform.
std::uint32_t Checksum(const std::string& text) {
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : text) {
        hash = (hash ^ c) * 16777619u;
    }
    return hash;
}

// Store files hold newlines and backslashes; a line of the replay holds neither raw.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\') {
            // Doubled so that a real backslash followed by n does not read back as a newline.
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else {
            out += c;
        }
    }
    return out;
}

// Strict inverse of Escape: a lone backslash at the end or an unknown escape gives false, and out
// then holds only the part read so far.
bool Unescape(const std::string& text, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i >= text.size()) {
            return false;
        }
        char c = text[i];
        if (c == '\\') {
            out += '\\';
        } else if (c == 'n') {
            out += '\n';
        } else if (c == 'r') {
            out += '\r';
        } else {
            return false;
        }
    }
    return true;
}

// "%.9g" gives back the same float when read with strtof.
std::string Number(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.9g", double(value));
    return buffer;
}

// "%.17g" gives back the same double when read with strtod.
std::string Number(double value) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}

// Digits only, so signs, spaces and an empty text fail; out changes only on success. 20 digits is
// the length of the largest 64-bit value.
bool ParseUnsigned(const std::string& text, std::uint64_t& out) {
    if (text.empty() || text.size() > 20) {
        return false;
    }
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        std::uint64_t next = value * 10 + std::uint64_t(c - '0');
        // After a wrap next is smaller than value * 10, so dividing it back cannot give value.
        if (next / 10 != value) {
            return false;
        }
        value = next;
    }
    out = value;
    return true;
}

bool ParseFloat(const std::string& text, float& out) {
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    out = std::strtof(text.c_str(), &end);
    // The whole text must be used up. out == out is false for NaN, and the bounds turn away
    // infinities; out is written even when these tests fail.
    return end == text.c_str() + text.size() && out == out && out < 1e9f && out > -1e9f;
}

bool ParseShare(const std::string& text, double& out) {
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    // A pointer over the bars beside a letterboxed game area lies a little outside 0 to 1.
    return end == text.c_str() + text.size() && out == out && out < 1e3 && out > -1e3;
}

bool ParseSize(const std::string& text, int& out) {
    std::uint64_t value = 0;
    // As --screen: a phone's or a window's size, not a stamp.
    if (!ParseUnsigned(text, value) || value < 64 || value > 16384) {
        return false;
    }
    out = int(value);
    return true;
}

const char* KindName(InputKind kind) {
    switch (kind) {
    case InputKind::Down:
        return "down";
    case InputKind::Move:
        return "move";
    case InputKind::Up:
        return "up";
    case InputKind::Key:
        return "key";
    case InputKind::Text:
        return "text";
    case InputKind::Zoom:
        return "zoom";
    case InputKind::Cancel:
        return "cancel";
    }
    return "move";
}

std::vector<std::string> Words(const std::string& line, std::size_t max) {
    // The last word keeps the rest of the line (texts and store contents hold spaces).
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < line.size() && words.size() + 1 < max) {
        std::size_t space = line.find(' ', at);
        if (space == std::string::npos) {
            break;
        }
        words.push_back(line.substr(at, space - at));
        at = space + 1;
    }
    words.push_back(line.substr(at));
    return words;
}
std::string TooBig(std::uintmax_t size) {
    return "the file holds " + std::to_string(size) + " bytes, more than a replay may hold (" +
           std::to_string(Replay::MaxBytes) + ")";
}
} // namespace

std::string Replay::Write() const {
    std::ostringstream out;
    out << Magic << " " << FormatVersion << "\n";
    out << "version " << GameVersion << "\n";
    out << "seed " << Seed << "\n";
    out << "scene " << Scene << "\n";
    out << "screen " << ScreenWidth << " " << ScreenHeight;
    if (Dpi > 0) {
        out << " " << Number(Dpi);
    }
    out << "\n";
    for (const auto& [name, content] : Stores) {
        out << "store " << name << " " << (content ? Escape(*content) : "-") << "\n";
    }
    for (const auto& [key, value] : Meta) {
        out << "meta " << key << " " << Escape(value) << "\n";
    }
    for (const ReplayInput& input : Inputs) {
        const InputEvent& e = input.Event;
        out << "input " << input.Frame << " " << input.PhysicsStep << " ";
        if (!input.Command.empty()) {
            out << "exec " << Escape(input.Command) << "\n";
            continue;
        }
        out << KindName(e.Kind);
        switch (e.Kind) {
        case InputKind::Down:
        case InputKind::Move:
        case InputKind::Up:
        case InputKind::Cancel:
            out << " " << Number(input.X) << " " << Number(input.Y);
            break;
        case InputKind::Zoom:
            out << " " << Number(input.X) << " " << Number(input.Y) << " " << Number(e.Amount);
            break;
        case InputKind::Key:
            out << " " << KeyName(e.KeyValue);
            break;
        case InputKind::Text:
            out << " " << Escape(e.Text);
            break;
        }
        out << "\n";
    }
    for (const ReplayResize& resize : Resizes) {
        out << "resize " << resize.Frame << " " << resize.Width << " " << resize.Height << "\n";
    }
    for (const ReplayCommand& command : Commands) {
        out << "command " << command.Frame << " " << command.Text << "\n";
    }
    for (const auto& [frame, hash] : Hashes) {
        out << "hash " << frame << " " << hash << "\n";
    }
    out << "end " << EndFrame << " " << EndHash << "\n";
    std::string body = out.str();
    char check[16];
    std::snprintf(check, sizeof check, "%08x", Checksum(body));
    return body + "check " + check + "\n";
}

bool Replay::Save(const std::filesystem::path& file, std::string* error) const {
    return WriteOutputFile(file, Write(), error);
}

std::optional<Replay> ParseReplay(const std::string& text, ReplayError* error) {
    Replay replay;
    int lineNo = 0;
    auto fail = [&](std::string message) -> std::optional<Replay> {
        if (error) {
            *error = {lineNo, std::move(message)};
        }
        return std::nullopt;
    };
    if (text.size() > Replay::MaxBytes) {
        return fail(TooBig(text.size()));
    }
    std::istringstream in(text);
    std::string line;
    std::string body;
    bool ended = false, checked = false;
    while (std::getline(in, line)) {
        ++lineNo;
        // The checksum is over the lines without their ends, so a file whose ends became CRLF reads the
        // same (a raw CR is nowhere else in a line: texts escape it).
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (checked) {
            return fail("nothing may follow the check line");
        }
        std::vector<std::string> w = Words(line, 3);
        const std::string& verb = w[0];
        if (lineNo == 1) {
            if (verb != Magic || w.size() != 2) {
                return fail("not a replay file (it must start with \"flagball-replay\")");
            }
            std::uint64_t format = 0;
            if (!ParseUnsigned(w[1], format) || format < 1 || format > Replay::FormatVersion) {
                return fail("replay format " + w[1] + " is not one this game reads (1 to " +
                            std::to_string(Replay::FormatVersion) + ")");
            }
            replay.Format = int(format);
        } else if (verb == "check") {
            char expected[16];
            std::snprintf(expected, sizeof expected, "%08x", Checksum(body));
            if (w.size() != 2 || w[1] != expected) {
                return fail("checksum does not match: the file was changed or cut short");
            }
            checked = true;
            continue;
        } else if (ended) {
            return fail("only the check line may follow the end line");
        } else if (verb == "version" && w.size() >= 2) {
            replay.GameVersion = line.substr(8);
        } else if (verb == "seed" && w.size() == 2) {
            if (!ParseUnsigned(w[1], replay.Seed)) {
                return fail("seed must be a non-negative integer");
            }
        } else if (verb == "scene" && w.size() >= 2 && !w[1].empty()) {
            replay.Scene = line.substr(6);
        } else if (verb == "screen") {
            std::vector<std::string> f = Words(line, 4);
            if (f.size() < 3 || !ParseSize(f[1], replay.ScreenWidth) ||
                !ParseSize(f[2], replay.ScreenHeight) ||
                (f.size() == 4 &&
                 (!ParseFloat(f[3], replay.Dpi) || !(replay.Dpi > 0) || replay.Dpi > 2000))) {
                return fail("screen must be two sizes in pixels (64 to 16384), then the density");
            }
        } else if (verb == "store" && w.size() == 3) {
            if (w[1].find('/') != std::string::npos || w[1].find('\\') != std::string::npos || w[1].empty() ||
                w[1][0] == '.') {
                return fail("store names a file, not a path");
            }
            if (w[2] == "-") {
                replay.Stores[w[1]] = std::nullopt;
            } else {
                std::string content;
                if (!Unescape(w[2], content)) {
                    return fail("store content has a broken escape");
                }
                replay.Stores[w[1]] = std::move(content);
            }
        } else if (verb == "meta" && w.size() == 3) {
            std::string value;
            if (!Unescape(w[2], value)) {
                return fail("meta value has a broken escape");
            }
            replay.Meta[w[1]] = std::move(value);
        } else if (verb == "input") {
            std::vector<std::string> f = Words(line, 7);
            ReplayInput input;
            if (f.size() < 4 || !ParseUnsigned(f[1], input.Frame) ||
                !ParseUnsigned(f[2], input.PhysicsStep)) {
                return fail("input needs a frame, a physics step and an event");
            }
            if (!replay.Inputs.empty() && input.Frame < replay.Inputs.back().Frame) {
                return fail("inputs must come in frame order");
            }
            const std::string& kind = f[3];
            if (kind == "exec" && f.size() >= 5) {
                if (!Unescape(line.substr(line.find(" exec ") + 6), input.Command) || input.Command.empty()) {
                    return fail("exec has a broken escape");
                }
            } else if (kind == "down" || kind == "move" || kind == "up") {
                input.Event.Kind = kind == "down" ? InputKind::Down
                                   : kind == "up" ? InputKind::Up
                                                  : InputKind::Move;
                if (replay.Format == 1) {
                    // Pixels of the screen line's surface.
                    Vec2 p;
                    if (f.size() != 6 || !ParseFloat(f[4], p.x) || !ParseFloat(f[5], p.y)) {
                        return fail(kind + " needs a screen position (x y)");
                    }
                    input.X = double(p.x) / replay.ScreenWidth;
                    input.Y = double(p.y) / replay.ScreenHeight;
                } else if (f.size() != 6 || !ParseShare(f[4], input.X) || !ParseShare(f[5], input.Y)) {
                    return fail(kind + " needs a place on the screen (x y, shares of its width and height)");
                }
            } else if ((kind == "cancel" || kind == "zoom") && replay.Format >= 2) {
                input.Event.Kind = kind == "zoom" ? InputKind::Zoom : InputKind::Cancel;
                const std::size_t fields = kind == "zoom" ? 7 : 6;
                if (f.size() != fields || !ParseShare(f[4], input.X) || !ParseShare(f[5], input.Y)) {
                    return fail(kind + " needs a place on the screen (x y, shares of its width and height)" +
                                (kind == "zoom" ? std::string(" and a factor") : std::string()));
                }
                if (kind == "zoom" && (!ParseFloat(f[6], input.Event.Amount) ||
                                       !(input.Event.Amount > 0.01f) || !(input.Event.Amount < 100.0f))) {
                    return fail("zoom needs a factor above 0.01 and below 100");
                }
            } else if (kind == "key" && f.size() == 5) {
                input.Event.Kind = InputKind::Key;
                input.Event.KeyValue = KeyFromName(f[4]);
                if (input.Event.KeyValue == Key::None) {
                    return fail("unknown key '" + f[4] + "'");
                }
            } else if (kind == "text" && f.size() >= 5) {
                input.Event.Kind = InputKind::Text;
                std::string rest = line.substr(line.find(" text ") + 6);
                if (!Unescape(rest, input.Event.Text)) {
                    return fail("text has a broken escape");
                }
            } else {
                return fail("unknown input '" + kind + "'");
            }
            replay.Inputs.push_back(std::move(input));
        } else if (verb == "resize" && replay.Format >= 2) {
            std::vector<std::string> f = Words(line, 4);
            ReplayResize resize;
            if (f.size() != 4 || !ParseUnsigned(f[1], resize.Frame) || !ParseSize(f[2], resize.Width) ||
                !ParseSize(f[3], resize.Height)) {
                return fail("resize needs a frame and two sizes in pixels (64 to 16384)");
            }
            if (!replay.Resizes.empty() && resize.Frame < replay.Resizes.back().Frame) {
                return fail("resizes must come in frame order");
            }
            replay.Resizes.push_back(resize);
        } else if (verb == "command" && replay.Format >= 2 && w.size() == 3) {
            ReplayCommand command{0, w[2], lineNo};
            if (!ParseUnsigned(w[1], command.Frame) || command.Text.empty()) {
                return fail("command needs a frame and a battle command");
            }
            if (!replay.Commands.empty() && command.Frame < replay.Commands.back().Frame) {
                return fail("commands must come in frame order");
            }
            replay.Commands.push_back(std::move(command));
        } else if (verb == "hash" && replay.Format >= 2 && w.size() == 3) {
            std::uint64_t frame = 0;
            if (!ParseUnsigned(w[1], frame) || w[2].empty()) {
                return fail("hash needs a frame and a state hash");
            }
            if (!replay.Hashes.empty() && frame <= replay.Hashes.rbegin()->first) {
                return fail("hashes must come in frame order");
            }
            replay.Hashes[frame] = w[2];
        } else if (verb == "end" && w.size() == 3) {
            if (!ParseUnsigned(w[1], replay.EndFrame) || w[2].empty()) {
                return fail("end needs the last frame and the state hash");
            }
            if (replay.EndFrame > Replay::MaxFrames) {
                return fail("the replay would be longer than the " + std::to_string(Replay::MaxFrames) +
                            " frames (four hours) a replay may play");
            }
            if ((!replay.Inputs.empty() && replay.Inputs.back().Frame > replay.EndFrame) ||
                (!replay.Resizes.empty() && replay.Resizes.back().Frame > replay.EndFrame) ||
                (!replay.Commands.empty() && replay.Commands.back().Frame > replay.EndFrame) ||
                (!replay.Hashes.empty() && replay.Hashes.rbegin()->first > replay.EndFrame)) {
                return fail("an input, resize, command or hash comes after the end");
            }
            replay.EndHash = w[2];
            ended = true;
        } else {
            return fail("cannot read '" + line.substr(0, 40) + "'");
        }
        body += line + "\n";
    }
    ++lineNo;
    if (!ended || !checked) {
        return fail(std::string("the file ends before its ") + (ended ? "check" : "end") +
                    " line: it was cut short");
    }
    if (replay.GameVersion.empty() || replay.Scene.empty()) {
        lineNo = 2;
        return fail("the file names no game version or scene");
    }
    return replay;
}

std::optional<Replay> LoadReplay(const std::filesystem::path& file, ReplayError* error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        if (error) {
            *error = {0, "not a readable file"};
        }
        return std::nullopt;
    }
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (!ec && size > Replay::MaxBytes) {
        if (error) {
            *error = {0, TooBig(size)};
        }
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in && !in.eof()) {
        if (error) {
            *error = {0, "cannot be read"};
        }
        return std::nullopt;
    }
    return ParseReplay(text.str(), error);
}

} // namespace fb
