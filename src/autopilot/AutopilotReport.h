#pragma once
// The short account of one autopilot run: how it ended, after how much game
// time, and what happened on the way. One line of key=value pairs, easy to
// read and easy for scripts to pick apart.
#include <string>

namespace lf {

struct AutopilotReport {
  enum class Result { Unfinished, Won, Lost };
  std::string style;  // "patient" or "careless"
  int mode = 0;         // counted from 1, as on the command line
  int progression = 0;  // counted from 1
  std::string level;    // the mode's and progression's names
  Result result = Result::Unfinished;
  double gameTime = 0;  // seconds of game time from the start press to the end screen
  int pickups = 0;      // loot and tools taken
  int timesSeen = 0;    // chases begun and camera alarms raised
  int hitsTaken = 0;
  int cash = 0;
  int target = 0;
  std::string note;     // why an unfinished run stopped, when known

  std::string Line() const;
  static const char* ResultName(Result r);
};

}  // namespace lf
