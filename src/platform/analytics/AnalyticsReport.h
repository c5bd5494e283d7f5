#pragma once
// The counts of what the local analytics kept: events by name (most
// frequent first), sessions, and the user properties, as plain text.
#include <string>

namespace lf::platform::analytics {

// False with `error` naming the file when it cannot be read.
bool AnalyticsReport(const std::string& path, std::string& report, std::string& error);

}  // namespace lf::platform::analytics
