/*
 * Formats a run's figures as one line of key=value text, storing nothing.
 */
#include "autopilot/AutopilotReport.h"

#include <cstdio>

namespace lf {

const char* AutopilotReport::ResultName(Result r) {
  switch (r) {
    case Result::Won: return "won";
    case Result::Lost: return "lost";
    case Result::Unfinished: break;
  }
  // Unfinished breaks out to here, as would a value outside the enum, so a string is always
  // returned.
  return "unfinished";
}

std::string AutopilotReport::Line() const {
  char time[32];
  // Two decimals: 83.456 prints as 83.46.
  std::snprintf(time, sizeof time, "%.2f", gameTime);
  std::string line = "autopilot style=" + style + " mode=" + std::to_string(mode) +
                     " progression=" + std::to_string(progression) + " level=\"" + level + "\" result=" +
                     ResultName(result) + " time=" + time + " pickups=" + std::to_string(pickups) +
                     " seen=" + std::to_string(timesSeen) + " hits=" + std::to_string(hitsTaken) +
                     " cash=" + std::to_string(cash) + "/" + std::to_string(target);
  // The key is missing altogether when there is no note.
  if (!note.empty()) line += " note=\"" + note + "\"";
  return line;
}

}  // namespace lf
