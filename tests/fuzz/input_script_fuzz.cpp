// Input scripts and recordings (--input FILE) from fuzzed bytes: the parser; each event written
// back and read again must come out the same; then the script drives a headless engine with the
// input system, frame by frame, until it is done (or 600 frames). A malformed line is an error
// naming the file and the line; anything else (another exception, a crash, a sanitizer report, a
// frame that does not end) is a finding.
#include <cstdint>
#include <string>

#include "engine/app/engine_systems.h"
#include "engine/app/input_replay.h"
#include "engine/core/engine.h"
#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/input/input_script.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace mr;
  fuzz::QuietLog();
  InputScript script;
  try {
    script = InputScript::Parse(fuzz::Text(data, size), "fuzz.txt");
  } catch (const Error& e) {
    if (std::string(e.what()).rfind("fuzz.txt:", 0) != 0)
      fuzz::Finding(std::string("an error without its line: ") + e.what());
    return 0;
  }
  std::string written;
  for (const InputScriptEvent& event : script.Events())
    written += InputScript::Format(event) + "\n";
  InputScript again;
  try {
    again = InputScript::Parse(written, "written.txt");
  } catch (const Error& e) {
    fuzz::Finding(std::string("a script written back does not read: ") + e.what());
  }
  std::string rewritten;
  for (const InputScriptEvent& event : again.Events())
    rewritten += InputScript::Format(event) + "\n";
  if (rewritten != written) fuzz::Finding("a script written back reads differently");

  Engine engine;
  InstallEngineSystems(engine);
  GameObject::Create("RightTurnButton");
  ScriptedInput input(script);
  for (int frame = 0; frame < 600; ++frame) {
    if (input.DrivesFrames() && input.FramesDone()) break;
    float dt = input.BeginFrame(engine, 1.0f / 60);
    engine.RunFrame(dt);
  }
  return 0;
}
