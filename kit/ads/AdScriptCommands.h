#pragma once

namespace wr {

class ScriptRunner;

// Script words that act on the stand-in ad networks as their viewer would:
//   ad fill on|off|RATE [first|mediation]   later loads of both networks (or the one named)
//                                           fill always, never, or with that chance (0..1)
//   ad finish   the shown video plays to its end: its reward is earned, then it closes
//   ad close    the shown video, interstitial or offer wall is closed (a video before its
//               end earns nothing)
void registerAdScriptCommands(ScriptRunner& runner);

} // namespace wr
