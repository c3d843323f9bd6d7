// Pellimar and Tovric loaded into one host process: each keeps its own
// before/after switch and its own recorded settings.
#include <windows.h>

#include <atomic>
#include <functional>
#include <string>

#include "host_suites.h"
#include "image_exchange.h"
#include "pellimar_expected.h"
#include "plugin_session.h"
#include "screen_checks.h"

namespace {

// A message-only window of the host's thread that runs `call` when the
// driver posts to it. The call then runs inside the message loop of the
// dialog open at that moment, on the host's thread, as the plug-ins expect.
class NestedCall {
 public:
  explicit NestedCall(std::function<void()> call) : call_(std::move(call)) {
    WNDCLASSA c = {};
    c.lpfnWndProc = Proc;
    c.hInstance = GetModuleHandleA(nullptr);
    c.lpszClassName = "LumavelNestedCall";
    RegisterClassA(&c);
    window_ = CreateWindowA(c.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                            c.hInstance, nullptr);
    SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  ~NestedCall() { DestroyWindow(window_); }

  void Post() { PostMessageA(window_, WM_APP, 0, 0); }
  bool WaitDone(DWORD timeoutMs = 10000) const {
    for (DWORD waited = 0; !done_; waited += 10) {
      if (waited >= timeoutMs) return false;
      Sleep(10);
    }
    return true;
  }

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message != WM_APP) return DefWindowProcA(window, message, w, l);
    NestedCall* self = reinterpret_cast<NestedCall*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    self->call_();
    self->done_ = true;
    return 0;
  }

  std::function<void()> call_;
  HWND window_ = nullptr;
  std::atomic<bool> done_{false};
};

class SideBySide : public PluginSession {
 protected:
  void SetUp() override {
    PluginSession::SetUp();
    ASSERT_NE(Tovric().entry(), nullptr);
  }
  void TearDown() override {
    tovric_.Reset();
    PluginSession::TearDown();
  }
  PluginHost tovric_{Tovric()};
};

TEST_F(SideBySide, EachPluginKeepsItsOwnSwitch) {
  // The outer plug-in's dialog switches to the unprocessed image; the inner
  // one then opens (which sets its own switch to 1) and is cancelled. The
  // outer dialog's next refresh must still show the unprocessed image.
  const struct {
    const char* name;
    PluginHost* outer;
    const char* outerCaption;
    int outerSlider;
    PluginHost* inner;
    const char* innerCaption;
  } cases[] = {
      {"Pellimar inside Tovric", &tovric_, kTovricCaption, kTovricContrastSlider, &pellimar_,
       kPellimarCaption},
      {"Tovric inside Pellimar", &pellimar_, kPellimarCaption, kContrastSlider, &tovric_,
       kTovricCaption},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.outer->New(160, 120);
    c.inner->New(160, 120);
    int16 innerResult = noErr;
    NestedCall nested([&]() {
      innerResult = c.inner->Call(filterSelectorStart);
      // The host's image requests go back to the outer plug-in's host.
      SetActiveExchange(&c.outer->host().exchange());
    });
    c.outer->Start(c.outerCaption, [&](DialogDriver& outer) {
      SCOPED_TRACE(c.name);
      outer.Click(kSeeBeforeAfter);
      EXPECT_EQ(outer.Text(kSeeBeforeAfter), "See After");

      nested.Post();
      HWND found = DialogDriver::FindDialog(c.innerCaption);
      ASSERT_NE(found, nullptr);
      DialogDriver inner(found);
      EXPECT_EQ(inner.Text(kSeeBeforeAfter), "See Before");
      inner.Click(IDCANCEL);
      ASSERT_TRUE(nested.WaitDone());

      outer.MoveSlider(c.outerSlider, 10);
      outer.ReleaseSlider(c.outerSlider);
      outer.Settle();
      const ExpectedPreview unprocessed =
          ComputePellimarPreview(c.outer->image(), c.outer->PreviewDivisor(), c.outer->Settings(),
                                 false).preview;
      EXPECT_TRUE(PreviewShown(outer.Capture(), PreviewOrigin(outer, kPreviewFrame), unprocessed));
      // Its button still names the processed image as the next one.
      outer.Click(kSeeBeforeAfter);
      EXPECT_EQ(outer.Text(kSeeBeforeAfter), "See Before");
      outer.Click(IDCANCEL);
    });
    EXPECT_EQ(innerResult, userCanceledErr);
  }
}

TEST_F(SideBySide, EachPluginReadsItsOwnRecordedSettings) {
  // Pellimar records luminosity 3, Tovric contrast 0.4; a new host of each
  // (a fresh registry read from the settings file) opens with its own.
  pellimar_.New(64, 48);
  EXPECT_EQ(pellimar_.Start(kPellimarCaption, [](DialogDriver& d) {
    d.MoveSlider(kLuminositySlider, 3);
    d.Click(IDOK);
  }), noErr);
  EXPECT_EQ(pellimar_.Call(filterSelectorFinish), noErr);
  tovric_.New(64, 48);
  EXPECT_EQ(tovric_.Start(kTovricCaption, [](DialogDriver& d) {
    d.MoveSlider(kTovricContrastSlider, 40);
    d.Click(IDOK);
  }), noErr);
  EXPECT_EQ(tovric_.Call(filterSelectorFinish), noErr);

  ResetHostRegistry();
  const int kTovricLuminosityEdit = 8, kTovricContrastEdit = 11;
  pellimar_.New(64, 48);
  pellimar_.Start(kPellimarCaption, [](DialogDriver& d) {
    EXPECT_EQ(d.Text(kLuminosityEdit), "3");
    EXPECT_EQ(d.Text(kContrastEdit), "0");
    d.Click(IDCANCEL);
  });
  tovric_.New(64, 48);
  tovric_.Start(kTovricCaption, [&](DialogDriver& d) {
    EXPECT_EQ(d.Text(kTovricContrastEdit), "40");
    EXPECT_EQ(d.Text(kTovricLuminosityEdit), "20");   // Tovric's default, not Pellimar's 3
    d.Click(IDCANCEL);
  });
}

}  // namespace
