/*
 * Appends reported percentages to one function-local vector, built on first use, which readers see
 * live until it is cleared.
 */
#include "dialog_progress.h"

namespace {
std::vector<int16>& Reports() {
  static std::vector<int16> reports;
  return reports;
}
}  // namespace

void* gProgressDialog = nullptr;

void SetDialogProgress(int16 percent) { Reports().push_back(percent); }

const std::vector<int16>& ReportedDialogProgress() { return Reports(); }

void ClearReportedDialogProgress() { Reports().clear(); }
