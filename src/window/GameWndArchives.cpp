// The archive sets a scenario replaces. The new set takes the old one's
// place, also when it holds no archive, and the objects that keep a set
// pointer are given the new one.
#include "archive/ArchiveSet.h"
#include "data/AppSettings.h"
#include "graphics/GraphicsArchiveSet.h"
#include "graphics/LayerManager.h"
#include "interpreter/ArchiveScenarioSource.h"
#include "interpreter/ScreenShotSettings.h"
#include "window/CursorManager.h"
#include "window/GameWnd.h"

// Replaces the archive set of one kind: the old set is deleted, a new one is built from a folder
// and a base name, and its count is returned. ArchiveSetOfKind returns a reference to the member
// itself, so ReplaceArchiveSet can delete and assign through it; a kind without a case of its own
// means the data set. The graphics set has another type and takes its own branch.
CArchiveSet*& CGameWnd::ArchiveSetOfKind(BYTE kind) {
  switch (kind) {
    case kSeArchive: return seSet;
    case kMidiArchive: return midiSet;
    case kVoiceArchive: return voiceSet;
    case kMusicArchive: return musicSet;
    default: return dataSet;
  }
}

int CGameWnd::ReplaceArchiveSet(BYTE kind, const char* base) {
  // Without this return the scenario kind would fall to the default case and replace the data set.
  if (kind == kScenarioArchive) return 0;
  const std::string& folder = kind == kVoiceArchive ? g_appSettings->voiceDir : g_appSettings->dataDir;
  if (kind == kGraphicsArchive) {
    delete graphicsSet;
    graphicsSet = new CGraphicsArchiveSet;
    graphicsSet->Build(folder.c_str(), base);
    if (layers) layers->SetGraphicsSet(graphicsSet);
    return graphicsSet->count;
  }
  CArchiveSet*& set = ArchiveSetOfKind(kind);
  delete set;
  set = new CArchiveSet;
  set->Build(folder.c_str(), base);
  // Comparing pointers also catches a kind that reached the data set through the default case.
  if (set == dataSet) {
    if (layers) layers->SetDataSet(dataSet);
    if (cursors) cursors->SetDataArchive(dataSet);
  }
  return set->count;
}

bool CGameWnd::UsesMusicArchive() { return g_appSettings->HasMusicArchive(); }

std::unique_ptr<CScenarioSource> CGameWnd::BuildScenarioSource(const char* base) {
  return std::make_unique<CArchiveScenarioSource>(g_appSettings->dataDir.c_str(), base);
}

void CGameWnd::PostScreenShotRequest(const ScreenShotSettings* settings, LONG layer) {
  // Posting returns before OnSavePicture runs, so the settings must stay alive until that message
  // is handled.
  PostMessage(kSavePictureNotify, reinterpret_cast<WPARAM>(settings), static_cast<LPARAM>(layer));
}
