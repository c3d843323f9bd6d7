/*
 * Turns the 16-bit result codes and selectors of the plug-in interface into text for the host's
 * log lines and failure messages. A value without a name still comes out with its number, so
 * callers can pass on whatever a plug-in returned without checking it first.
 */
#include "run_codes.h"

std::string ResultCodeName(int16 code) {
  static const struct {
    int16 code;
    const char* name;
  } kNames[] = {
      {noErr, "noErr"},
      {readErr, "readErr"},
      {paramErr, "paramErr"},
      {memFullErr, "memFullErr"},
      {nilHandleErr, "nilHandleErr"},
      {userCanceledErr, "userCanceledErr"},
      {errMissingParameter, "errMissingParameter"},
      {filterBadParameters, "filterBadParameters"},
      {filterBadMode, "filterBadMode"},
      {errPlugInHostInsufficient, "errPlugInHostInsufficient"},
      {errPlugInPropertyUndefined, "errPlugInPropertyUndefined"},
      {errReportString, "errReportString"},
  };
  // The first match wins, so a second row with the same code would never be reached.
  for (const auto& n : kNames)
    if (n.code == code) return std::string(n.name) + " (" + std::to_string(code) + ")";
  return "error " + std::to_string(code);
}

std::string SelectorName(int16 selector) {
  switch (selector) {
    case filterSelectorAbout: return "about";
    case filterSelectorParameters: return "parameters";
    case filterSelectorPrepare: return "prepare";
    case filterSelectorStart: return "start";
    case filterSelectorContinue: return "continue";
    case filterSelectorFinish: return "finish";
    default: return "selector " + std::to_string(selector);
  }
}
