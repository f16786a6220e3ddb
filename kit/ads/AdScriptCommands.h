#pragma once

namespace wr {

class ScriptRunner;

// Script words that act on the stand-in ad network as its viewer would:
//   ad fill on|off|RATE   later loads fill always, never, or with that chance (0..1)
//   ad finish             the shown video plays to its end: its reward is earned, then it closes
//   ad close              the shown video (or interstitial) is closed before its end
void registerAdScriptCommands(ScriptRunner& runner);

} // namespace wr
