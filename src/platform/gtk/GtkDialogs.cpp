/*
 * Shows dialog models as GTK windows, with the model in charge of the state. Opened builds the
 * window, and Sync copies the model into its widgets. Signal handlers do not act on the model at
 * once: they add a DialogAction to the dialog's Shown record. RunModalLoop runs pending GTK
 * events, performs the queued actions on the model, and syncs again once Changed has marked the
 * record dirty. Closed destroys the window and drops the record.
 */
#include "platform/gtk/GtkDialogs.h"

#include <gtk/gtk.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/api/CodePage.h"
#include "platform/api/DeviceContext.h"
#include "platform/api/GdiBitmap.h"
#include "platform/api/MessageQueue.h"
#include "platform/api/PropertySheet.h"
#include "platform/api/Window.h"
#include "platform/api/WindowBackend.h"

namespace {

// GTK takes UTF-8 only, while the model's strings are bytes in the text code page.
std::string Utf8(const std::string& bytes) { return ConvertToUtf8(GetTextCodePage(), bytes); }

// What the model's kinds become.
GtkWidget* MakeWidget(const DialogControl& c) {
  const std::string text = Utf8(c.text);
  switch (c.kind) {
    case ControlKind::PushButton:
    case ControlKind::DefaultButton: return gtk_button_new_with_label(text.c_str());
    case ControlKind::CheckBox: return gtk_check_button_new_with_label(text.c_str());
    case ControlKind::RadioButton: {
      // Each radio shares a group with a hidden one only, so the model alone
      // decides which radios are checked; the hidden one takes the check off.
      GtkWidget* off = gtk_radio_button_new(nullptr);
      GtkWidget* radio = gtk_radio_button_new_with_label_from_widget(GTK_RADIO_BUTTON(off), text.c_str());
      // The hidden radio sits in no container, so the visible one holds its reference and releases
      // it when it is destroyed itself.
      g_object_set_data_full(G_OBJECT(radio), "off", g_object_ref_sink(off), g_object_unref);
      return radio;
    }
    case ControlKind::GroupBox: return gtk_frame_new(text.empty() ? nullptr : text.c_str());
    case ControlKind::Frame: return gtk_frame_new(nullptr);
    // A placeholder range; SyncPage sets the real one.
    case ControlKind::Trackbar: return gtk_scale_new_with_range(GTK_ORIENTATION_HORIZONTAL, 0, 1, 1);
    case ControlKind::Edit: return gtk_entry_new();
    case ControlKind::ListBox:
    case ControlKind::ComboBox: return gtk_combo_box_text_new();
    case ControlKind::OwnerDrawButton: return gtk_drawing_area_new();
    case ControlKind::Static:
    default: {
      GtkWidget* label = gtk_label_new(text.c_str());
      // The low two bits of the style choose the alignment: 1 centres, 2 aligns right, 0 and 3
      // align left.
      const DWORD align = c.style & 0x3;
      gtk_label_set_xalign(GTK_LABEL(label), align == 1 ? 0.5f : align == 2 ? 1.0f : 0.0f);
      return label;
    }
  }
}

}  // namespace

// One page or dialog's widgets, by control id.
struct PageWidgets {
  CDialog* dialog = nullptr;
  GtkWidget* fixed = nullptr;
  // The key is the control's address, not its id, so controls that share an id still get a widget
  // each.
  std::map<const DialogControl*, GtkWidget*> widgets;
};

// The record of one open dialog. Signal handlers keep its address, so it is held by unique_ptr and
// stays in place when shown_ grows. The model is not owned.
struct CGtkDialogs::Shown {
  CDialogBase* model = nullptr;
  GtkWidget* window = nullptr;
  GtkWidget* notebook = nullptr;
  GtkWidget* applyButton = nullptr;
  std::vector<PageWidgets> pages;  // a dialog has one; a sheet one per page
  bool syncing = false;
  bool dirty = true;
  std::vector<DialogAction> actions;  // taken from the widgets, performed in the loop
};

namespace {

using Shown = CGtkDialogs::Shown;

// What a signal handler needs to name its control. The signal connection owns it, and FreeBinding
// deletes it when the connection goes.
struct Binding {
  Shown* shown;
  int id;
};

Binding* Bind(Shown* shown, int id) { return new Binding{shown, id}; }
void FreeBinding(gpointer data, GClosure*) { delete static_cast<Binding*>(data); }

// Setting a widget's value emits the same signal as the user's input does: gtk_range_set_value,
// for one, leads to OnScale. The syncing flag drops such echoes, which would otherwise be
// performed on the model as if the user had acted.
void Queue(Shown* shown, DialogAction action) {
  if (!shown->syncing) shown->actions.push_back(std::move(action));
}

DialogAction Action(DialogAction::Verb verb, int id = 0, int value = 0) {
  DialogAction a;
  a.verb = verb;
  a.id = id;
  a.value = value;
  return a;
}

void OnClicked(GtkWidget*, gpointer data) {
  auto* b = static_cast<Binding*>(data);
  Queue(b->shown, Action(DialogAction::Verb::Click, b->id));
}

void OnScale(GtkRange* range, gpointer data) {
  auto* b = static_cast<Binding*>(data);
  Queue(b->shown, Action(DialogAction::Verb::Slider, b->id, static_cast<int>(gtk_range_get_value(range))));
}

// The value is the item's index, or -1 when nothing is selected.
void OnCombo(GtkComboBox* combo, gpointer data) {
  auto* b = static_cast<Binding*>(data);
  Queue(b->shown, Action(DialogAction::Verb::Select, b->id, gtk_combo_box_get_active(combo)));
}

// The text is taken when the entry loses focus, not at each key, and stays in UTF-8 as GTK returns
// it. Returning FALSE lets GTK's own focus handling run as well.
gboolean OnEntryLeft(GtkWidget* entry, GdkEvent*, gpointer data) {
  auto* b = static_cast<Binding*>(data);
  DialogAction a = Action(DialogAction::Verb::Text, b->id);
  a.text = gtk_entry_get_text(GTK_ENTRY(entry));
  Queue(b->shown, a);
  return FALSE;
}

// GTK reports both presses of a double-click before the double-click itself, so one double-click
// queues Click, Click, DoubleClick. The mouse button is not checked, so each of them counts.
gboolean OnOwnerButton(GtkWidget*, GdkEventButton* event, gpointer data) {
  auto* b = static_cast<Binding*>(data);
  if (event->type == GDK_2BUTTON_PRESS) Queue(b->shown, Action(DialogAction::Verb::DoubleClick, b->id));
  else if (event->type == GDK_BUTTON_PRESS) Queue(b->shown, Action(DialogAction::Verb::Click, b->id));
  return TRUE;
}

struct DrawBinding {
  CDialog* dialog;
  int id;
};

// The page's own drawing code paints the owner-drawn control into a DIB
// section, which is then shown.
gboolean OnOwnerDraw(GtkWidget* widget, cairo_t* cr, gpointer data) {
  auto* d = static_cast<DrawBinding*>(data);
  const int width = gtk_widget_get_allocated_width(widget), height = gtk_widget_get_allocated_height(widget);
  if (width <= 0 || height <= 0) return FALSE;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  // A negative height makes the DIB top-down, so its first row is the top one, as cairo expects.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, &info, 0, &bits, nullptr, 0);
  if (!dib || !bits) return FALSE;
  // Fills each channel with 0xE0, a light grey that remains wherever DrawOwnerItem paints nothing.
  std::memset(bits, 0xE0, static_cast<size_t>(width) * height * 4);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, dib);
  d->dialog->DrawOwnerItem(d->id, dc);
  // The DIB must be out of the device context before it can be deleted below.
  SelectObject(dc, old);
  DeleteDC(dc);
  auto* pixels = static_cast<unsigned char*>(bits);
  for (int i = 0; i < width * height; ++i) pixels[i * 4 + 3] = 0xFF;
  // The surface uses the DIB's memory without copying it, so painting has to finish before
  // DeleteObject. Rows of 32-bit pixels need no padding: a width of 100 gives a stride of 400
  // bytes.
  cairo_surface_t* image =
      cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_RGB24, width, height, width * 4);
  cairo_set_source_surface(cr, image, 0, 0);
  cairo_paint(cr);
  cairo_surface_destroy(image);
  DeleteObject(dib);
  return TRUE;
}

void FreeDrawBinding(gpointer data, GClosure*) { delete static_cast<DrawBinding*>(data); }

// Hooks up the one signal that matters for each kind, plus drawing for owner-drawn buttons; labels
// and frames take no input. Check boxes and radios also emit "clicked" when
// gtk_toggle_button_set_active changes them, so SyncPage must run with syncing set.
void Connect(Shown* shown, CDialog* dialog, const DialogControl& c, GtkWidget* widget) {
  switch (c.kind) {
    case ControlKind::PushButton:
    case ControlKind::DefaultButton:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
      g_signal_connect_data(widget, "clicked", G_CALLBACK(OnClicked), Bind(shown, c.id), FreeBinding, GConnectFlags(0));
      break;
    case ControlKind::Trackbar:
      g_signal_connect_data(widget, "value-changed", G_CALLBACK(OnScale), Bind(shown, c.id), FreeBinding,
                            GConnectFlags(0));
      break;
    case ControlKind::ListBox:
    case ControlKind::ComboBox:
      g_signal_connect_data(widget, "changed", G_CALLBACK(OnCombo), Bind(shown, c.id), FreeBinding, GConnectFlags(0));
      break;
    case ControlKind::Edit:
      g_signal_connect_data(widget, "focus-out-event", G_CALLBACK(OnEntryLeft), Bind(shown, c.id), FreeBinding,
                            GConnectFlags(0));
      break;
    case ControlKind::OwnerDrawButton:
      // A drawing area does not ask for button presses by default, and without this OnOwnerButton
      // would not be called.
      gtk_widget_add_events(widget, GDK_BUTTON_PRESS_MASK);
      g_signal_connect_data(widget, "button-press-event", G_CALLBACK(OnOwnerButton), Bind(shown, c.id), FreeBinding,
                            GConnectFlags(0));
      g_signal_connect_data(widget, "draw", G_CALLBACK(OnOwnerDraw), new DrawBinding{dialog, c.id}, FreeDrawBinding,
                            GConnectFlags(0));
      break;
    default: break;
  }
}

// The widgets take the model's state: new controls get a widget, every one
// its text, place, state and visibility.
void SyncPage(Shown* shown, PageWidgets& page) {
  // A page whose dialog has no window is left as it is; a later sync fills it once the window
  // exists.
  if (!page.dialog || !page.dialog->HasWindow()) return;
  if (!page.fixed) return;
  for (const auto& owned : page.dialog->Controls()) {
    const DialogControl& c = *owned;
    // The lookup adds a null entry for a control not seen before, and the reference lets the
    // branch below fill it in place.
    GtkWidget*& widget = page.widgets[&c];
    if (!widget) {
      widget = MakeWidget(c);
      gtk_fixed_put(GTK_FIXED(page.fixed), widget, c.rect.left, c.rect.top);
      Connect(shown, page.dialog, c, widget);
    } else {
      gtk_fixed_move(GTK_FIXED(page.fixed), widget, c.rect.left, c.rect.top);
    }
    // A rectangle whose right edge is not past its left would ask for zero or less, and -1 means
    // "natural size" to GTK, so at least 1 is requested.
    gtk_widget_set_size_request(widget, std::max<LONG>(1, c.rect.right - c.rect.left),
                                std::max<LONG>(1, c.rect.bottom - c.rect.top));
    gtk_widget_set_sensitive(widget, c.enabled);
    gtk_widget_set_visible(widget, c.visible);
    const std::string text = Utf8(c.text);
    switch (c.kind) {
      case ControlKind::PushButton:
      case ControlKind::DefaultButton: gtk_button_set_label(GTK_BUTTON(widget), text.c_str()); break;
      case ControlKind::CheckBox:
        gtk_button_set_label(GTK_BUTTON(widget), text.c_str());
        // Only 1 shows as checked; any other value shows as unchecked.
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(widget), c.check == 1);
        break;
      case ControlKind::RadioButton: {
        gtk_button_set_label(GTK_BUTTON(widget), text.c_str());
        auto* off = static_cast<GtkWidget*>(g_object_get_data(G_OBJECT(widget), "off"));
        // GTK ignores switching off a group's active radio, so one of the pair is always switched
        // on: this radio for a check of 1, otherwise the hidden one.
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(c.check == 1 || !off ? widget : off), TRUE);
        break;
      }
      case ControlKind::Static: gtk_label_set_text(GTK_LABEL(widget), text.c_str()); break;
      case ControlKind::GroupBox: gtk_frame_set_label(GTK_FRAME(widget), text.empty() ? nullptr : text.c_str()); break;
      case ControlKind::Trackbar:
        // The upper end is kept above the lower, so a model range of 0 to 0 becomes 0 to 1. The
        // range must be set before the value, which GTK clamps: a position of 50 would be cut to 1
        // in the range a new scale starts with.
        gtk_range_set_range(GTK_RANGE(widget), c.rangeMin, std::max(c.rangeMin + 1, c.rangeMax));
        gtk_range_set_increments(GTK_RANGE(widget), 1, std::max(1, c.pageSize));
        gtk_range_set_value(GTK_RANGE(widget), c.position);
        gtk_scale_set_draw_value(GTK_SCALE(widget), FALSE);
        break;
      case ControlKind::Edit:
        // Equal text is left alone, so the cursor and selection stay where they are.
        if (text != gtk_entry_get_text(GTK_ENTRY(widget))) gtk_entry_set_text(GTK_ENTRY(widget), text.c_str());
        // Style bit 0x800 makes the entry read-only.
        gtk_editable_set_editable(GTK_EDITABLE(widget), !(c.style & 0x800));
        break;
      case ControlKind::ListBox:
      case ControlKind::ComboBox: {
        // The list is rebuilt on each sync. The selection comes last because its index must
        // already exist in the list; -1 leaves nothing selected.
        gtk_combo_box_text_remove_all(GTK_COMBO_BOX_TEXT(widget));
        for (const std::string& item : c.items) gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(widget), Utf8(item).c_str());
        gtk_combo_box_set_active(GTK_COMBO_BOX(widget), c.selection);
        break;
      }
      // What the dialog's code would draw may have changed, so each sync asks for a repaint.
      case ControlKind::OwnerDrawButton: gtk_widget_queue_draw(widget); break;
      default: break;
    }
  }
}

// Turns the dialog's standard buttons into actions. Only the folder picker has an ACCEPT button,
// so the cast to a file chooser holds there. Closing the window from its title bar falls to the
// default and counts as Cancel.
void OnResponse(GtkDialog*, gint response, gpointer data) {
  auto* shown = static_cast<Shown*>(data);
  switch (response) {
    case GTK_RESPONSE_OK: Queue(shown, Action(DialogAction::Verb::Ok)); break;
    case GTK_RESPONSE_APPLY: Queue(shown, Action(DialogAction::Verb::Apply)); break;
    case GTK_RESPONSE_ACCEPT: {
      DialogAction a = Action(DialogAction::Verb::Folder);
      gchar* folder = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(shown->window));
      // GTK returns null when no local folder is chosen, which becomes an empty string.
      a.text = folder ? folder : "";
      g_free(folder);
      Queue(shown, a);
      break;
    }
    default: Queue(shown, Action(DialogAction::Verb::Cancel)); break;
  }
}

void OnSwitchPage(GtkNotebook*, GtkWidget*, guint index, gpointer data) {
  Queue(static_cast<Shown*>(data), Action(DialogAction::Verb::Tab, 0, static_cast<int>(index)));
}

void SyncSheet(Shown* shown) {
  // Only the sheet branch of Opened creates a notebook, and Sync comes here only when there is
  // one, so the cast holds.
  auto* sheet = static_cast<CPropertySheet*>(shown->model);
  gtk_widget_set_sensitive(shown->applyButton, sheet->IsApplyEnabled());
  for (size_t i = 0; i < shown->pages.size(); ++i) {
    PageWidgets& page = shown->pages[i];
    GtkWidget* child = gtk_notebook_get_nth_page(GTK_NOTEBOOK(shown->notebook), static_cast<gint>(i));
    gtk_notebook_set_tab_label_text(GTK_NOTEBOOK(shown->notebook), child, Utf8(sheet->GetTabText(static_cast<int>(i))).c_str());
    if (page.dialog && !page.dialog->HasWindow()) page.widgets.clear();
    SyncPage(shown, page);
  }
  // The model decides which page is in front: if the notebook shows another one, it is switched
  // back.
  if (gtk_notebook_get_current_page(GTK_NOTEBOOK(shown->notebook)) != sheet->GetActiveIndex())
    gtk_notebook_set_current_page(GTK_NOTEBOOK(shown->notebook), sheet->GetActiveIndex());
}

// Brings the whole window up to date with the model. A folder picker has neither notebook nor
// pages, so it is only shown. Showing comes after filling, so a new window first appears with its
// contents.
void Sync(Shown* shown) {
  shown->syncing = true;
  if (shown->notebook) SyncSheet(shown);
  else if (!shown->pages.empty()) SyncPage(shown, shown->pages.front());
  gtk_widget_show(shown->window);
  shown->syncing = false;
  shown->dirty = false;
}

// A fixed container places children at exact coordinates, as the model's rectangles need. A page
// with no dialog, or a very small one, still gets 50 by 30.
GtkWidget* PageArea(CDialog* dialog) {
  GtkWidget* fixed = gtk_fixed_new();
  const SIZE size = dialog ? dialog->GetClientSize() : SIZE{};
  gtk_widget_set_size_request(fixed, std::max<LONG>(size.cx, 50), std::max<LONG>(size.cy, 30));
  gtk_widget_show(fixed);
  return fixed;
}

}  // namespace

// The program's locale stays as it is: text conversions are the code
// pages' own, and the desktop window's title is set as before.
CGtkDialogs::CGtkDialogs() {
  // Must come before GTK is initialised, since that is when GTK would set the locale.
  gtk_disable_setlocale();
  // Unlike gtk_init, this returns false when no display can be opened instead of ending the
  // program.
  started_ = gtk_init_check(nullptr, nullptr) != FALSE;
}

CGtkDialogs::~CGtkDialogs() = default;

void CGtkDialogs::Opened(CDialogBase& dialog) {
  auto shown = std::make_unique<Shown>();
  shown->model = &dialog;
  const std::string title = dialog.CaptionUtf8();
  if (dialog.IsFolderPicker()) {
    shown->window = gtk_file_chooser_dialog_new(title.c_str(), nullptr, GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, "_Cancel",
                                                GTK_RESPONSE_CANCEL, "_OK", GTK_RESPONSE_ACCEPT, nullptr);
  } else if (auto* sheet = dynamic_cast<CPropertySheet*>(&dialog)) {
    shown->window = gtk_dialog_new_with_buttons(title.c_str(), nullptr, GTK_DIALOG_MODAL, "OK", GTK_RESPONSE_OK, "Cancel",
                                                GTK_RESPONSE_CANCEL, nullptr);
    shown->applyButton = gtk_dialog_add_button(GTK_DIALOG(shown->window), "Apply", GTK_RESPONSE_APPLY);
    shown->notebook = gtk_notebook_new();
    for (int i = 0; i < sheet->GetPageCount(); ++i) {
      PageWidgets page;
      page.dialog = sheet->GetPage(i);
      page.fixed = PageArea(page.dialog);
      // The tab label starts empty; SyncSheet fills in the text.
      gtk_notebook_append_page(GTK_NOTEBOOK(shown->notebook), page.fixed, gtk_label_new(""));
      shown->pages.push_back(std::move(page));
    }
    gtk_notebook_set_current_page(GTK_NOTEBOOK(shown->notebook), sheet->GetActiveIndex());
    // Connected only after the pages are added and the first one chosen. Both steps can emit
    // "switch-page", and syncing is not yet set to drop the resulting Tab action.
    g_signal_connect(shown->notebook, "switch-page", G_CALLBACK(OnSwitchPage), shown.get());
    gtk_box_pack_start(GTK_BOX(gtk_dialog_get_content_area(GTK_DIALOG(shown->window))), shown->notebook, TRUE, TRUE, 0);
    gtk_widget_show(shown->notebook);
  } else {
    shown->window = gtk_dialog_new();
    gtk_window_set_title(GTK_WINDOW(shown->window), title.c_str());
    PageWidgets page;
    page.dialog = dynamic_cast<CDialog*>(&dialog);
    page.fixed = PageArea(page.dialog);
    gtk_box_pack_start(GTK_BOX(gtk_dialog_get_content_area(GTK_DIALOG(shown->window))), page.fixed, TRUE, TRUE, 0);
    shown->pages.push_back(std::move(page));
  }
  // The window is given no parent, so it asks the window manager to keep it above the others.
  gtk_window_set_keep_above(GTK_WINDOW(shown->window), TRUE);
  g_signal_connect(shown->window, "response", G_CALLBACK(OnResponse), shown.get());
  Sync(shown.get());
  gtk_window_present(GTK_WINDOW(shown->window));
  shown_.push_back(std::move(shown));
}

CGtkDialogs::Shown* CGtkDialogs::Find(const CDialogBase& dialog) const {
  for (const auto& shown : shown_)
    if (shown->model == &dialog) return shown.get();
  return nullptr;
}

// Only marks the record, so several changes in one round of the loop cost a single sync.
void CGtkDialogs::Changed(CDialogBase& dialog) {
  if (Shown* shown = Find(dialog)) shown->dirty = true;
}

// Runs until the dialog has ended or a quit is posted. If Perform opens another dialog, that
// dialog's loop runs inside this one, and this dialog is not synced until it returns.
void CGtkDialogs::RunModalLoop(CDialogBase& dialog) {
  Shown* mine = Find(dialog);
  if (!mine) return;
  while (!dialog.HasEnded() && !IsQuitPosted()) {
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
    // The list is taken out before it is walked, because Perform may run GTK events that queue
    // more actions. Those wait for the next round.
    std::vector<DialogAction> actions = std::move(mine->actions);
    // A moved-from vector has no guaranteed contents, so it is emptied explicitly.
    mine->actions.clear();
    for (const DialogAction& action : actions) {
      dialog.Perform(action);
      // Actions queued after the one that ended the dialog are dropped: with Ok followed by Click,
      // the Click is not performed.
      if (dialog.HasEnded()) break;
    }
    if (mine->dirty && !dialog.HasEnded()) Sync(mine);
    // The game window keeps painting behind the dialog; its input is dropped.
    if (HWND screen = GetScreenWindow()) UpdateWindow(screen);
    if (IWindowBackend* backend = GetWindowBackend()) backend->Poll();
    // Pauses 5 ms, which limits the loop to about 200 rounds a second instead of keeping a
    // processor busy.
    g_usleep(5000);
  }
}

void CGtkDialogs::Closed(CDialogBase& dialog, INT_PTR) {
  for (auto it = shown_.begin(); it != shown_.end(); ++it)
    if ((*it)->model == &dialog) {
      // The window goes before its record, because destroying widgets can still emit signals whose
      // handlers use the Shown pointer.
      gtk_widget_destroy((*it)->window);
      // Erasing invalidates the iterator, so the loop must stop here.
      shown_.erase(it);
      break;
    }
  while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
}
