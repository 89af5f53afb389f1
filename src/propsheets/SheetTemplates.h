// The dialog templates of the property sheets and dialogs, per language's
// resource set: the settings page, the save/load page, the five script
// option pages, the screen save dialog and the folder picker.
#pragma once

// Registers every template once; later calls do nothing.
void RegisterSheetTemplates();
