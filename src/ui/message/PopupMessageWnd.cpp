/*
 * Keeps a message popup's text rectangle, wait icon and line buffer in step with its size and
 * settings.
 */
#include "ui/message/PopupMessageWnd.h"

#include <new>

#include "ui/message/MessageWindowHost.h"

namespace {

// The largest buffer a script can ask for: 2 x 255 lines.
constexpr int kMaxLines = 2 * 255;

}  // namespace

CPopupMessageWnd::CPopupMessageWnd(CWnd* parentWindow) : CPopupChoiceWnd(parentWindow) {
  textSpeed = MessageHost().Switches().textSpeed / 4;
}

void CPopupMessageWnd::ResetTextRect() {
  // A 200 x 100 popup gets 16, 10, 184, 90 with a skin and 16, 16, 184, 84 otherwise.
  const int inset = frameMode == kFrameSkin ? kCornerHeight : kSideInset;
  textRect = RECT{kSideInset, inset, width - kSideInset, height - inset};
}

void CPopupMessageWnd::SetSize(int newWidth, int newHeight) {
  // The base call goes first because it may round or refuse the size, and the rectangle follows
  // the result.
  CVKTWnd::SetSize(newWidth, newHeight);
  ResetTextRect();
}

bool CPopupMessageWnd::LoadWaitIcon(const char* name) {
  std::unique_ptr<CSurface> strip = LoadImage(name);
  auto icon = std::make_unique<CSurface>();
  // Members change only after both surfaces exist, so a failure keeps the old icon.
  if (!strip || !icon->Create32(kIconSize, kIconSize, 1)) return false;
  waitIconFrames = strip->GetSize().cx / kIconSize;
  waitIconStrip = std::move(strip);
  waitIcon = std::move(icon);
  return true;
}

void CPopupMessageWnd::HideWaitIcon() {
  waitIconStrip.reset();
  waitIcon.reset();
  waitIconFrames = 0;
}

void CPopupMessageWnd::SetWaitIcon(int x, int y, int animation) {
  waitIconPosition = POINT{x, y};
  waitIconAnimation = animation;
}

bool CPopupMessageWnd::AllocLines(int n) {
  // The old buffer goes first, so a refused count leaves none.
  lines.reset();
  lineCount = 0;
  if (n < 0 || n > kMaxLines) return false;
  if (n == 0) return true;
  lines.reset(new (std::nothrow) BYTE[static_cast<std::size_t>(n) * kLineBytes]());
  if (!lines) return false;
  lineCount = n;
  return true;
}
