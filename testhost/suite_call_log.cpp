// The test mode of the host's suites: a log of every call and a table of
// injected faults, keyed by entry name and call number.
#include <map>

#include "host_suite_parts.h"
#include "host_suites.h"

namespace {

// Counts and faults are both looked up by entry name, so a suite function must pass the same
// spelling that a test gives to InjectSuiteFault.
struct CallLog {
  bool logging = false;
  std::vector<SuiteCall> calls;
  std::map<std::string, int> callCounts;
  std::map<std::string, std::map<int, int32>> faults;
};

CallLog& Log() {
  static CallLog log;
  return log;
}

}  // namespace

void SetSuiteCallLogging(bool on) { Log().logging = on; }
const std::vector<SuiteCall>& SuiteCallLog() { return Log().calls; }

// Injected faults and the logging switch survive a reset; numbering restarts at 1, so a fault that
// has already struck can strike again.
void ResetSuiteCalls() {
  Log().calls.clear();
  Log().callCounts.clear();
}

void InjectSuiteFault(const std::string& entry, int callNumber, int32 code) {
  Log().faults[entry][callNumber] = code;
}

void ClearSuiteFaults() { Log().faults.clear(); }

// Calls are counted even with logging off. With a fault under number 2, the first call returns 0,
// the second the injected code and the third 0 again.
int32 EnterSuiteCall(const char* entry, const std::string& args) {
  CallLog& log = Log();
  const int number = ++log.callCounts[entry];
  if (log.logging) log.calls.push_back(SuiteCall{entry, args});
  auto byEntry = log.faults.find(entry);
  if (byEntry == log.faults.end()) return 0;
  auto byNumber = byEntry->second.find(number);
  return byNumber == byEntry->second.end() ? 0 : byNumber->second;
}

std::string KeyText(uint32 code) {
  // The high byte comes first: 0x41424344 becomes 'ABCD', quotes included.
  char text[7] = {'\'', char(code >> 24), char(code >> 16), char(code >> 8), char(code), '\'', 0};
  for (int i = 1; i <= 4; ++i)
    if (static_cast<unsigned char>(text[i]) < 0x20 || static_cast<unsigned char>(text[i]) > 0x7E)
      text[i] = '?';
  return text;
}
