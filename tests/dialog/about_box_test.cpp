// The about box: its text, its place over the host window, and the ways it
// closes.
#include "dialog_template_expectations.h"
#include "host_window.h"
#include "tovric_session.h"

namespace {

class AboutBox : public TovricSession {
 protected:
  // The box shown through the about selector while `script` drives it.
  void ShowAbout(const std::function<void(DialogDriver&)>& script) {
    FilterHost host;
    WithDialog("", [&]() { return host.CallAbout(Tovric().entry()); }, script);
  }
};

// Over the owner's client area: centred less two thirds of a caption
// button (the box has no system menu), a third of the way down.
POINT ExpectedPlace(const RECT& box) {
  RECT owner;
  GetClientRect(reinterpret_cast<HWND>(HostOwnerWindow()), &owner);
  MapWindowPoints(reinterpret_cast<HWND>(HostOwnerWindow()), nullptr, reinterpret_cast<POINT*>(&owner), 2);
  const int w = box.right - box.left, h = box.bottom - box.top;
  int a = GetSystemMetrics(SM_CXSIZE);
  a -= a / 3;
  return POINT{owner.left + std::max(0, int(owner.right - owner.left) - w) / 2 - a,
               owner.top + std::max(0, int(owner.bottom - owner.top) - h) / 3};
}

TEST_F(AboutBox, ShowsTheTextOverTheHostWindow) {
  RECT first = {0, 0, 0, 0};
  for (int run = 0; run < 2; ++run) {
    ShowAbout([&](DialogDriver& d) {
      EXPECT_EQ(d.Text(3), dialog_template::AboutText("Tovric"));
      EXPECT_FALSE(IsWindowVisible(d.Item(IDOK)));
      EXPECT_FALSE(IsWindowVisible(d.Item(IDCANCEL)));
      const RECT box = d.WindowRect();
      const POINT place = ExpectedPlace(box);
      EXPECT_EQ(box.left, place.x);
      EXPECT_EQ(box.top, place.y);
      if (run == 0) first = box;
      else EXPECT_TRUE(EqualRect(&box, &first));   // the same place the second time
      d.PressKey(VK_ESCAPE);
      EXPECT_TRUE(d.WaitClosed());
    });
  }
}

TEST_F(AboutBox, ClosesOnAClickEscOrEnterOnly) {
  const struct {
    const char* name;
    std::function<void(DialogDriver&)> close;
  } ways[] = {
      {"click", [](DialogDriver& d) { d.ClickAt(20, 20); }},
      {"Esc", [](DialogDriver& d) { d.PressKey(VK_ESCAPE); }},
      {"Enter", [](DialogDriver& d) { d.PressKey(VK_RETURN); }},
      {"Esc typed", [](DialogDriver& d) { PostMessageA(d.dialog(), WM_CHAR, 27, 0); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    ShowAbout([&](DialogDriver& d) {
      SCOPED_TRACE(way.name);   // the script runs on the driver's thread
      // Other keys leave the box open.
      d.PressKey('A');
      d.PressKey(VK_SPACE);
      PostMessageA(d.dialog(), WM_CHAR, 'x', 0);
      EXPECT_FALSE(d.WaitClosed(300));
      way.close(d);
      EXPECT_TRUE(d.WaitClosed());
    });
  }
}

}  // namespace
