// Rule transitions: the whole screen replaced by a source layer's picture,
// pixel by pixel in the order of a grey-level rule image from the "DATA" set.
// Every frame recomputes all 800 x 600 pixels from the two captured pictures
// and the rule scaled to the screen.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "archive/ArchiveSet.h"
#include "graphics/LayerManager.h"
#include "graphics/effects/EffectClock.h"
#include "graphics/effects/EffectHost.h"
#include "graphics/effects/EffectPixels.h"
#include "graphics/effects/RuleFrames.h"
#include "graphics/effects/RuleImage.h"
#include "platform/api/Raster.h"
#include "platform/api/Window.h"
#include "platform/api/WindowDC.h"

namespace {

constexpr int kScreenPixels = CLayerManager::kScreenWidth * CLayerManager::kScreenHeight;
// A slow frame moves the effect on by this much at most.
constexpr DWORD kMaxFrameStep = 200;

// Returns null when either the object or its pixels cannot be made, so callers have a single
// failure to test.
std::unique_ptr<CSurface> NewScreenSurface() {
  std::unique_ptr<CSurface> surface(new (std::nothrow) CSurface);
  if (!surface || !surface->Create32(CLayerManager::kScreenWidth, CLayerManager::kScreenHeight, 1)) return nullptr;
  return surface;
}

}  // namespace

// Nearest-pixel scaling of `area` to the output size, rounding down: with an area 400 wide and an
// output 800 wide, output column 5 reads area column 5 * 400 / 800 = 2. `stride` is the byte
// distance between image rows, and `out` must hold outWidth * outHeight bytes.
bool CLayerManager::ScaleRule(const BYTE* image, BYTE* out, const RECT* area, int stride, int outWidth,
                              int outHeight) {
  if (outHeight < 1) return true;
  const long long areaWidth = area->right - area->left;
  const long long areaHeight = area->bottom - area->top;
  for (int y = 0; y < outHeight; ++y) {
    const long long row = area->top + y * areaHeight / outHeight;
    const BYTE* in = image + row * stride + area->left;
    for (int x = 0; x < outWidth; ++x) out[static_cast<std::size_t>(y) * outWidth + x] = in[x * areaWidth / outWidth];
  }
  return true;
}

// A negative srcLayer leaves a negative remainder or 0, and a negative one counts as a missing
// layer. When the effect cannot start, the instruction is completed here at once.
void CLayerManager::RuleTransition(int variant, int srcLayer, int time1, int flag, int time2, const char* ruleName) {
  const int n = srcLayer % kLayerCount;
  CSurface* source = n < 0 ? nullptr : layers[static_cast<std::size_t>(n)].get();
  CSurface* displayed = CurrentLayer();
  if (source == nullptr || displayed == nullptr || shown == 0) {
    EffectHost().CompleteInstruction();
    return;
  }
  RunRuleTransition(displayed, variant, source, time1, flag, time2, ruleName);
}

// ruleDestination and ruleSource are borrowed pointers, valid only while the variant runs; set-up,
// frames and ending all read them. The variants return normally even when their set-up fails, so
// the resets and ReleaseDC below are always reached. effectRunning is cleared here too because a
// failed set-up never gets to EndRuleRun.
void CLayerManager::RunRuleTransition(CSurface* displayed, int variant, CSurface* source, int time1, int flag,
                                      int time2, const char* ruleName) {
  if (displayed == nullptr || source == nullptr) return;
  HWND window = GetScreenWindow();
  HDC dc = GetDC(window);
  ruleDestination = displayed;
  ruleSource = source;
  effectRunning = 1;
  switch (variant) {
    case 0: RuleTransition0(dc, time1, flag, ruleName); break;
    case 1: RuleTransition1(dc, time1, flag, ruleName); break;
    case 2: RuleTransition2(dc, time1, flag, time2, ruleName); break;
    default: break;
  }
  ruleDestination = nullptr;
  ruleSource = nullptr;
  effectRunning = 0;
  ReleaseDC(window, dc);
}

// Fails only when the item is not found or the buffer cannot be allocated. An item that holds no
// usable image still succeeds and leaves every rule value at 0.
bool CLayerManager::LoadRule(const char* ruleName) {
  CFile* item = dataSet != nullptr ? dataSet->Find(ruleName, false) : nullptr;
  if (item == nullptr) return false;
  const LONG length = dataSet->GetLength();
  std::vector<BYTE> bytes(static_cast<std::size_t>(std::max<LONG>(length, 0)));
  const UINT read = bytes.empty() ? 0 : dataSet->Read(bytes.data(), static_cast<UINT>(bytes.size()));
  // A read result of -1 counts as no bytes, and a short read trims the buffer, so the decoder sees
  // only what was really read.
  bytes.resize(std::min<std::size_t>(bytes.size(), read == static_cast<UINT>(-1) ? 0 : read));
  dataSet->CloseItem();
  const CRuleImage image = CRuleImage::Read(bytes);
  ruleBuffer.reset(new (std::nothrow) BYTE[kScreenPixels]());
  if (!ruleBuffer) return false;
  if (!image.IsEmpty()) {
    const RECT area{0, 0, image.Width(), image.Height()};
    ScaleRule(image.Pixels(), ruleBuffer.get(), &area, image.Width(), kScreenWidth, kScreenHeight);
  }
  return true;
}

// The captures, the rule and the work surface's context; false (with what was
// made deleted) when the effect cannot run.
bool CLayerManager::SetUpRuleRun(const char* ruleName, HDC& memoryDc) {
  // effectWorkSurface is an owning raw pointer, so whatever an earlier run left there is deleted
  // before it is replaced.
  delete effectWorkSurface;
  effectWorkSurface = nullptr;
  std::unique_ptr<CSurface> work = NewScreenSurface();
  if (!work) return false;
  ruleImages[0] = NewScreenSurface();
  ruleImages[1] = ruleImages[0] ? NewScreenSurface() : nullptr;
  if (!ruleImages[0] || !ruleImages[1]) return false;
  // Capture 0 is the new picture and capture 1 the old one. Both are copies, so the frames do not
  // depend on the layers themselves, and the message windows are composed into both captures but
  // not into the layers.
  work->Copy(POINT{0, 0}, *ruleDestination, kScreenRect);
  ruleImages[0]->Copy(POINT{0, 0}, *ruleSource, kScreenRect);
  ruleImages[1]->Copy(POINT{0, 0}, *ruleDestination, kScreenRect);
  ComposeMessageWindows(*ruleImages[0], kScreenRect);
  ComposeMessageWindows(*ruleImages[1], kScreenRect);
  effectRect = kScreenRect;
  // From here the surface must be deleted by hand, either in the failure branch below or in
  // EndRuleRun.
  effectWorkSurface = work.release();
  if (!LoadRule(ruleName)) {
    delete effectWorkSurface;
    effectWorkSurface = nullptr;
    ruleBuffer.reset();
    return false;
  }
  // The DC is created last, so no failure path has one to delete.
  memoryDc = CreateCompatibleDC(nullptr);
  SelectObject(memoryDc, effectWorkSurface->ColourBitmap());
  return true;
}

// Draws frames until the accumulated time reaches `total`; `pass` fills the action table for each
// frame. A total of 0 returns before the first call, which is why the passes may divide by it. The
// test comes after drawing, so the last frame can see a time beyond the total, and the level
// functions cap it.
template <typename Pass>
void CLayerManager::RunRuleFrames(HDC dc, HDC memoryDc, DWORD total, Pass pass) {
  if (total == 0) return;
  const bool vector = mmxFlag != 0;
  DWORD acc = 0;
  DWORD last = effect_clock::Now();
  rule_frames::Actions actions{};
  do {
    const DWORD now = effect_clock::Spin();
    // The unsigned difference stays right when the clock wraps. With steps capped at 200, a total
    // of 1000 takes at least 5 frames unless a confirm press ends it.
    acc += std::min(now - last, kMaxFrameStep);
    last = now;
    CEffectFrameLock frame;
    pass(acc, actions);
    for (int y = 0; y < kScreenHeight; ++y)
      effect_pixels::RulePass(vector, effectWorkSurface->ColourBitmap()->Row(y), ruleImages[0]->ColourBitmap()->Row(y),
                              ruleImages[1]->ColourBitmap()->Row(y), ruleBuffer.get() + y * kScreenWidth, kScreenWidth,
                              actions);
    // A confirm press ends the effect before this frame is shown.
    if (EffectHost().IsConfirmPressed()) break;
    BitBlt(dc, 0, 0, kScreenWidth, kScreenHeight, memoryDc, 0, 0, SRCCOPY);
  } while (acc < total);
}

// Call only after SetUpRuleRun has succeeded. Copying the whole source makes the result the same
// whether the frames ran to the end, were cut short or never ran. `keepImages` leaves the two
// captures allocated until the next set-up replaces them.
void CLayerManager::EndRuleRun(HDC memoryDc, bool keepImages) {
  effectRunning = 0;
  ruleDestination->Copy(POINT{0, 0}, *ruleSource, kScreenRect);
  Redraw(kScreenRect);
  // The DC goes before the work surface, because GDI does not delete a bitmap that is still
  // selected into a DC.
  DeleteDC(memoryDc);
  ruleBuffer.reset();
  delete effectWorkSurface;
  effectWorkSurface = nullptr;
  if (!keepImages) {
    ruleImages[0].reset();
    ruleImages[1].reset();
  }
}

void CLayerManager::RuleTransition0(HDC dc, int time1, int flag, const char* ruleName) {
  HDC memoryDc = nullptr;
  if (!SetUpRuleRun(ruleName, memoryDc)) return;
  // Only the low byte of the flag counts, so 256 acts as clear.
  ruleFlag = static_cast<BYTE>(flag);
  // A negative time runs no frame.
  const DWORD total = static_cast<DWORD>(std::max(time1, 0));
  RunRuleFrames(dc, memoryDc, total, [&](DWORD acc, rule_frames::Actions& actions) {
    // With a total of 1000, time 500 gives 500 * 1024 / 1000 - 512 = 0.
    ruleLevel = rule_frames::SoftEdgeLevel(acc, total);
    rule_frames::SoftEdgeActions(ruleLevel, ruleFlag != 0, actions);
  });
  EndRuleRun(memoryDc, false);
}

void CLayerManager::RuleTransition1(HDC dc, int time1, int flag, const char* ruleName) {
  HDC memoryDc = nullptr;
  if (!SetUpRuleRun(ruleName, memoryDc)) return;
  ruleFlag = static_cast<BYTE>(flag);
  ruleStepValues[1] = 4;
  ruleStepValues[2] = 1;
  // Widened before taking the absolute value, since the smallest int has no positive counterpart
  // in 32 bits.
  const DWORD total = static_cast<DWORD>(std::abs(static_cast<long long>(time1)));
  RunRuleFrames(dc, memoryDc, total, [&](DWORD acc, rule_frames::Actions& actions) {
    ruleLevel = rule_frames::HardEdgeLevel(acc, total);
    rule_frames::HardEdgeActions(ruleLevel, ruleFlag != 0, actions);
  });
  EndRuleRun(memoryDc, true);
}

void CLayerManager::RuleTransition2(HDC dc, int time1, int flag, int time2, const char* ruleName) {
  HDC memoryDc = nullptr;
  if (!SetUpRuleRun(ruleName, memoryDc)) return;
  ruleFlag = static_cast<BYTE>(flag);
  // Negative times count as 0.
  const int fadeTime = std::max(time1, 0);
  ruleParameter = std::max(time2, 0);
  ruleStepValues[1] = fadeTime;
  // The last pixels start at 255 steps and then need a whole fade: a fade of 500 with a step of 10
  // lasts 500 + 2550 = 3050. The sum is held in 64 bits and capped to what a DWORD can carry.
  const long long total = fadeTime + 255LL * ruleParameter;
  RunRuleFrames(dc, memoryDc, static_cast<DWORD>(std::min<long long>(total, 0xFFFFFFFFLL)),
                [&](DWORD acc, rule_frames::Actions& actions) {
                  ruleLevel = static_cast<int>(acc);
                  rule_frames::PerPixelActions(acc, fadeTime, ruleParameter, ruleFlag != 0, actions);
                });
  EndRuleRun(memoryDc, true);
}
