/*
 * Turns lines of timed input text into InputScriptEvents and back. Parse splits each line into
 * words, checks time, verb and arguments in that order, and appends one event; the first bad line
 * throws, so a caller gets the whole script or none of it. Format does the reverse for a single
 * event. Both directions share the VERBS table, and keys go through KeyFromName on reading and
 * SdlKeyName on writing, so a change to one side needs its match on the other.
 */
#include "engine/input/input_script.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/core/error.h"
#include "engine/core/text_parse.h"

namespace mr {
namespace {

// The cast to unsigned char is needed because tolower is undefined for most negative values, which
// a signed char gives for bytes above 127.
std::string Lower(std::string text) {
  for (char& c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Splits on runs of whitespace, so tabs and the carriage return of a Windows line end vanish, and
// a blank line gives no words.
std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::istringstream in{std::string(text)};
  std::string word;
  while (in >> word)
    words.push_back(word);
  return words;
}

// Rebuilds a name that contains spaces. A run of whitespace in the script comes back as one space;
// a start past the end gives an empty string.
std::string Joined(const std::vector<std::string>& words, size_t from) {
  std::string out;
  for (size_t i = from; i < words.size(); ++i)
    out += (out.empty() ? "" : " ") + words[i];
  return out;
}

struct Verb {
  const char* name;
  InputScriptEvent::Kind kind;
  const char* usage;
};

// Parse compares the lower-cased word with these names, so they must be lower case. Each Kind
// needs a row, because Format dereferences the result of FindVerb without a null test.
const Verb VERBS[] = {
    {"tap", InputScriptEvent::Kind::Tap, "tap OBJECT_NAME"},
    {"press", InputScriptEvent::Kind::Press, "press X Y"},
    {"release", InputScriptEvent::Kind::Release, "release X Y"},
    {"move", InputScriptEvent::Kind::Move, "move X Y"},
    {"key", InputScriptEvent::Kind::Key, "key KEY_NAME"},
    {"keydown", InputScriptEvent::Kind::KeyDown, "keydown KEY_NAME"},
    {"keyup", InputScriptEvent::Kind::KeyUp, "keyup KEY_NAME"},
    {"back", InputScriptEvent::Kind::Back, "back"},
    {"focus", InputScriptEvent::Kind::Focus, "focus 0|1"},
    {"pause", InputScriptEvent::Kind::Pause, "pause 0|1"},
    {"screen", InputScriptEvent::Kind::Screen, "screen WIDTH HEIGHT"},
    {"frame", InputScriptEvent::Kind::Frame, "frame SECONDS"},
    {"build", InputScriptEvent::Kind::Build, "build STEPS"},
    {"hold", InputScriptEvent::Kind::Hold, "hold"},
};

const Verb* FindVerb(InputScriptEvent::Kind kind) {
  for (const Verb& v : VERBS) {
    if (v.kind == kind) return &v;
  }
  return nullptr;
}

std::string KnownVerbs() {
  std::string all;
  for (const Verb& v : VERBS)
    all += (all.empty() ? "" : ", ") + std::string(v.name);
  return all;
}

std::string Number(double value, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return buffer;
}

}  // namespace

// Tries the forms in turn: one letter or digit by its offset ("c" is Key::A + 2), then the aliases
// in SDL_NAMES, then a scan over KeyName. The offsets hold only while the letters, and likewise
// the digits, stand in unbroken order in Key.
Key KeyFromName(const std::string& name) {
  std::string n = Lower(std::string(TextParse::Trim(name)));
  if (n.empty()) return Key::Unknown;
  if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z') return static_cast<Key>(static_cast<int>(Key::A) + (n[0] - 'a'));
  if (n.size() == 1 && n[0] >= '0' && n[0] <= '9') {
    return static_cast<Key>(static_cast<int>(Key::Digit0) + (n[0] - '0'));
  }
  static const std::pair<const char*, Key> SDL_NAMES[] = {
      {"left shift", Key::LeftShift},    {"right shift", Key::RightShift}, {"left ctrl", Key::LeftControl},
      {"right ctrl", Key::RightControl}, {"enter", Key::Return},           {"esc", Key::Escape}};
  for (const auto& [sdl, key] : SDL_NAMES) {
    if (n == sdl) return key;
  }
  for (int k = 1; k < static_cast<int>(Key::Count); ++k) {
    if (n == Lower(KeyName(static_cast<Key>(k)))) return static_cast<Key>(k);
  }
  return Key::Unknown;
}

// The four modifiers spelled out here match aliases in KeyFromName, so a recorded "Right Ctrl"
// reads back as Key::RightControl. Change the two lists together.
std::string SdlKeyName(Key key) {
  switch (key) {
    case Key::LeftShift:
      return "Left Shift";
    case Key::RightShift:
      return "Right Shift";
    case Key::LeftControl:
      return "Left Ctrl";
    case Key::RightControl:
      return "Right Ctrl";
    default:
      break;
  }
  if (key >= Key::Digit0 && key <= Key::Digit9) {
    return std::string(1, static_cast<char>('0' + (static_cast<int>(key) - static_cast<int>(Key::Digit0))));
  }
  return KeyName(key);
}

InputScript InputScript::Parse(const std::string& text, const std::string& fileName) {
  InputScript script;
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  double lastTime = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    // Quotes the whole line, its comment included. The checks below rely on this throwing: verb is
    // dereferenced right after the null test that calls it.
    auto fail = [&](const std::string& what) {
      throw Error(fileName + ":" + std::to_string(lineNo) + ": " + what + " in \"" + std::string(TextParse::Trim(raw)) +
                  "\"");
    };
    std::string_view line = raw;
    // The cut comes before the split, so no argument can hold a '#': "tap Ball#2" means the object
    // "Ball".
    if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    std::vector<std::string> words = Words(line);
    if (words.empty()) continue;
    InputScriptEvent event;
    event.line = lineNo;
    float time = 0;
    if (!TextParse::TryParseFloat(words[0], time) || time < 0) {
      fail("expected the game seconds (a number of 0 or more) first, found \"" + words[0] + "\"");
    }
    event.time = time;
    if (event.time + 1e-6 < lastTime) fail("the time goes back (the line before says " + Number(lastTime, 3) + ")");
    // A time a hair before the last one (within the tolerance) is the same moment: kept in order,
    // the events read back the same once written with their six decimals.
    event.time = std::max(event.time, lastTime);
    // Taken from the raised time, so small steps back cannot add up: after 2, a line at 1.9999995
    // counts as 2, and the next one is compared with 2 again.
    lastTime = event.time;
    if (words.size() < 2) fail("expected an event after the time (" + KnownVerbs() + ")");
    const Verb* verb = nullptr;
    for (const Verb& v : VERBS) {
      if (Lower(words[1]) == v.name) verb = &v;
    }
    if (!verb) fail("unknown event \"" + words[1] + "\" (the events are " + KnownVerbs() + ")");
    event.kind = verb->kind;
    auto usage = [&]() { fail(std::string("expected \"") + verb->usage + "\""); };
    auto number = [&](size_t i, float& out) {
      if (i >= words.size() || !TextParse::TryParseFloat(words[i], out)) usage();
    };
    auto flag = [&](size_t i) {
      // The count is tested first so that words[2] exists. Just the exact words 0 and 1 pass;
      // "focus 01" fails.
      if (words.size() != 3 || (words[2] != "0" && words[2] != "1")) usage();
      event.value = words[i] == "1" ? 1 : 0;
    };
    switch (event.kind) {
      case InputScriptEvent::Kind::Tap:
        if (words.size() < 3) usage();
        event.objectName = Joined(words, 2);
        break;
      case InputScriptEvent::Kind::Press:
      case InputScriptEvent::Kind::Release:
      case InputScriptEvent::Kind::Move:
      case InputScriptEvent::Kind::Screen:
        if (words.size() != 4) usage();
        number(2, event.x);
        number(3, event.y);
        if (event.kind == InputScriptEvent::Kind::Screen && (event.x < 1 || event.y < 1)) usage();
        // The largest window a run opens (--size); past it a size is no screen at all.
        if (event.kind == InputScriptEvent::Kind::Screen && (event.x > MAX_SCREEN_SIDE || event.y > MAX_SCREEN_SIDE)) {
          fail("a screen is at most " + std::to_string(MAX_SCREEN_SIDE) + " pixels a side");
        }
        break;
      case InputScriptEvent::Kind::Key:
      case InputScriptEvent::Kind::KeyDown:
      case InputScriptEvent::Kind::KeyUp:
        if (words.size() < 3) usage();
        // Key names may contain spaces, as in "Left Shift", so the words after the verb are joined
        // first.
        event.key = KeyFromName(Joined(words, 2));
        if (event.key == Key::Unknown)
          fail("unknown key \"" + Joined(words, 2) + "\" (SDL's names: Left, Space, A, ...)");
        break;
      case InputScriptEvent::Kind::Back:
        if (words.size() != 2) usage();
        break;
      case InputScriptEvent::Kind::Focus:
      case InputScriptEvent::Kind::Pause:
        flag(2);
        break;
      case InputScriptEvent::Kind::Frame:
        if (words.size() != 3) usage();
        number(2, event.frameSeconds);
        if (event.frameSeconds < 0) usage();
        ++script.frames;
        break;
      case InputScriptEvent::Kind::Build: {
        int32_t steps = 0;
        if (words.size() != 3 || !TextParse::TryParseInt(words[2], steps) || steps < 0) usage();
        event.value = steps;
        break;
      }
      case InputScriptEvent::Kind::Hold:
        if (words.size() != 2) usage();
        break;
    }
    // Comes after the switch, so a malformed build line gets its usage message first. A single
    // frame line anywhere earlier is enough.
    if (script.frames == 0 &&
        (event.kind == InputScriptEvent::Kind::Build || event.kind == InputScriptEvent::Kind::Hold)) {
      fail("\"" + words[1] + "\" belongs to a frame: it needs a \"frame\" line before it");
    }
    script.events.push_back(std::move(event));
  }
  return script;
}

InputScript InputScript::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Error(path + ": cannot be read");
  std::ostringstream text;
  // For an empty file this inserts nothing and sets the failbit of text, but str() still gives an
  // empty string, which parses to no events.
  text << in.rdbuf();
  return Parse(text.str(), path);
}

// Each branch must write the words in the number and order Parse expects. Pointer positions keep
// two decimals, so 640.126 is written as 640.13 and reads back rounded; screen sizes are written
// whole.
std::string InputScript::Format(const InputScriptEvent& e) {
  std::string line = Number(e.time, 6) + " " + FindVerb(e.kind)->name;
  switch (e.kind) {
    case InputScriptEvent::Kind::Tap:
      return line + " " + e.objectName;
    case InputScriptEvent::Kind::Press:
    case InputScriptEvent::Kind::Release:
    case InputScriptEvent::Kind::Move:
      return line + " " + Number(e.x, 2) + " " + Number(e.y, 2);
    case InputScriptEvent::Kind::Screen:
      return line + " " + Number(e.x, 0) + " " + Number(e.y, 0);
    case InputScriptEvent::Kind::Key:
    case InputScriptEvent::Kind::KeyDown:
    case InputScriptEvent::Kind::KeyUp:
      return line + " " + SdlKeyName(e.key);
    case InputScriptEvent::Kind::Focus:
    case InputScriptEvent::Kind::Pause:
    case InputScriptEvent::Kind::Build:
      return line + " " + std::to_string(e.value);
    case InputScriptEvent::Kind::Frame: {
      // Nine significant digits give back the very same float.
      char buffer[32];
      std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(e.frameSeconds));
      return line + " " + buffer;
    }
    case InputScriptEvent::Kind::Back:
    case InputScriptEvent::Kind::Hold:
      break;
  }
  return line;
}

}  // namespace mr
