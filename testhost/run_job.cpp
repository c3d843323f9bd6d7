/*
 * Carries one plug-in run from loading the module to handing back pixels. Setting names, the mask
 * and the filter rectangle are checked before the first selector, so a bad request never starts
 * the plug-in. The pixels are then copied into a FilterHost, a DialogHand starts watching on its
 * own thread, and the selectors pass through LoggedEntry. That function finds the real entry point
 * and the log in two globals set for each run, so two runs must not overlap.
 */
#include "run_job.h"

#include <algorithm>
#include <cstring>

#include "filter_host.h"
#include "host_suites.h"
#include "progress_abort.h"
#include "run_codes.h"
#include "run_depth.h"

namespace {

// The plug-in's entry point behind one that prints each selector's result.
PluginMainProc gEntry = nullptr;
// Globals carry the entry point and the log because the plug-in signature that LoggedEntry must
// keep has no parameter for them.
FILE* gStepLog = nullptr;

// Has the plug-in's own signature, so RunFilter can call it in the plug-in's place. The result is
// printed after the inner call, and so shows what that selector left there.
void PI_CDECL LoggedEntry(int16 selector, void* block, intptr_t* data, int16* result) {
  gEntry(selector, block, data, result);
  if (gStepLog) {
    std::fprintf(gStepLog, "%-10s %s\n", SelectorName(selector).c_str(), ResultCodeName(*result).c_str());
    // Flushed after each selector, so the lines so far are already out if the plug-in brings the
    // process down in the next one.
    std::fflush(gStepLog);
  }
}

RunOutcome Failed(RunFailure failure, const std::string& message) {
  RunOutcome out;
  out.failure = failure;
  out.message = message;
  return out;
}

std::string RectText(const VRect& r) {
  return std::to_string(r.top) + "," + std::to_string(r.left) + "," + std::to_string(r.bottom) + "," +
         std::to_string(r.right);
}

// The smallest rectangle around every pixel that is selected at all; empty
// (all zero) when none is.
VRect SelectionBounds(const LvimImage& image) {
  // Starts inside out, so the first selected pixel sets all four sides. Bottom and right are
  // exclusive: a single selected pixel at row 2, column 5 gives 2,5,3,6.
  VRect r{image.height, image.width, 0, 0};
  for (int32 v = 0; v < image.height; ++v)
    for (int32 h = 0; h < image.width; ++h)
      if (image.mask[size_t(v) * size_t(image.width) + size_t(h)] != 0) {
        r.top = std::min(r.top, v);
        r.left = std::min(r.left, h);
        r.bottom = std::max(r.bottom, v + 1);
        r.right = std::max(r.right, h + 1);
      }
  return r.bottom > r.top ? r : VRect{0, 0, 0, 0};
}

// Names the settings the host cannot find a slider for; empty when all fit.
std::string CheckSettingNames(const PluginModule& plugin, const PluginDialog* dialog,
                              const std::vector<SliderSetting>& settings) {
  // A plug-in without a slider table can still run as long as nothing is to be set.
  // DialogHand::Work depends on this check, since it uses the result of Find without testing it
  // for NULL.
  if (settings.empty()) return "";
  if (!dialog) return "the host does not know the sliders of \"" + plugin.pipl().name + "\"; run it without --set";
  for (const SliderSetting& s : settings)
    if (!dialog->Find(s.name))
      return "\"" + plugin.pipl().name + "\" has no setting '" + s.name + "' (its settings: " +
             dialog->Names() + ")";
  return "";
}

// Why a start selector ended in userCanceledErr, as far as the host knows.
std::string CancelReason(const RunOptions& o, const DialogReport& d) {
  // The order decides the answer: a dialog that was never seen explains the cancel whatever action
  // was asked for, and the abort test is considered only when the action was accept. An empty
  // answer adds nothing to the message.
  if (!d.seen) return "its settings dialog closed before the host could answer it";
  if (o.action == DialogAction::cancel) return "the host pressed Cancel, as asked";
  if (o.action == DialogAction::interactive) return "the dialog was not accepted";
  if (o.abortAfter >= 0) return "the host's abort test answered stop";
  return "";
}

std::string FailureMessage(const RunOptions& o, const PluginModule& plugin, const FilterRunOutcome& r,
                           const DialogReport& d) {
  const std::string name = "\"" + plugin.pipl().name + "\"";
  if (r.neverFinished)
    return name + " still asked for pixels after " + std::to_string(FilterHost::kMaxContinueCalls) +
           " continue calls; the host gave up with " + ResultCodeName(r.result);
  std::string m = name + " answered the " + SelectorName(r.failedSelector) + " selector with " +
                  ResultCodeName(r.result);
  // Only a cancel in the start selector gets a reason, as that is where the settings dialog is
  // answered.
  if (r.failedSelector == filterSelectorStart && r.result == userCanceledErr) {
    const std::string why = CancelReason(o, d);
    if (!why.empty()) m += ": " + why;
  }
  return m;
}

}  // namespace

RunOutcome RunPluginOnImage(const RunOptions& o, LvimImage* image) {
  PluginModule plugin;
  if (!plugin.Load(o.pluginPath, PluginModule::Mode::executable))
    return Failed(RunFailure::host, plugin.errorMessage());
  const PluginDialog* dialog = FindPluginDialog(plugin.pipl().name);
  const std::string badName = CheckSettingNames(plugin, dialog, o.settings);
  if (!badName.empty()) return Failed(RunFailure::options, badName);
  // SelectionBounds reads one mask byte per pixel, so an absent mask has to be refused before it
  // is called.
  if (o.useSelection && image->mask.empty())
    return Failed(RunFailure::options, "--selection: the image file holds no selection mask");

  // At another depth the host works on a converted copy; else straight from
  // the file's pixels, which change only after a successful run.
  LvimImage converted;
  const bool convert = o.depth != 0 && o.depth != image->depth;
  if (convert) {
    converted = *image;
    if (!ChangeDepth(&converted, o.depth))
      return Failed(RunFailure::host, "the host cannot convert the image to " + std::to_string(o.depth) + " bits");
  }
  LvimImage& work = convert ? converted : *image;

  FilterHostOptions hostOptions;
  hostOptions.bigDocument = o.bigCoords;
  hostOptions.dialogAnswer = DialogAnswer::none;   // the hand below answers
  FilterHost host(hostOptions);
  HostImage& pixels = host.image();
  if (!pixels.Create(work.width, work.height, work.depth, false))
    return Failed(RunFailure::host, "the host cannot hold a " + std::to_string(work.width) + " x " +
                                        std::to_string(work.height) + " image");
  // Relies on both buffers having the same size and sample layout, which is why the host image was
  // created with the size and depth of work.
  std::memcpy(pixels.pixels().data(), work.pixels.data(), work.pixels.size());

  VRect filter{0, 0, work.height, work.width};
  if (o.useSelection) {
    pixels.SetSelection(work.mask, false);
    filter = SelectionBounds(work);
    // The exclusive bottom of a real selection is at least 1, so 0 can only mean that no pixel is
    // selected. This is refused even when a rectangle is given as well.
    if (filter.bottom == 0) return Failed(RunFailure::options, "--selection: nothing is selected");
  }
  if (o.hasRect) filter = o.rect;
  if (!pixels.SetFilterRect(filter))
    return Failed(RunFailure::options, "the filter rectangle " + RectText(filter) +
                                           " is empty or reaches outside the " + std::to_string(work.width) +
                                           " x " + std::to_string(work.height) + " image");
  std::string error;
  if (!host.BeginRun(&error)) return Failed(RunFailure::options, error);

  if (o.log) {
    std::fprintf(o.log, "run        \"%s\" on %d x %d RGB %d-bit, filter area %s, %s coordinates\n",
                 plugin.pipl().name.c_str(), int(work.width), int(work.height), int(work.depth),
                 RectText(filter).c_str(), o.bigCoords ? "32-bit" : "16-bit");
    std::fflush(o.log);
  }
  if (!o.settingsDir.empty()) SetHostSettingsDir(o.settingsDir.c_str());
  // The reset goes before the two setters, so it cannot undo what they set for this run.
  ResetProgressAbort();
  SetProgressOutput(o.log);
  if (o.abortAfter >= 0) SetAbortPolicy(AbortPolicy::afterCalls, o.abortAfter);
  gEntry = plugin.entry();
  gStepLog = o.log;
  DialogHand hand(dialog, o.action, o.settings, o.log);
  // The watcher must be running before RunFilter, which does not return while the dialog is open.
  // Finish joins it, so the report is read only after the other thread has stopped writing to it.
  hand.Start();
  const FilterRunOutcome r = host.RunFilter(LoggedEntry);
  RunOutcome out;
  out.dialog = hand.Finish();
  out.result = r.result;
  out.failedSelector = r.failedSelector;
  ResetProgressAbort();

  if (r.result != noErr) {
    // A refused setting made the hand press Cancel, so the plug-in's error is only the
    // consequence. The run then counts as a bad request and the hand's own text is reported.
    out.failure = out.dialog.refused.empty() ? RunFailure::plugin : RunFailure::options;
    out.message = out.dialog.refused.empty() ? FailureMessage(o, plugin, r, out.dialog)
                                             : out.dialog.refused + "; the host pressed Cancel";
    return out;
  }
  // Without a conversion, work is the caller's image and this copy completes the run. With one,
  // the converted copy is moved over the image and brings its new depth along.
  std::memcpy(work.pixels.data(), pixels.pixels().data(), work.pixels.size());
  if (convert) *image = std::move(converted);
  return out;
}
