/*
 * Creates the log popup's font on construction and deletes it on destruction.
 */
#include "ui/message/PopupLogWnd.h"

#include "graphics/SurfaceText.h"
#include "platform/api/GdiObject.h"

CPopupLogWnd::CPopupLogWnd(CWnd* parentWindow)
    : font(CreateGameTextFont(kFontHeight, false, false)), parent(parentWindow) {}

CPopupLogWnd::~CPopupLogWnd() { DeleteObject(font); }
