// Without a window manager (a bare Xvfb), Wine waits two seconds for one
// each time a managed window is hidden, and leaves managed windows without
// a title bar of its own. LeaveWindowsUnmanaged records, in the Wine
// prefix, that this program's windows are not to be managed. Wine reads the
// setting when the program starts, so it takes effect from the next run of
// the same program on; outside Wine the key is unused.
#pragma once

bool LeaveWindowsUnmanaged();
