// The filter host: owns the FilterRecord it hands to the plug-in, the 32-bit
// coordinate record (when offered), the data slot and the result word, and
// drives the selectors over its image. The handles the plug-in creates stay
// with the host across runs, as a real host keeps them, and are disposed of
// with the host.
#pragma once

#include <string>

#include "dialog_answer.h"
#include "filter_record.h"
#include "host_image.h"
#include "image_exchange.h"
#include "plugin_module.h"

struct FilterHostOptions {
  bool bigDocument = true;   // offer 32-bit coordinates (bigDocumentData)
  // What the host does with a dialog the start or about selector opens.
  DialogAnswer dialogAnswer = DialogAnswer::none;
};

// How a whole run ended.
struct FilterRunOutcome {
  int16 result = noErr;
  int16 failedSelector = -1;   // the selector that reported result, or -1
  bool neverFinished = false;  // the rectangles stayed non-empty (result paramErr)
};

class FilterHost {
 public:
  // Continue calls the host makes before it gives up on a plug-in that
  // never empties its rectangles.
  static constexpr int kMaxContinueCalls = 10000;

  explicit FilterHost(const FilterHostOptions& options = FilterHostOptions());
  ~FilterHost();
  FilterHost(const FilterHost&) = delete;
  FilterHost& operator=(const FilterHost&) = delete;

  HostImage& image() { return image_; }
  FilterRecord& record() { return record_; }
  BigDocumentStruct* bigDocument() { return options_.bigDocument ? &big_ : nullptr; }
  intptr_t dataSlot() const { return dataSlot_; }
  ImageExchange& exchange() { return exchange_; }

  // Lays out a fresh record for the image (the plug-in's parameters handle
  // and data slot are kept). False with a message when the image does not
  // fit the coordinates on offer.
  bool BeginRun(std::string* error);

  // One selector call through the entry point (result word zeroed first).
  // Afterwards the output the plug-in was handed is written back into the
  // image when the result is noErr, and dropped otherwise.
  int16 CallSelector(PluginMainProc entry, int16 selector);
  // The about selector, with an AboutRecord.
  int16 CallAbout(PluginMainProc entry);

  // The whole protocol: parameters (when no parameters handle exists yet),
  // prepare, start, continue while any rectangle is non-empty (the host
  // delivering each request first), finish. An error ends the run there and
  // puts the image back as it was before start.
  FilterRunOutcome RunFilter(PluginMainProc entry);

 private:
  bool RectsEmpty() const;

  FilterHostOptions options_;
  HostImage image_;
  FilterRecord record_;
  BigDocumentStruct big_;
  PlatformData platform_;
  AboutRecord about_;
  Str255 errorString_;
  Handle parameters_ = nullptr;
  intptr_t dataSlot_ = 0;
  int16 result_ = 0;
  ImageExchange exchange_;
};

// The basic suite the host offers (NULL until the host's suites exist).
SPBasicSuite* HostBasicSuiteOrNull();
