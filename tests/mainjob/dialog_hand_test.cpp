// The host's hand on the settings dialog when no dialog ever shows (a
// plug-in that fails before it, or a dialog that ends while it opens): the
// run must still end. Looking for the dialog asks the host thread's own
// windows for their captions, so the host thread has to answer them while
// it waits for the hand.
#include <gtest/gtest.h>
#include <windows.h>

#include "host_window.h"
#include "run_dialog.h"
#include "run_sliders.h"

namespace {

TEST(DialogHand, FinishesWhenNoDialogShows) {
  ASSERT_NE(HostOwnerWindow(), 0) << "the host thread needs a window of its own";
  for (const char* plugin : {"Tovric...", "some other filter"}) {
    SCOPED_TRACE(plugin);
    DialogHand hand(FindPluginDialog(plugin), DialogAction::accept, {}, nullptr);
    hand.Start();
    Sleep(100);   // several rounds of looking
    const DialogReport report = hand.Finish();
    EXPECT_FALSE(report.seen);
    EXPECT_TRUE(report.opened.empty());
  }
}

}  // namespace
